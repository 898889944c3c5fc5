#pragma once

#include <cstdint>
#include <memory>

#include "m3g/Group.h"

namespace m3g {

class Background;
class Camera;

// The root group of a scene, with its active camera and background.
class World : public Group {
  public:
    World() = default;

    // Also animates the background; the camera is animated as a member of the tree.
    int32_t applyAnimation(int32_t worldTime) override;
    // The duplicate shares the camera and the background.
    std::shared_ptr<Object3D> createClone() const override;
    // Tracks, children, then the active camera and the background when set.
    int32_t doGetReferences(References* refs) const override;

    virtual std::shared_ptr<Camera> getActiveCamera() const;
    virtual std::shared_ptr<Background> getBackground() const;
    // A null camera is a NullPointerException.
    virtual void setActiveCamera(std::shared_ptr<Camera> camera);
    virtual void setBackground(std::shared_ptr<Background> background);

  private:
    std::shared_ptr<Camera> activeCamera;
    std::shared_ptr<Background> background;
};

}  // namespace m3g
