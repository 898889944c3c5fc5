/*
 * Renders MIDI through FluidSynth on a detached thread and writes the sound to an audio line.
 * create builds the synth, opens the line and starts renderLoop; play, setRepeats and stopPlayback
 * then change the player under m_lock, which the loop also holds while rendering. onTick counts
 * finished passes during rendering and flags the end, and the loop then removes the player and
 * runs the end callback. shutdown makes the loop finish, which releases the thread's hold on the
 * engine.
 */
#include "platform/midi/SynthEngine.h"

#include <fluidsynth.h>

#include "base/ThreadEntry.h"
#include "platform/audio/AudioOutput.h"
#include "platform/midi/MidiSystem.h"

namespace platform {

namespace {

// FluidSynth's own log lines would repeat what our failures already say.
void quietLibrary() {
    static std::once_flag once;
    // The log functions are set for the whole process, so one pass over the levels serves every
    // engine.
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

}  // namespace

std::shared_ptr<SynthEngine> SynthEngine::create(const std::string& soundfont) {
    quietLibrary();
    // If a later step throws, this pointer destroys the half-built engine, and the destructor
    // frees just the parts that exist.
    std::shared_ptr<SynthEngine> engine(new SynthEngine());
    engine->m_settings = new_fluid_settings();
    if (!engine->m_settings)
        throw MidiUnavailableException("synthesizer settings could not be created");
    fluid_settings_setnum(engine->m_settings, "synth.sample-rate", SAMPLE_RATE);
    // Ties the player's clock to the samples rendered, so ticks advance inside
    // fluid_synth_write_s16 and not on a system timer.
    fluid_settings_setstr(engine->m_settings, "player.timing-source", "sample");
    fluid_settings_setint(engine->m_settings, "synth.cpu-cores", 1);
    engine->m_synth = new_fluid_synth(engine->m_settings);
    if (!engine->m_synth) throw MidiUnavailableException("synthesizer could not be created");
    if (fluid_synth_sfload(engine->m_synth, soundfont.c_str(), 1) == FLUID_FAILED) {
        throw MidiUnavailableException("soundfont could not be loaded: " + soundfont);
    }
    auto output = AudioOutput::getDefault();
    if (!output) throw MidiUnavailableException("no audio output");
    try {
        engine->m_line = output->openLine(AudioFormat::pcm16(SAMPLE_RATE, 2));
    } catch (const LineUnavailableException& e) {
        throw MidiUnavailableException(e.getMessage());
    }
    engine->m_line->start();
    // The thread keeps the engine alive until shutdown.
    base::ThreadEntry::startDetached("MIDI render thread", [engine] { engine->renderLoop(); });
    return engine;
}

SynthEngine::~SynthEngine() {
    if (m_line) m_line->close();
    // The player refers to the synth and the synth to the settings, so they are deleted in that
    // order.
    if (m_player) delete_fluid_player(m_player);
    if (m_synth) delete_fluid_synth(m_synth);
    if (m_settings) delete_fluid_settings(m_settings);
}

int SynthEngine::onTick(void* self, int tick) {
    // Runs inside fluid_synth_write_s16 on the render thread, under m_lock.
    auto* engine = static_cast<SynthEngine*>(self);
    const int total = fluid_player_get_total_ticks(engine->m_player);
    // Counts a pass once, however many ticks arrive at or past the end; a tick below the total
    // rearms the count for the next pass. With m_plays = 2, the first end gives 1 and playback
    // goes on, the second gives 2 and sets m_endPending. A negative m_plays never ends.
    if (tick >= total) {
        if (!engine->m_atLastTick) {
            engine->m_atLastTick = true;
            ++engine->m_passesDone;
            // Only flags the end, because the player is still running this callback and cannot be
            // deleted here.
            if (engine->m_plays >= 0 && engine->m_passesDone >= engine->m_plays)
                engine->m_endPending = true;
        }
    } else {
        engine->m_atLastTick = false;
    }
    return FLUID_OK;
}

void SynthEngine::deletePlayer() {
    if (!m_player) return;
    fluid_player_stop(m_player);
    delete_fluid_player(m_player);
    m_player = nullptr;
    // Channel -1 means all channels. The notes are released, not cut, so they can still fade out
    // in renderLoop.
    fluid_synth_all_notes_off(m_synth, -1);
}

void SynthEngine::play(const std::vector<uint8_t>& smf, int32_t plays,
                       std::function<void()> onEnd) {
    std::lock_guard<std::mutex> guard(m_lock);
    deletePlayer();
    m_player = new_fluid_player(m_synth);
    if (!m_player) throw MidiUnavailableException("sequencer could not be created");
    // FluidSynth copies the data, so smf need not outlive this call.
    fluid_player_add_mem(m_player, smf.data(), smf.size());
    fluid_player_set_loop(m_player, plays);
    fluid_player_set_tick_callback(m_player, &SynthEngine::onTick, this);
    m_plays = plays;
    m_passesDone = 0;
    m_atLastTick = false;
    m_endPending = false;
    m_onEnd = std::move(onEnd);
    fluid_player_play(m_player);
    // The render thread may be asleep with nothing to play; it can go on once the guard releases
    // the lock.
    m_wake.notify_all();
}

void SynthEngine::setRepeats(int32_t repeats) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_player) return;
    fluid_player_set_loop(m_player, repeats);
    // Counts from the pass now playing. After one finished pass, repeats = 2 gives 1 + 1 + 2 = 4:
    // the current pass and two more.
    m_plays = repeats < 0 ? -1 : m_passesDone + 1 + repeats;
}

void SynthEngine::stopPlayback() {
    std::lock_guard<std::mutex> guard(m_lock);
    deletePlayer();
    // Dropped so that a playback stopped early does not report an end.
    m_onEnd = nullptr;
}

void SynthEngine::shutdown() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_shutdown = true;
    m_wake.notify_all();
}

void SynthEngine::renderLoop() {
    std::vector<int16_t> block(static_cast<size_t>(BLOCK_FRAMES) * 2);
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_shutdown) {
        const bool playing = m_player && fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING;
        // Sleeps only when no player runs and no voice sounds, so released notes ring out after
        // the player is gone. The conditions are checked again after each wake-up.
        if (!playing && fluid_synth_get_active_voice_count(m_synth) == 0) {
            m_wake.wait(lock);
            continue;
        }
        // Left samples go to even positions and right ones to odd positions of the same block, the
        // interleaved stereo the line was opened for.
        fluid_synth_write_s16(m_synth, BLOCK_FRAMES, block.data(), 0, 2, block.data(), 1, 2);
        std::function<void()> onEnd;
        if (m_endPending) {
            // The last tick of the last pass: the track ends here, not after
            // the player's release time.
            m_endPending = false;
            deletePlayer();
            onEnd = std::move(m_onEnd);
            m_onEnd = nullptr;
        }
        // The line is written and the callback run without the lock. Other threads can change
        // playback meanwhile, and the callback may itself call play or stopPlayback, which would
        // deadlock on the non-recursive mutex otherwise.
        lock.unlock();
        m_line->write(reinterpret_cast<const int8_t*>(block.data()),
                      static_cast<int32_t>(block.size() * 2));
        if (onEnd) onEnd();
        lock.lock();
    }
    // Released first, so that callers of the other methods do not wait while the line drains.
    lock.unlock();
    m_line->drain();
    m_line->close();
}

}  // namespace platform
