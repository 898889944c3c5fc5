/*
 * Owns at most one SynthEngine, created by open and told to shut down by close; both can be
 * repeated without effect.
 */
#include "platform/midi/Synthesizer.h"

#include <filesystem>

#include "platform/midi/MidiSystem.h"
#include "platform/midi/SynthEngine.h"

namespace platform {

Synthesizer::~Synthesizer() {
    close();
}

void Synthesizer::open() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_engine) return;
    std::error_code error;
    // The error_code overload reports a failed lookup as false, so it too ends in
    // MidiUnavailableException.
    if (!std::filesystem::is_regular_file(m_soundfont, error)) {
        throw MidiUnavailableException("MIDI soundfont not found: " + m_soundfont);
    }
    m_engine = SynthEngine::create(m_soundfont);
}

void Synthesizer::close() {
    std::shared_ptr<SynthEngine> engine;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Emptying the member makes getReceiver return null at once; a sequencer connected earlier
        // still holds the engine.
        engine = std::move(m_engine);
    }
    if (engine) engine->shutdown();
}

bool Synthesizer::isOpen() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_engine != nullptr;
}

std::shared_ptr<SynthEngine> Synthesizer::getReceiver() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_engine;
}

}  // namespace platform
