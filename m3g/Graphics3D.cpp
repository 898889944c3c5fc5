/*
 * Draws worlds, single nodes and submeshes onto a bound target through fixed-function GL.
 * bindTarget reads the target's clip and format, takes the context and sets the fixed state;
 * releaseTarget copies off-screen pixels back, restores the 2D side's state and gives the context
 * up. Node and world renders fill a queue that is then committed to this object, while submesh
 * draws end in the render overload that takes references. Camera, lights and depth range persist
 * from one bind to the next, but each bind sets the viewport afresh.
 */
#include "m3g/Graphics3D.h"

#include <algorithm>
#include <array>

#include "base/Errors.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "m3g/Appearance.h"
#include "m3g/Background.h"
#include "m3g/Camera.h"
#include "m3g/CompositingMode.h"
#include "m3g/Defs.h"
#include "m3g/DisplayGLContext.h"
#include "m3g/Fog.h"
#include "m3g/GLApi.h"
#include "m3g/GLContext.h"
#include "m3g/Group.h"
#include "m3g/Image2D.h"
#include "m3g/Light.h"
#include "m3g/Material.h"
#include "m3g/Mesh.h"
#include "m3g/PolygonMode.h"
#include "m3g/Sprite3D.h"
#include "m3g/Texture2D.h"
#include "m3g/World.h"

namespace m3g {

namespace {

// The 2D back end's fixed-function defaults that the 3D state may change
// and release puts back; GL's own initial values where the 2D side sets none.
constexpr std::array<float, 4> DEFAULT_LIGHT_MODEL_AMBIENT{0.2f, 0.2f, 0.2f, 1.0f};
// GL adds a global ambient term to lit surfaces; zero removes it while 3D is drawn.
constexpr std::array<float, 4> NO_AMBIENT{0, 0, 0, 0};
constexpr int32_t DEFAULT_UNPACK_ALIGNMENT = 4;

// Column-major orthographic projection of (left, right, bottom, top, -1, 1).
std::array<float, 16> ortho2D(float left, float right, float bottom, float top) {
    // For 240 by 320 pixels from the origin, m[0] is 2/240, m[5] is 2/320, and m[12] and m[13] are
    // -1, so (0, 0) maps to (-1, -1) and (240, 320) to (1, 1).
    std::array<float, 16> m{};
    m[0] = 2 / (right - left);
    m[5] = 2 / (top - bottom);
    m[10] = -1;
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[15] = 1;
    return m;
}

}  // namespace

Graphics3D::Graphics3D() {
    lights.reserve(10);
}

Graphics3D& Graphics3D::getInstance() {
    std::call_once(s_made, [] { s_instance.reset(new Graphics3D()); });
    return *s_instance;
}

void Graphics3D::setContext(GLContext* context) {
    // Read only by bindTarget, so a target already bound keeps the context it was bound with. Null
    // selects the DisplayGLContext.
    s_context = context;
}

GLContext* Graphics3D::getDrawingContext() const {
    // glContext keeps its value after release, so the target is what tells whether the context is
    // held.
    return currentTarget ? glContext : nullptr;
}

GLApi& Graphics3D::getGL() {
    checkBound();
    return glContext->api();
}

int32_t Graphics3D::getSurfaceViewportX() const {
    // The viewport is stored relative to the clip's corner; adding the clip gives surface pixels.
    return dstClipX + viewportX;
}

int32_t Graphics3D::getSurfaceViewportY() const {
    return dstClipY + viewportY;
}

const Transform& Graphics3D::getViewTransform() const {
    return viewTransform;
}

int32_t Graphics3D::addLight(const std::shared_ptr<Light>& light, const Transform* transform) {
    if (!light) {
        throw base::NullPointerException("light is null");
    }
    // Takes the first emptied slot, else a new one at the end: with slots A, empty, B the light
    // gets index 1, with A, B it gets 2. After resetLights the vector is longer than lightCount,
    // and its old entries are used again before it grows.
    int32_t index = 0;
    while (index < lightCount && lights[static_cast<size_t>(index)].light) {
        ++index;
    }
    if (index == lightCount) {
        if (static_cast<size_t>(lightCount) == lights.size()) {
            lights.emplace_back();
        }
        ++lightCount;
    }
    setLight(index, light, transform);
    return index;
}

void Graphics3D::setLight(int32_t index, const std::shared_ptr<Light>& light,
                          const Transform* transform) {
    if (index < 0 || index >= lightCount) {
        throw base::IndexOutOfBoundsException("light index " + std::to_string(index));
    }
    LightSlot& slot = lights[static_cast<size_t>(index)];
    slot.light = light;
    // A null light empties the slot without moving the others, so their indexes stay valid.
    // Without a transform the slot's old matrix stays but is ignored.
    slot.hasTransform = light && transform;
    if (slot.hasTransform) {
        slot.transform = *transform;
    }
}

void Graphics3D::resetLights() {
    for (int32_t i = 0; i < lightCount; ++i) {
        // Drops the reference, so a light is not kept alive by a slot that is no longer counted.
        lights[static_cast<size_t>(i)].light.reset();
    }
    lightCount = 0;
}

// Fills the GL lights from 0 with those whose scope shares a bit with the given one, and leaves
// out any beyond MAX_LIGHTS. Scope 6 takes a light of scope 2, as 6 & 2 is 2, but not one of scope
// 1.
void Graphics3D::applyLights(int32_t scope) {
    GLApi& gl = getGL();
    gl.matrixMode(GLApi::MODELVIEW);
    int32_t n = 0;
    for (int32_t i = 0; i < lightCount && n < MAX_LIGHTS; ++i) {
        const LightSlot& slot = lights[static_cast<size_t>(i)];
        if (!slot.light || (slot.light->getScope() & scope) == 0) {
            continue;
        }
        // Lights are placed in the world: through the view transform, as meshes are.
        lightModelView = viewTransform;
        if (slot.hasTransform) {
            lightModelView.postMultiply(slot.transform);
        }
        // GL transforms a light's position and direction by the model-view matrix current when
        // they are set, so the matrix must be loaded before the light is applied.
        gl.loadMatrixf(*std::as_const(lightModelView).getMatrix());
        slot.light->apply(gl, n);
        ++n;
    }
    // An earlier draw may have lit more of them than this one, so the rest are turned off.
    for (; n < MAX_LIGHTS; ++n) {
        gl.disable(GLApi::LIGHT0 + n);
    }
}

void Graphics3D::bindTarget(const std::shared_ptr<base::Object>& target) {
    bindTarget(target, true, 0);
}

void Graphics3D::bindTarget(const std::shared_ptr<base::Object>& target, bool depthBuffer,
                            int32_t hints) {
    if (currentTarget) {
        throw base::IllegalStateException("a target is bound already");
    }
    if (!target) {
        throw base::NullPointerException("target is null");
    }
    if ((hints & ~(ANTIALIAS | DITHER | TRUE_COLOR)) != 0) {
        throw base::IllegalArgumentException("hints " + std::to_string(hints));
    }
    GLContext* const context = s_context ? s_context : &DisplayGLContext::instance();
    if (!context->isAvailable()) {
        throw base::IllegalStateException("no GL context to draw with");
    }
    // Comes before the context is taken, so a refused target leaves no GL state to undo. It also
    // decides offscreen, which the next call depends on.
    readTarget(target);
    context->beginRendering(offscreen ? GLContext::Surface::OFFSCREEN
                                      : GLContext::Surface::DISPLAY);
    glContext = context;
    // Names given back while the context was not held can be deleted now.
    glContext->deleteReleasedTextures();
    depthBufferEnabled = depthBuffer;
    ditheringEnabled = (hints & DITHER) != 0;
    antialiasingEnabled = (hints & ANTIALIAS) != 0;
    trueColorEnabled = (hints & TRUE_COLOR) != 0;
    viewportX = 0;
    viewportY = 0;
    // Starts as the whole clip, cut to the same limit that setViewport enforces.
    viewportWidth = std::min(dstClipWidth, MAX_VIEWPORT_DIMENSION);
    viewportHeight = std::min(dstClipHeight, MAX_VIEWPORT_DIMENSION);
    currentTarget = target;
    if (offscreen) {
        try {
            surface.open(glContext->api());
        } catch (...) {
            // Unwinds as releaseTarget does but without copying pixels, so a failed bind leaves
            // nothing bound and the context given up.
            surface.close(glContext->api());
            restore2DState();
            glContext->endRendering();
            currentTarget.reset();
            throw;
        }
    } else {
        // For an off-screen target readTarget has filled in the surface size already.
        surfaceWidth = glContext->getDisplayWidth();
        surfaceHeight = glContext->getDisplayHeight();
    }
    validateGLContext();
    updatePixelMapping();
}

// Works out the clip in surface pixels, the format and whether to draw off screen, with no GL
// calls. A Graphics counts as on screen only when the GL back end is enabled and it is the double
// buffer's; any other must have pixels to draw into.
void Graphics3D::readTarget(const std::shared_ptr<base::Object>& target) {
    targetGraphics = nullptr;
    surface.forgetTarget();
    if (auto* g = dynamic_cast<lcdui::Graphics*>(target.get())) {
        const bool onScreen =
            core::GLMaster::enabled.load() && core::HostState::doubleBufferGfx.get() == g;
        if (!onScreen && (!g->sg || !g->sg->target())) {
            throw base::IllegalArgumentException("a Graphics without pixels");
        }
        dstOriginX = g->getTranslateX();
        dstOriginY = g->getTranslateY();
        // The clip is reported relative to the translation, so the origin is added back: clip x 5
        // under a translation of 10 starts at surface pixel 15.
        dstClipX = g->getClipX() + dstOriginX;
        dstClipY = g->getClipY() + dstOriginY;
        dstClipWidth = g->getClipWidth();
        dstClipHeight = g->getClipHeight();
        targetFormat = Image2D::RGB;
        offscreen = !onScreen;
        if (offscreen) {
            surface.drawInto(g->sg->target());
            surfaceWidth = surface.getWidth();
            surfaceHeight = surface.getHeight();
        }
        targetGraphics = g;
        return;
    }
    auto* image = dynamic_cast<Image2D*>(target.get());
    if (!image || !image->isMutable() ||
        (image->getFormat() != Image2D::RGB && image->getFormat() != Image2D::RGBA)) {
        throw base::IllegalArgumentException("not a Graphics or a mutable RGB or RGBA Image2D");
    }
    dstOriginX = 0;
    dstOriginY = 0;
    dstClipX = 0;
    dstClipY = 0;
    dstClipWidth = image->getWidth();
    dstClipHeight = image->getHeight();
    targetFormat = image->getFormat();
    offscreen = true;
    surface.drawInto(*image);
    surfaceWidth = surface.getWidth();
    surfaceHeight = surface.getHeight();
}

void Graphics3D::validateGLContext() {
    GLApi& gl = glContext->api();
    gl.enable(GLApi::SCISSOR_TEST);
    // Brings normals back to unit length after the model-view matrix, without which lighting would
    // change with a node's scale.
    gl.enable(GLApi::NORMALIZE);
    // Makes GL read image rows without padding. At an alignment of 4, a row of five RGB pixels, 15
    // bytes, would be taken as 16.
    gl.pixelStorei(GLApi::UNPACK_ALIGNMENT, 1);
    gl.lightModelfv(GLApi::LIGHT_MODEL_AMBIENT, NO_AMBIENT);
    gl.matrixMode(GLApi::MODELVIEW);
    const auto setCap = [&](int32_t cap, bool on) { on ? gl.enable(cap) : gl.disable(cap); };
    setCap(GLApi::DEPTH_TEST, depthBufferEnabled);
    setCap(GLApi::DITHER, ditheringEnabled);
    setCap(GLApi::MULTISAMPLE, antialiasingEnabled);
}

void Graphics3D::updatePixelMapping() {
    // Intersects viewport, clip and surface. With a clip at x 10 and 100 wide, a viewport at x -20
    // and 50 wide, and a surface 240 wide, x0 is max(-10, 10, 0) = 10 and x1 is min(40, 110, 240)
    // = 40, so 30 columns are visible.
    const int32_t x0 = std::max({dstClipX + viewportX, dstClipX, 0});
    const int32_t y0 = std::max({dstClipY + viewportY, dstClipY, 0});
    const int32_t x1 =
        std::min({dstClipX + viewportX + viewportWidth, dstClipX + dstClipWidth, surfaceWidth});
    const int32_t y1 =
        std::min({dstClipY + viewportY + viewportHeight, dstClipY + dstClipHeight, surfaceHeight});
    trueDstX = x0;
    trueDstY = y0;
    // Without an overlap the difference is negative; zero marks the area as empty, and the draw
    // calls then return early.
    trueWidth = std::max(0, x1 - x0);
    trueHeight = std::max(0, y1 - y0);
}

bool Graphics3D::viewportIsEmpty() const {
    return trueWidth <= 0 || trueHeight <= 0;
}

void Graphics3D::applyViewport() {
    GLApi& gl = glContext->api();
    // GL gets the full viewport, even where it reaches past the clip, so the picture keeps its
    // scale and position; the scissor box does the cutting.
    gl.viewport(getSurfaceViewportX(), screenToGL(getSurfaceViewportY(), viewportHeight),
                viewportWidth, viewportHeight);
    gl.scissor(trueDstX, screenToGL(trueDstY, trueHeight), trueWidth, trueHeight);
    gl.depthRange(depthNear, depthFar);
}

int32_t Graphics3D::screenToGL(int32_t y, int32_t height) const {
    // GL counts rows from the bottom and wants the lower edge: on a surface 320 high, a box at y
    // 20 with height 100 starts at 320 - 20 - 100 = 200.
    return surfaceHeight - y - height;
}

void Graphics3D::checkBound() const {
    if (!currentTarget) {
        throw base::IllegalStateException("no target bound");
    }
}

void Graphics3D::checkRenderable() const {
    checkBound();
    if (!camera) {
        throw base::IllegalStateException("no camera set");
    }
}

void Graphics3D::clear(const std::shared_ptr<Background>& background) {
    checkBound();
    if (viewportIsEmpty()) {
        return;
    }
    // GL's clear is bounded by the scissor box and not by the viewport, so the box must be current
    // before the background clears.
    applyViewport();
    GLApi& gl = glContext->api();
    if (background) {
        background->apply(gl, viewportWidth, viewportHeight, targetFormat);
    } else {
        Background::applyDefaults(gl);
    }
}

std::shared_ptr<Camera> Graphics3D::getCurrentCamera() const {
    return camera;
}

int32_t Graphics3D::getViewportHeight() const {
    return viewportHeight;
}

int32_t Graphics3D::getViewportWidth() const {
    return viewportWidth;
}

int32_t Graphics3D::getViewportX() const {
    return viewportX;
}

int32_t Graphics3D::getViewportY() const {
    return viewportY;
}

void Graphics3D::releaseTarget() {
    // Releasing with nothing bound does nothing, so a second release is harmless.
    if (!currentTarget) {
        return;
    }
    if (offscreen) {
        GLApi& gl = glContext->api();
        // The picture is fetched from the surface, so this must come before close.
        surface.copyToTarget(gl, dstClipX, dstClipY, dstClipWidth, dstClipHeight);
        surface.close(gl);
    }
    restore2DState();
    // Names released during the frame are deleted while the context is still held; endRendering
    // gives it up.
    glContext->deleteReleasedTextures();
    glContext->endRendering();
    currentTarget.reset();
    targetGraphics = nullptr;
    surface.forgetTarget();
}

// Used by releaseTarget and by a failed bind. State that 3D drawing newly changes needs its
// counterpart here, or it leaks into the 2D drawing that follows. Where a state is set twice the
// later call counts: blending ends enabled, and the alpha function ends as GREATER.
void Graphics3D::restore2DState() {
    GLApi& gl = glContext->api();
    gl.depthFunc(GLApi::LEQUAL);
    gl.depthMask(true);
    gl.colorMask(true, true, true, true);
    gl.alphaFunc(GLApi::GEQUAL, 0);
    gl.disable(GLApi::ALPHA_TEST);
    gl.disable(GLApi::BLEND);
    gl.disable(GLApi::POLYGON_OFFSET_FILL);
    gl.polygonOffset(0, 0);
    gl.disable(GLApi::FOG);
    PolygonMode::applyDefaults(gl);
    gl.disable(GLApi::COLOR_MATERIAL);
    gl.disable(GLApi::LIGHTING);
    for (int32_t n = 0; n < MAX_LIGHTS; ++n) {
        gl.disable(GLApi::LIGHT0 + n);
    }
    gl.disable(GLApi::NORMALIZE);
    gl.disable(GLApi::DITHER);
    gl.disable(GLApi::MULTISAMPLE);
    gl.lightModelfv(GLApi::LIGHT_MODEL_AMBIENT, DEFAULT_LIGHT_MODEL_AMBIENT);
    gl.pixelStorei(GLApi::UNPACK_ALIGNMENT, DEFAULT_UNPACK_ALIGNMENT);
    gl.pixelZoom(1, 1);
    // Counting down leaves unit 0 active, so the texture environment set further below goes to
    // that unit.
    for (int32_t unit = NUM_TEXTURE_UNITS - 1; unit >= 0; --unit) {
        gl.activeTexture(GLApi::TEXTURE0 + unit);
        gl.disable(GLApi::TEXTURE_2D);
        gl.bindTexture(GLApi::TEXTURE_2D, 0);
        gl.matrixMode(GLApi::TEXTURE);
        gl.loadMatrixf(Defs::IDENTITY_MATRIX);
    }
    gl.matrixMode(GLApi::MODELVIEW);
    gl.loadMatrixf(Defs::IDENTITY_MATRIX);
    const int32_t width = glContext->getDisplayWidth();
    const int32_t height = glContext->getDisplayHeight();
    gl.matrixMode(GLApi::PROJECTION);
    gl.loadMatrixf(ortho2D(0, static_cast<float>(width), 0, static_cast<float>(height)));
    gl.viewport(0, 0, width, height);
    gl.depthRange(0, 1);
    // The 2D clip's scissor box; a clip never set is the whole display.
    const int32_t cw = core::GLMaster::clipW;
    const int32_t ch = core::GLMaster::clipH;
    if (cw > 0 || ch > 0) {
        // Flips y with the display's height and not through screenToGL, whose surfaceHeight may be
        // that of an off-screen surface.
        gl.scissor(core::GLMaster::clipX, height - core::GLMaster::clipY - ch, cw, ch);
    } else {
        gl.scissor(0, 0, width, height);
    }
    gl.enable(GLApi::SCISSOR_TEST);
    gl.clearColor(1, 1, 1, 1);
    gl.disable(GLApi::DEPTH_TEST);
    gl.enable(GLApi::BLEND);
    gl.disable(GLApi::ALPHA_TEST);
    gl.blendFunc(GLApi::SRC_ALPHA, GLApi::ONE_MINUS_SRC_ALPHA);
    gl.alphaFunc(GLApi::GREATER, 0);
    gl.texEnvi(GLApi::TEXTURE_ENV, GLApi::TEXTURE_ENV_MODE, GLApi::REPLACE);
    gl.shadeModel(GLApi::SMOOTH);
    gl.finish();
}

void Graphics3D::render(const std::shared_ptr<Node>& node, const Transform* transform) {
    checkRenderable();
    if (!node) {
        throw base::NullPointerException("node is null");
    }
    if (!dynamic_cast<Mesh*>(node.get()) && !dynamic_cast<Sprite3D*>(node.get()) &&
        !dynamic_cast<Group*>(node.get())) {
        throw base::IllegalArgumentException("not a Mesh, Sprite3D or Group");
    }
    if (viewportIsEmpty()) {
        return;
    }
    if (transform) {
        nodeTransform = *transform;
    } else {
        nodeTransform.setIdentity();
    }
    // The node is both root and start. No light target is passed and the slots are not reset, so
    // the lights set through addLight and setLight apply.
    walkAndCommit(node.get(), nullptr, node.get(), nodeTransform);
}

void Graphics3D::render(const std::shared_ptr<World>& world) {
    checkBound();
    if (!world) {
        throw base::NullPointerException("world is null");
    }
    const std::shared_ptr<Camera> active = world->getActiveCamera();
    // The walk climbs from the camera to the world, so a camera outside this world's tree could
    // not reach it.
    if (!active || active->getRoot() != world.get()) {
        throw base::IllegalStateException("no active camera in the world");
    }
    // The view is the identity because the walk starts at the camera and brings in the inverse of
    // its transform itself. The camera stays set after the render, even if the viewport turns out
    // empty.
    setCamera(active, nullptr);
    if (viewportIsEmpty()) {
        return;
    }
    clear(world->getBackground());
    // Lights left from earlier calls go, as the walk gets this object as its light target.
    resetLights();
    nodeTransform.setIdentity();
    walkAndCommit(world.get(), this, active.get(), nodeTransform);
}

// Renders in two phases: the walk from start fills the queue, then commit draws what it holds. For
// a world, start is the active camera and root the world; for a single node both are that node.
void Graphics3D::walkAndCommit(Node* root, Graphics3D* lightTarget, Node* start,
                               const Transform& t) {
    // A failed draw must not leave entries behind for the next begin.
    struct Flush {
        RenderQueue& queue;
        ~Flush() { queue.clear(); }
    };
    renderQueue.begin(root, lightTarget);
    const Flush flush{renderQueue};
    start->setupRender(renderQueue, nullptr, t);
    renderQueue.commit(*this);
}

void Graphics3D::render(const std::shared_ptr<VertexBuffer>& vertices,
                        const std::shared_ptr<IndexBuffer>& indices,
                        const std::shared_ptr<Appearance>& appearance, const Transform* transform) {
    // Scope -1 has every bit set, so it matches any light or camera whose scope is not zero.
    render(vertices, indices, appearance, transform, -1);
}

void Graphics3D::render(const std::shared_ptr<VertexBuffer>& vertices,
                        const std::shared_ptr<IndexBuffer>& indices,
                        const std::shared_ptr<Appearance>& appearance, const Transform* transform,
                        int32_t scope) {
    checkRenderable();
    if (!vertices || !indices || !appearance) {
        throw base::NullPointerException("vertices, indices or appearance is null");
    }
    // Four vertices allow indexes 0 to 3, so a highest index of 4 is refused. This comes before
    // the viewport test, so the error does not depend on what is visible.
    if (indices->getMaxIndex() >= vertices->getVertexCount()) {
        throw base::IllegalStateException("indices reach past the vertices");
    }
    if (viewportIsEmpty()) {
        return;
    }
    render(*vertices, *indices, *appearance, transform, scope, 1.0f);
}

// Expects a bound target, a camera and indices within the vertices, which the overloads taking
// pointers check first. Lights are set while the plain view transform counts; the matrices for
// vertices and textures are completed after that and loaded just before the strips are drawn.
void Graphics3D::render(VertexBuffer& vertices, IndexBuffer& indices, Appearance& appearance,
                        const Transform* transform, int32_t scope, float alphaFactor) {
    // A camera whose near equals its far, or whose scope shares no bit, draws nothing and raises
    // no error.
    if (!camera->isValid() || (camera->getScope() & scope) == 0) {
        return;
    }
    GLApi& gl = glContext->api();
    applyViewport();
    applyLights(scope);
    camera->applyProjection(gl);
    // The product is view times model, so a vertex goes through the node's transform first and the
    // view second.
    modelView = viewTransform;
    if (transform) {
        modelView.postMultiply(*transform);
    }
    const float alpha = std::clamp(alphaFactor, 0.0f, 1.0f);
    appearance.apply(gl, alpha);
    // GL is later pointed at the contents of arrays, so they must stay in place and unchanged
    // until the strips are drawn.
    vertices.load(appearance.getVertexMask(), alpha, arrays);
    for (size_t unit = 0; unit < textureMatrices.size(); ++unit) {
        const auto& texture = appearance.getTexture(static_cast<int32_t>(unit));
        if (texture) {
            texture->getCompositeTransform(&textureMatrices[unit]);
        } else {
            // These matrices are members, so a unit without a texture would otherwise carry the
            // matrix of an earlier draw into applyScaleBias.
            textureMatrices[unit].setIdentity();
        }
    }
    // Must follow the building of the matrices and precede their loading, since it works the
    // vertex buffer's scale and bias into them. The lights were placed through the view transform,
    // so this does not move them.
    vertices.applyScaleBias(modelView, textureMatrices);
    for (size_t unit = 0; unit < textureMatrices.size(); ++unit) {
        if (appearance.getTexture(static_cast<int32_t>(unit))) {
            gl.activeTexture(GLApi::TEXTURE0 + static_cast<int32_t>(unit));
            gl.matrixMode(GLApi::TEXTURE);
            gl.loadMatrixf(*std::as_const(textureMatrices[unit]).getMatrix());
        }
    }
    gl.matrixMode(GLApi::MODELVIEW);
    gl.loadMatrixf(*std::as_const(modelView).getMatrix());
    setupClientArrays(appearance);
    indices.draw(strips);
    for (const IndexBuffer::StripDraw& strip : strips) {
        // Without indices the strip is a run of consecutive vertices: first 4 and count 3 draw
        // vertices 4, 5 and 6.
        if (strip.indices.empty()) {
            gl.drawArrays(GLApi::TRIANGLE_STRIP, strip.first, strip.count);
        } else {
            gl.drawElements(GLApi::TRIANGLE_STRIP, strip.indices);
        }
    }
    disableClientArrays();
}

void Graphics3D::setupClientArrays(const Appearance& appearance) {
    GLApi& gl = glContext->api();
    gl.enableClientState(GLApi::VERTEX_ARRAY);
    gl.vertexPointer(arrays.positionSize, arrays.positions);
    if (!arrays.normals.empty()) {
        gl.enableClientState(GLApi::NORMAL_ARRAY);
        gl.normalPointer(arrays.normals);
    }
    if (!arrays.colors.empty()) {
        gl.enableClientState(GLApi::COLOR_ARRAY);
        gl.colorPointer(arrays.colorSize, arrays.colors);
    } else {
        // Without a colour array GL takes the current colour for all the vertices.
        const auto& c = arrays.currentColor;
        gl.color4ub(c[0], c[1], c[2], c[3]);
    }
    for (size_t unit = 0; unit < arrays.texCoords.size(); ++unit) {
        const VertexBuffer::TexCoordArray& coords = arrays.texCoords[unit];
        // A unit needs both coordinates and a texture; with either one absent its array stays off.
        if (coords.values.empty() || !appearance.getTexture(static_cast<int32_t>(unit))) {
            continue;
        }
        // Each unit has its own coordinate array, and the two calls after this act on the unit
        // chosen here.
        gl.clientActiveTexture(GLApi::TEXTURE0 + static_cast<int32_t>(unit));
        gl.enableClientState(GLApi::TEXTURE_COORD_ARRAY);
        gl.texCoordPointer(coords.size, coords.values);
    }
}

void Graphics3D::disableClientArrays() {
    GLApi& gl = glContext->api();
    gl.disableClientState(GLApi::VERTEX_ARRAY);
    gl.disableClientState(GLApi::NORMAL_ARRAY);
    gl.disableClientState(GLApi::COLOR_ARRAY);
    // Turns off every unit's array, whether this draw used it or not, so setupClientArrays has
    // only to enable. Counting down leaves client unit 0 active.
    for (int32_t unit = NUM_TEXTURE_UNITS - 1; unit >= 0; --unit) {
        gl.clientActiveTexture(GLApi::TEXTURE0 + unit);
        gl.disableClientState(GLApi::TEXTURE_COORD_ARRAY);
    }
    // The colour array leaves the current colour undefined.
    gl.color4ub(255, 255, 255, 255);
}

void Graphics3D::setCamera(const std::shared_ptr<Camera>& newCamera, const Transform* transform) {
    if (transform) {
        // The transform places the camera in the world, and the view is its inverse: a camera
        // moved to z 10 sees the world's origin at z -10. Inverting a copy spares the caller's
        // object, and leaves view and camera as they were should invert throw.
        Transform inverse = *transform;
        inverse.invert();
        viewTransform = inverse;
    } else {
        viewTransform.setIdentity();
    }
    // Null is accepted here; checkRenderable then refuses renders until a camera is set.
    camera = newCamera;
}

void Graphics3D::setDepthRange(float near, float far) {
    // Comparisons with NaN are false, so this negated form refuses NaN as well. Near may be larger
    // than far.
    if (!(near >= 0 && near <= 1 && far >= 0 && far <= 1)) {
        throw base::IllegalArgumentException("depth range outside 0..1");
    }
    // Reaches GL at the next applyViewport, which clears and submesh draws call.
    depthNear = near;
    depthFar = far;
}

void Graphics3D::setViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width < 1 || width > MAX_VIEWPORT_DIMENSION || height < 1 ||
        height > MAX_VIEWPORT_DIMENSION) {
        throw base::IllegalArgumentException("viewport size outside 1..1024");
    }
    // The caller counts from the translated origin, while the field counts from the clip's corner.
    // With a translation of 10 and a clip starting at pixel 15, x 0 is stored as -5, and
    // getSurfaceViewportX gives 15 - 5 = 10.
    viewportX = x + dstOriginX - dstClipX;
    viewportY = y + dstOriginY - dstClipY;
    viewportWidth = width;
    viewportHeight = height;
    // With nothing bound there is no surface to map onto, and the next bindTarget replaces these
    // values.
    if (currentTarget) {
        updatePixelMapping();
    }
}

int32_t Graphics3D::getMaxLights() {
    return MAX_LIGHTS;
}

int32_t Graphics3D::getMaxTextureDimension() {
    return MAX_TEXTURE_DIMENSION;
}

int32_t Graphics3D::getNumTextureUnits() {
    return NUM_TEXTURE_UNITS;
}

Graphics3D::Properties Graphics3D::getProperties() {
    // The numeric limits come from the same constants the engine uses, so raising a constant also
    // changes what is reported.
    return {
        {u"supportAntialiasing", false},
        {u"supportTrueColor", false},
        {u"supportDithering", false},
        {u"supportMipmapping", true},
        {u"supportPerspectiveCorrection", true},
        {u"supportLocalCameraLighting", true},
        {u"maxLights", MAX_LIGHTS},
        {u"maxViewportDimension", MAX_VIEWPORT_DIMENSION},
        {u"maxTextureDimension", MAX_TEXTURE_DIMENSION},
        {u"maxSpriteCropDimension", MAX_TEXTURE_DIMENSION},
        {u"numTextureUnits", NUM_TEXTURE_UNITS},
        {u"maxTransformsPerVertex", MAX_TRANSFORMS_PER_VERTEX},
    };
}

}  // namespace m3g
