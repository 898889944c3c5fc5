/*
 * Checks that queued entries are drawn by ascending key, that the tables grow, and that a queue
 * must be emptied before it is begun again. The order of calls is begin with a root, insert, then
 * commit to draw or clear to discard.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "FakeContext.h"
#include "base/Errors.h"
#include "m3g/Graphics3D.h"
#include "m3g/Group.h"
#include "m3g/RenderQueue.h"

namespace {

// A node that notes the order it is drawn in.
class RecordingNode final : public m3g::Group {
  public:
    // Not owned, and must be set before a commit draws the node; tests that never draw leave it
    // null.
    std::vector<int32_t>* drawn = nullptr;
    void doRender(m3g::Graphics3D&, int32_t submeshIndex) override {
        drawn->push_back(submeshIndex);
    }
};

TEST(RenderQueueTest, EqualKeysKeepTheirQueueOrder) {
    std::vector<int32_t> drawn;
    RecordingNode node;
    node.drawn = &drawn;
    m3g::RenderQueue queue;
    queue.begin(&node, nullptr);
    // The second argument is the submesh index noted when drawn, the third the sort key. Keys 5,
    // 3, 5, -7 give the order 4, 2, 1, 3.
    queue.insert(&node, 1, 5);
    queue.insert(&node, 2, 3);
    queue.insert(&node, 3, 5);
    queue.insert(&node, 4, -7);
    queue.commit(m3g::Graphics3D::getInstance());
    EXPECT_EQ((std::vector<int32_t>{4, 2, 1, 3}), drawn);
}

TEST(RenderQueueTest, TablesDoubleWhenFull) {
    RecordingNode node;
    m3g::RenderQueue queue;
    queue.begin(&node, nullptr);
    // The ninth entry no longer fits in eight slots, so the capacity becomes 16.
    for (int32_t i = 0; i < 9; ++i) {
        queue.insert(&node, i, 0);
    }
    EXPECT_EQ(9, queue.getSize());
    EXPECT_EQ(16, queue.getCapacity());
}

TEST(RenderQueueTest, BeginRefusesLeftoversAndNullRoot) {
    RecordingNode node;
    m3g::RenderQueue queue;
    EXPECT_THROW(queue.begin(nullptr, nullptr), base::RuntimeException);
    queue.begin(&node, nullptr);
    queue.insert(&node, 0, 0);
    try {
        queue.begin(&node, nullptr);
        FAIL() << "leftover entries accepted";
    } catch (const base::RuntimeException& e) {
        EXPECT_STREQ("RenderQueue not flushed", e.what());
    }
    // Drops both the entries and the root, after which begin is accepted again.
    queue.clear();
    EXPECT_EQ(nullptr, queue.getRoot());
    EXPECT_NO_THROW(queue.begin(&node, nullptr));
}

}  // namespace
