/*
 * Checks that the cache drops repeated GL calls by comparing its change counter with the state
 * read straight from GL. One test drives cache and GL in turn: set state, alter GL directly,
 * repeat the same cache calls, forget, then repeat them again. The counter is a running total, so
 * each expected value builds on the earlier steps.
 */
#include <gtest/gtest.h>

#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLStateCache.h"
#include "platform/gl/GLCalls.h"
#include "tests/support/GLTest.h"

namespace {

namespace gl = platform::gl;
using core::GLStateCache;

class GLStateCacheTest : public gltest::GLTest {};

// A call for the state the cache set last does not reach GL: GL keeps what
// someone changed behind the cache's back until the cache forgets.
TEST_F(GLStateCacheTest, OnlyChangesReachGLUntilTheCacheForgets) {
    core::GLContextScope scope;
    GLStateCache cache;
    cache.setEnabled(gl::Capability::Blend, true);
    cache.blendFunc(gl::BlendFactor::One, gl::BlendFactor::One);
    cache.texEnvMode(gl::TexEnvMode::Modulate);
    EXPECT_EQ(cache.changes(), 3);

    gl::setEnabled(gl::Capability::Blend, false);
    gl::blendFunc(gl::BlendFactor::Zero, gl::BlendFactor::SrcColor);
    gl::texEnvMode(gl::TexEnvMode::Decal);
    cache.setEnabled(gl::Capability::Blend, true);
    cache.blendFunc(gl::BlendFactor::One, gl::BlendFactor::One);
    cache.texEnvMode(gl::TexEnvMode::Modulate);
    EXPECT_EQ(cache.changes(), 3);
    EXPECT_FALSE(gl::isEnabled(gl::Capability::Blend));
    EXPECT_EQ(gl::texEnvMode(), gl::TexEnvMode::Decal);

    // After this the three calls below count as changes again, although their arguments are the
    // same as before: 3 + 3 = 6.
    cache.forget();
    cache.setEnabled(gl::Capability::Blend, true);
    cache.blendFunc(gl::BlendFactor::One, gl::BlendFactor::One);
    cache.texEnvMode(gl::TexEnvMode::Modulate);
    EXPECT_EQ(cache.changes(), 6);
    EXPECT_TRUE(gl::isEnabled(gl::Capability::Blend));
    EXPECT_EQ(gl::blendFunc(), (std::array{gl::BlendFactor::One, gl::BlendFactor::One}));
    EXPECT_EQ(gl::texEnvMode(), gl::TexEnvMode::Modulate);

    // Each capability on its own.
    cache.setEnabled(gl::Capability::AlphaTest, true);
    // Blend was last set to true, so this is a real change, and with AlphaTest the total goes from
    // 6 to 8.
    cache.setEnabled(gl::Capability::Blend, false);
    EXPECT_TRUE(gl::isEnabled(gl::Capability::AlphaTest));
    EXPECT_FALSE(gl::isEnabled(gl::Capability::Blend));
    EXPECT_EQ(cache.changes(), 8);
}

}  // namespace
