#pragma once

#include <array>
#include <cstdint>

#include "platform/gl/GLCalls.h"

namespace core {

// The GL state the 2D back end set last, so that each draw asks for all the
// state it needs and only what differs reaches GL: a run of opaque pictures
// or of translucent ones switches blending once. Whatever changes the state
// behind its back (a new context, the 3D renderer) must forget it first.
class GLStateCache {
  public:
    void setEnabled(platform::gl::Capability capability, bool on);
    void blendFunc(platform::gl::BlendFactor source, platform::gl::BlendFactor destination);
    void texEnvMode(platform::gl::TexEnvMode mode);
    // Nothing known: the next call of each kind reaches GL.
    void forget();
    // The calls that reached GL, for the back end's statistics.
    int64_t changes() const { return m_changes; }

  private:
    enum class Known : int8_t { UNKNOWN, OFF, ON };
    static constexpr size_t CAPABILITIES =
        static_cast<size_t>(platform::gl::Capability::CullFace) + 1;
    std::array<Known, CAPABILITIES> m_enabled{};
    bool m_blendKnown = false;
    platform::gl::BlendFactor m_source{}, m_destination{};
    bool m_texEnvKnown = false;
    platform::gl::TexEnvMode m_texEnv{};
    int64_t m_changes = 0;
};

}  // namespace core
