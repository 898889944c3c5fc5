#pragma once

#include <cstdint>
#include <vector>

namespace m3g {

class Graphics3D;
class Light;
class Node;
class Transform;

// The renderables of one scene walk, drawn in ascending sort-key order;
// equal keys keep the order they were queued in. Lights met by the walk go
// to the light target when there is one.
class RenderQueue {
  public:
    static constexpr int32_t MAX_LIGHTS = 8;
    static constexpr int32_t MAX_MESHES = 8;

    RenderQueue();
    virtual ~RenderQueue() = default;

    // Entries left over, or a null root, is a RuntimeException.
    virtual void begin(Node* root, Graphics3D* lightTarget);
    virtual void clear();
    // Draws every entry in table order.
    virtual void commit(Graphics3D& g3d);
    // The node the walk was started for, where the walk stops climbing.
    virtual Node* getRoot() const;
    // Queues one submesh of node to be drawn in ascending sortKey order.
    virtual void insert(Node* node, int32_t submeshIndex, int32_t sortKey);
    // Collects a light with its model-to-camera transform.
    virtual void insertLight(Light* light, const Transform& t);

    virtual int32_t getSize() const;
    // Room in the tables before they double.
    virtual int32_t getCapacity() const;

  private:
    std::vector<int32_t> subMeshIndexes;
    std::vector<int32_t> sortKeys;
    std::vector<Node*> meshes;
    int32_t numMeshes = 0;
    Node* root = nullptr;
    Graphics3D* lightTarget = nullptr;
};

}  // namespace m3g
