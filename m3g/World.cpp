/*
 * Adds an active camera and a background to a group, both held by shared pointers, and extends the
 * group's animation, cloning and reference listing to cover them.
 */
#include "m3g/World.h"

#include <algorithm>
#include <utility>

#include "base/Errors.h"
#include "m3g/Background.h"
#include "m3g/Camera.h"

namespace m3g {

int32_t World::applyAnimation(int32_t worldTime) {
    int32_t validity = Group::applyAnimation(worldTime);
    if (background) {
        // The smaller validity wins: a tree that answers 500 and a background that answers 200
        // give 200.
        validity = std::min(validity, background->applyAnimation(worldTime));
    }
    return validity;
}

std::shared_ptr<Object3D> World::createClone() const {
    auto clone = std::make_shared<World>();
    finishClone(clone);
    clone->copy(static_cast<const Group&>(*this));
    clone->activeCamera = activeCamera;
    clone->background = background;
    return clone;
}

int32_t World::doGetReferences(References* refs) const {
    int32_t count = Group::doGetReferences(refs);
    const auto add = [&](std::shared_ptr<Object3D> ref) {
        if (ref) {
            // With null refs the call only counts. Otherwise count is also the next free index:
            // after three group references the camera goes to 3 and the background to 4.
            if (refs != nullptr) {
                (*refs)[static_cast<size_t>(count)] = std::move(ref);
            }
            ++count;
        }
    };
    add(activeCamera);
    add(background);
    return count;
}

std::shared_ptr<Camera> World::getActiveCamera() const {
    return activeCamera;
}

std::shared_ptr<Background> World::getBackground() const {
    return background;
}

void World::setActiveCamera(std::shared_ptr<Camera> camera) {
    if (!camera) {
        throw base::NullPointerException("camera is null");
    }
    activeCamera = std::move(camera);
}

void World::setBackground(std::shared_ptr<Background> bg) {
    // Unlike the camera, a null background is accepted and clears the current one.
    background = std::move(bg);
}

}  // namespace m3g
