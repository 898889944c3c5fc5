#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "m3g/GLApi.h"

namespace m3g {

// The current OpenGL context as the renderer sees it: its calls and the size
// of the display surface the 2D back end draws on. The platform's GL display
// provides it; the renderer never makes a context of its own.
class GLContext {
  public:
    // Where a texture name was made: which context, in which incarnation.
    struct TextureOrigin {
        GLContext* context = nullptr;
        uint64_t instance = 0;
        uint64_t generation = 0;
    };

    virtual ~GLContext();

    virtual GLApi& api() = 0;
    virtual int32_t getDisplayWidth() const = 0;
    virtual int32_t getDisplayHeight() const = 0;
    // False: there is nothing to draw on, and binding fails.
    virtual bool isAvailable() const { return true; }
    // Around each binding: a context shared with other threads is held from
    // bind to release, and the 2D side's state is put back at the end. A
    // frame drawn on the display itself first takes the clear the 2D side
    // left pending, so the 2D drawing after it keeps the 3D picture.
    enum class Surface { DISPLAY, OFFSCREEN };
    virtual void beginRendering(Surface) {}
    virtual void endRendering() {}

    // A name made now on this context.
    TextureOrigin textureOrigin();
    // The last holder of a texture name let it go: its context deletes it on
    // the thread that draws with it. A name whose context has gone, or was
    // made again since, went with it and is dropped.
    static void releaseTexture(const TextureOrigin& origin, int32_t name);
    // Deletes the names given back since; the context is held.
    void deleteReleasedTextures();

  protected:
    GLContext();
    // Which incarnation of the surface: names of an earlier one are gone.
    virtual uint64_t generation() const { return 0; }
    // Deletes the name now when this thread draws with the context, else
    // when it is next drawn with. Here: at the next bind or release.
    virtual void releaseTexture(int32_t name, uint64_t generation);

  private:
    const uint64_t instance;
    std::mutex releasedLock;
    std::vector<int32_t> released;
};

}  // namespace m3g
