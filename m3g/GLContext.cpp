/*
 * Keeps a locked list of the live contexts, so a texture name can be given back even after its
 * context has gone. The base class queues such names and deletes them when deleteReleasedTextures
 * is called.
 */
#include "m3g/GLContext.h"

#include <algorithm>
#include <atomic>

namespace m3g {

namespace {

// The contexts alive now; a texture that outlives its context finds it gone.
struct LiveContexts {
    std::mutex lock;
    std::vector<const GLContext*> contexts;
};

LiveContexts& live() {
    static LiveContexts contexts;
    return contexts;
}

std::atomic<uint64_t> s_nextInstance{1};

}  // namespace

GLContext::GLContext() : instance(s_nextInstance++) {
    LiveContexts& all = live();
    std::lock_guard<std::mutex> guard(all.lock);
    all.contexts.push_back(this);
}

GLContext::~GLContext() {
    LiveContexts& all = live();
    std::lock_guard<std::mutex> guard(all.lock);
    std::erase(all.contexts, this);
}

GLContext::TextureOrigin GLContext::textureOrigin() {
    return {this, instance, generation()};
}

void GLContext::releaseTexture(const TextureOrigin& origin, int32_t name) {
    LiveContexts& all = live();
    std::lock_guard<std::mutex> guard(all.lock);
    // The address is looked up before it is followed, and the instance number then tells apart a
    // newer context allocated at the same address.
    if (std::find(all.contexts.begin(), all.contexts.end(), origin.context) == all.contexts.end() ||
        origin.context->instance != origin.instance) {
        return;
    }
    // The list stays locked during this call, so an override must not create or destroy a
    // GLContext here.
    origin.context->releaseTexture(name, origin.generation);
}

void GLContext::releaseTexture(int32_t name, uint64_t) {
    std::lock_guard<std::mutex> guard(releasedLock);
    released.push_back(name);
}

void GLContext::deleteReleasedTextures() {
    std::vector<int32_t> names;
    {
        std::lock_guard<std::mutex> guard(releasedLock);
        // Only the swap needs the lock; names queued during the deletions wait for the next call.
        names.swap(released);
    }
    GLApi& gl = api();
    for (const int32_t name : names) {
        gl.deleteTexture(name);
    }
}

}  // namespace m3g
