#pragma once

#include <cstdint>

namespace m3g {

class Light;
class Node;
class Transform;

// What the render walk needs of the renderer's queue: the node the walk was
// started for, where the walk stops climbing. The renderer's queue (sorted
// entries, lights, commit) implements it.
class RenderQueue {
  public:
    virtual ~RenderQueue() = default;

    virtual Node* getRoot() const = 0;
    // Queues one submesh of node to be drawn in ascending sortKey order.
    virtual void insert(Node* node, int32_t submeshIndex, int32_t sortKey) = 0;
    // Collects a light with its model-to-camera transform.
    virtual void insertLight(Light* light, const Transform& t) = 0;

  protected:
    RenderQueue() = default;
};

}  // namespace m3g
