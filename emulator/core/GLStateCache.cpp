/*
 * Each setter compares the wanted value with the remembered one, returns early on a match, and
 * otherwise calls GL first and then records and counts the change.
 */
#include "emulator/core/GLStateCache.h"

namespace core {

namespace gl = platform::gl;

void GLStateCache::setEnabled(gl::Capability capability, bool on) {
    Known& known = m_enabled.at(static_cast<size_t>(capability));
    const Known wanted = on ? Known::ON : Known::OFF;
    if (known == wanted) return;
    gl::setEnabled(capability, on);
    known = wanted;
    ++m_changes;
}

// The remembered blend factors and texture mode may stay stale, since their flags are tested
// first; m_changes runs on.
void GLStateCache::forget() {
    m_enabled.fill(Known::UNKNOWN);
    m_blendKnown = false;
    m_texEnvKnown = false;
}

void GLStateCache::blendFunc(gl::BlendFactor source, gl::BlendFactor destination) {
    if (m_blendKnown && m_source == source && m_destination == destination) return;
    gl::blendFunc(source, destination);
    m_blendKnown = true;
    m_source = source;
    m_destination = destination;
    ++m_changes;
}

void GLStateCache::texEnvMode(gl::TexEnvMode mode) {
    if (m_texEnvKnown && m_texEnv == mode) return;
    gl::texEnvMode(mode);
    m_texEnvKnown = true;
    m_texEnv = mode;
    ++m_changes;
}

}  // namespace core
