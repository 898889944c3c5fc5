#pragma once

namespace m3g {

class Node;

// What the render walk needs of the renderer's queue: the node the walk was
// started for, where the walk stops climbing. The renderer's queue (sorted
// entries, lights, commit) implements it.
class RenderQueue {
  public:
    virtual ~RenderQueue() = default;

    virtual Node* getRoot() const = 0;

  protected:
    RenderQueue() = default;
};

}  // namespace m3g
