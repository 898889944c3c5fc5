/*
 * Wraps immediate-mode OpenGL for two-dimensional drawing, translating the module's own enums for
 * capabilities, blend factors and the like. The functions keep no state: they change and query the
 * context that is current on the calling thread, so one must be current before any of them is
 * used. Work done between pushState and popState leaves the surrounding attributes as they were,
 * and ortho2D sets up pixel coordinates for it. Errors are not checked call by call but collected
 * by takeError.
 */
#include "platform/gl/GLCalls.h"

#include <GL/gl.h>

namespace platform::gl {
namespace {

GLenum toGL(Capability capability) {
    switch (capability) {
        case Capability::Blend:
            return GL_BLEND;
        case Capability::AlphaTest:
            return GL_ALPHA_TEST;
        case Capability::Texture2D:
            return GL_TEXTURE_2D;
        case Capability::ScissorTest:
            return GL_SCISSOR_TEST;
        case Capability::DepthTest:
            return GL_DEPTH_TEST;
        case Capability::Dither:
            return GL_DITHER;
        case Capability::Multisample:
            return GL_MULTISAMPLE;
        case Capability::CullFace:
            return GL_CULL_FACE;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new Capability lacks its case.
    return GL_BLEND;
}

// Read in both directions, by toGL and by fromGL, so a factor added here can be set and read back.
// The count in the type must match the rows.
constexpr std::array<std::pair<BlendFactor, GLenum>, 8> BLEND_FACTORS{{
    {BlendFactor::Zero, GL_ZERO},
    {BlendFactor::One, GL_ONE},
    {BlendFactor::SrcColor, GL_SRC_COLOR},
    {BlendFactor::OneMinusSrcColor, GL_ONE_MINUS_SRC_COLOR},
    {BlendFactor::DstColor, GL_DST_COLOR},
    {BlendFactor::OneMinusDstColor, GL_ONE_MINUS_DST_COLOR},
    {BlendFactor::SrcAlpha, GL_SRC_ALPHA},
    {BlendFactor::OneMinusSrcAlpha, GL_ONE_MINUS_SRC_ALPHA},
}};

GLenum toGL(BlendFactor factor) {
    for (const auto& [ours, theirs] : BLEND_FACTORS) {
        if (ours == factor) return theirs;
    }
    return GL_ONE;
}

BlendFactor fromGL(GLint value) {
    for (const auto& [ours, theirs] : BLEND_FACTORS) {
        if (static_cast<GLint>(theirs) == value) return ours;
    }
    // A factor the table lacks, such as GL_DST_ALPHA, is reported as One.
    return BlendFactor::One;
}

const char* errorText(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM:
            return "invalid enum";
        case GL_INVALID_VALUE:
            return "invalid value";
        case GL_INVALID_OPERATION:
            return "invalid operation";
        case GL_OUT_OF_MEMORY:
            return "out of memory";
        case GL_STACK_OVERFLOW:
            return "stack overflow";
        case GL_STACK_UNDERFLOW:
            return "stack underflow";
        default:
            return "unknown error";
    }
}

}  // namespace

void setEnabled(Capability capability, bool on) {
    if (on) {
        glEnable(toGL(capability));
    } else {
        glDisable(toGL(capability));
    }
}

bool isEnabled(Capability capability) {
    return glIsEnabled(toGL(capability)) == GL_TRUE;
}

void blendFunc(BlendFactor source, BlendFactor destination) {
    glBlendFunc(toGL(source), toGL(destination));
}

std::array<BlendFactor, 2> blendFunc() {
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    return {fromGL(source), fromGL(destination)};
}

void texEnvMode(TexEnvMode mode) {
    const GLint value = mode == TexEnvMode::Modulate ? GL_MODULATE
                        : mode == TexEnvMode::Decal  ? GL_DECAL
                                                     : GL_REPLACE;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, value);
}

TexEnvMode texEnvMode() {
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    if (value == GL_MODULATE) return TexEnvMode::Modulate;
    if (value == GL_DECAL) return TexEnvMode::Decal;
    // The remaining modes, such as GL_BLEND, are reported as Replace too.
    return TexEnvMode::Replace;
}

void alphaFuncGreater(float reference) {
    glAlphaFunc(GL_GREATER, reference);
}

// Gives OpenGL's own enumerant, unlike blendFunc(), which translates its results.
int32_t depthFunc() {
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    return func;
}

void smoothShading() {
    glShadeModel(GL_SMOOTH);
}

void viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    glViewport(x, y, width, height);
}

void scissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    // GL refuses negative sizes; an empty box draws nothing, as the clip means.
    glScissor(x, y, width < 0 ? 0 : width, height < 0 ? 0 : height);
}

std::array<int32_t, 4> scissorBox() {
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    return {box[0], box[1], box[2], box[3]};
}

// With a viewport of the same size one unit is one pixel, counted from the bottom left: for 640 by
// 480, (640, 480) is the top right corner. Both matrices are overwritten, not saved, and the
// model-view matrix is left selected.
void ortho2D(int32_t width, int32_t height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void pushState() {
    // Pushed first, so that the caller's matrix mode is recorded before the lines below change it.
    // Matrix contents are not part of the attributes, which is why the two matrices are pushed
    // separately.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void popState() {
    // The mode may have changed since pushState, so each stack is selected again before its pop.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    // Last, as it restores the matrix mode too.
    glPopAttrib();
}

void clearColor(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
}

void clearColorBuffer() {
    glClear(GL_COLOR_BUFFER_BIT);
}

void flush() {
    glFlush();
}

void finish() {
    glFinish();
}

void color(float r, float g, float b, float a) {
    glColor4f(r, g, b, a);
}

// The corners go round the outline; taken row by row, the sides would cross. They run
// anticlockwise when x0 < x1 and y0 < y1, which matters if faces are culled.
void quad(float x0, float y0, float x1, float y1) {
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

void quads(std::span<const QuadCorners> corners) {
    // The rest sends the whole batch within one glBegin and glEnd, all in the current colour.
    if (corners.empty()) return;
    glBegin(GL_QUADS);
    for (const QuadCorners& q : corners) {
        glVertex2f(q.x0, q.y0);
        glVertex2f(q.x1, q.y0);
        glVertex2f(q.x1, q.y1);
        glVertex2f(q.x0, q.y1);
    }
    glEnd();
}

void texturedQuad(const std::array<TexturedVertex, 4>& corners) {
    glBegin(GL_QUADS);
    for (const TexturedVertex& corner : corners) {
        // Must precede its vertex, because glVertex2f picks up the texture coordinate current at
        // that moment.
        glTexCoord2f(corner.u, corner.v);
        glVertex2f(corner.x, corner.y);
    }
    glEnd();
}

uint32_t genTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

void bindTexture(int32_t target, uint32_t name) {
    glBindTexture(static_cast<GLenum>(target), name);
}

void deleteTexture(uint32_t name) {
    const GLuint names[] = {name};
    glDeleteTextures(1, names);
}

// A name from genTexture counts as a texture only once it has been bound; before that the answer
// is false.
bool isTexture(uint32_t name) {
    return glIsTexture(name) == GL_TRUE;
}

// Sets the texture currently bound to target, so bindTexture comes first.
void textureParameters(int32_t target, int32_t minFilter, int32_t magFilter) {
    const auto t = static_cast<GLenum>(target);
    glTexParameteri(t, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(t, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(t, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(t, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void texImage2D(int32_t target, int32_t internalFormat, int32_t width, int32_t height,
                PixelFormat format, const uint8_t* pixels) {
    // Rows are read as tightly packed: an RGB row of 3 pixels is 9 bytes, where OpenGL's default
    // alignment of 4 would expect 12. Both settings remain after the call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(static_cast<GLenum>(target), 0, internalFormat, width, height, 0,
                 format == PixelFormat::RGB ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

int32_t maxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

std::vector<uint32_t> readPixels(ReadBuffer buffer, int32_t x, int32_t y, int32_t width,
                                 int32_t height) {
    // Turned away before the casts to size_t, where a negative size would become a huge one.
    if (width <= 0 || height <= 0) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    glReadBuffer(buffer == ReadBuffer::Front ? GL_FRONT : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA bytes on a little-endian machine are 0xAARRGGBB words.
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    // The back buffer is left selected, whatever was selected before. The rows returned start with
    // the bottom one.
    glReadBuffer(GL_BACK);
    return pixels;
}

FramebufferBits framebufferBits() {
    GLint r = 0, g = 0, b = 0, a = 0, d = 0;
    glGetIntegerv(GL_RED_BITS, &r);
    glGetIntegerv(GL_GREEN_BITS, &g);
    glGetIntegerv(GL_BLUE_BITS, &b);
    glGetIntegerv(GL_ALPHA_BITS, &a);
    glGetIntegerv(GL_DEPTH_BITS, &d);
    return {r, g, b, a, d};
}

std::string takeError() {
    std::string first;
    // Several errors can be pending and each glGetError clears one, so the loop runs until none is
    // left; otherwise an old error would be blamed on later calls. Only the first is reported, and
    // the text is empty if there was none.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (first.empty()) first = errorText(error);
    }
    return first;
}

}  // namespace platform::gl
