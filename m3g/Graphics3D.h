#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "base/ProcessState.h"
#include "m3g/GLApi.h"
#include "m3g/IndexBuffer.h"
#include "m3g/OffscreenSurface.h"
#include "m3g/RenderQueue.h"
#include "m3g/Transform.h"
#include "m3g/VertexBuffer.h"

namespace base {
class Object;
}
namespace lcdui {
class Graphics;
}

namespace m3g {

class Appearance;
class Background;
class Camera;
class GLContext;
class Image2D;
class Light;
class Node;
class World;

// The engine's one render context. It binds a handset Graphics or a mutable
// Image2D, keeps viewport, depth range, camera and lights, and draws worlds,
// nodes and single submeshes through the current GL context. The screen's
// Graphics on the GL path is drawn in place; every other target is drawn off
// screen and copied into the target on release. Release hands GL back to the
// 2D back end in the state it keeps.
class Graphics3D final {
  public:
    static constexpr int32_t ANTIALIAS = 2;
    static constexpr int32_t DITHER = 4;
    static constexpr int32_t TRUE_COLOR = 8;
    static constexpr int32_t MAX_LIGHTS = 8;
    static constexpr int32_t MAX_TEXTURE_DIMENSION = 256;
    static constexpr int32_t MAX_TRANSFORMS_PER_VERTEX = 2;
    static constexpr int32_t MAX_VIEWPORT_DIMENSION = 1024;
    static constexpr int32_t NUM_TEXTURE_UNITS = 2;

    using Properties = std::map<std::u16string, std::variant<bool, int32_t>>;

    static Graphics3D& getInstance();
    // The context binding draws through; null: the GL display's, which is
    // there only while the OpenGL back end runs (binding fails otherwise).
    static void setContext(GLContext* context);

    // Returns the slot index; a null light is a NullPointerException.
    int32_t addLight(const std::shared_ptr<Light>& light, const Transform* transform);
    // Loads the lights in scope into GL lights 0..7 and turns the rest off.
    void applyLights(int32_t scope);
    void bindTarget(const std::shared_ptr<base::Object>& target);
    // Bound already, or no GL context, is an IllegalStateException before
    // anything changes; hints other than 2, 4 and 8 are refused.
    void bindTarget(const std::shared_ptr<base::Object>& target, bool depthBuffer, int32_t hints);
    void clear(const std::shared_ptr<Background>& background);
    std::shared_ptr<Camera> getCurrentCamera() const;
    int32_t getViewportHeight() const;
    int32_t getViewportWidth() const;
    // Relative to the target's clip origin.
    int32_t getViewportX() const;
    int32_t getViewportY() const;
    // Unbound: nothing.
    void releaseTarget();
    void render(const std::shared_ptr<Node>& node, const Transform* transform);
    void render(const std::shared_ptr<VertexBuffer>& vertices,
                const std::shared_ptr<IndexBuffer>& indices,
                const std::shared_ptr<Appearance>& appearance, const Transform* transform);
    void render(const std::shared_ptr<VertexBuffer>& vertices,
                const std::shared_ptr<IndexBuffer>& indices,
                const std::shared_ptr<Appearance>& appearance, const Transform* transform,
                int32_t scope);
    // The draw of one queued submesh; the caller has checked binding and camera.
    void render(VertexBuffer& vertices, IndexBuffer& indices, Appearance& appearance,
                const Transform* transform, int32_t scope, float alphaFactor);
    void render(const std::shared_ptr<World>& world);
    void resetLights();
    // The bottom-up GL row of a top-down rectangle on the drawing surface.
    int32_t screenToGL(int32_t y, int32_t height) const;
    // A non-invertible transform is an ArithmeticException.
    void setCamera(const std::shared_ptr<Camera>& camera, const Transform* transform);
    void setDepthRange(float near, float far);
    void setLight(int32_t index, const std::shared_ptr<Light>& light, const Transform* transform);
    void setViewport(int32_t x, int32_t y, int32_t width, int32_t height);

    static int32_t getMaxLights();
    static int32_t getMaxTextureDimension();
    static int32_t getNumTextureUnits();
    static Properties getProperties();

    // What drawing needs while bound: the GL calls, and the viewport's top
    // left corner on the drawing surface.
    GLApi& getGL();
    // The context drawn with while bound, else null.
    GLContext* getDrawingContext() const;
    int32_t getSurfaceViewportX() const;
    int32_t getSurfaceViewportY() const;
    // World to camera: identity for a world, the camera's inverse otherwise.
    const Transform& getViewTransform() const;

    Graphics3D(const Graphics3D&) = delete;
    Graphics3D& operator=(const Graphics3D&) = delete;

  private:
    struct LightSlot {
        std::shared_ptr<Light> light;
        Transform transform;
        bool hasTransform = false;
    };

    // A fresh process has made no renderer yet, and binds draw through the GL
    // display's context until another is set.
    struct ProcessData {
        std::once_flag s_made;
        std::unique_ptr<Graphics3D> s_instance;
        GLContext* s_context = nullptr;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& s_made = base::ProcessState::of<ProcessData>().s_made;
    static constinit inline auto& s_instance = base::ProcessState::of<ProcessData>().s_instance;
    static constinit inline auto& s_context = base::ProcessState::of<ProcessData>().s_context;

    Graphics3D();
    void checkBound() const;
    void checkRenderable() const;
    // The target's kind, clip, origin and drawing surface; refuses others.
    void readTarget(const std::shared_ptr<base::Object>& target);
    void validateGLContext();
    void updatePixelMapping();
    bool viewportIsEmpty() const;
    // GL viewport, scissor box and depth range of the current viewport.
    void applyViewport();
    void restore2DState();
    void setupClientArrays(const Appearance& appearance);
    void disableClientArrays();
    void walkAndCommit(Node* root, Graphics3D* lightTarget, Node* start, const Transform& t);

    GLContext* glContext = nullptr;
    // Size of the surface drawn on: the display, or the off-screen target.
    int32_t surfaceWidth = 0;
    int32_t surfaceHeight = 0;
    std::shared_ptr<base::Object> currentTarget;
    lcdui::Graphics* targetGraphics = nullptr;
    bool offscreen = false;
    // Where every target but the screen is drawn.
    OffscreenSurface surface;
    int32_t targetFormat = 0;
    int32_t dstClipX = 0;
    int32_t dstClipY = 0;
    int32_t dstClipWidth = 0;
    int32_t dstClipHeight = 0;
    int32_t dstOriginX = 0;
    int32_t dstOriginY = 0;
    int32_t viewportX = 0;
    int32_t viewportY = 0;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    float depthNear = 0;
    float depthFar = 1;
    // The viewport clipped to the target clip and the surface, on the surface.
    int32_t trueDstX = 0;
    int32_t trueDstY = 0;
    int32_t trueWidth = 0;
    int32_t trueHeight = 0;
    Transform viewTransform;
    std::shared_ptr<Camera> camera;
    std::vector<LightSlot> lights;
    int32_t lightCount = 0;
    RenderQueue renderQueue;
    bool depthBufferEnabled = true;
    bool ditheringEnabled = false;
    bool antialiasingEnabled = false;
    bool trueColorEnabled = false;

    // Scratch of the per-frame draws, kept so that drawing does not allocate.
    Transform modelView;
    Transform lightModelView;
    Transform nodeTransform;
    std::array<Transform, NUM_TEXTURE_UNITS> textureMatrices;
    VertexBuffer::ClientArrays arrays;
    std::vector<IndexBuffer::StripDraw> strips;
};

}  // namespace m3g
