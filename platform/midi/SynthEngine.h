#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioLine.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace platform {

// One FluidSynth synthesizer rendering on a thread of its own into an audio
// line; the line's blocking write paces it, so the MIDI player's timing (driven
// by rendered samples) follows the audio clock. The thread sleeps while
// nothing plays and no voice sounds.
class SynthEngine final : public std::enable_shared_from_this<SynthEngine> {
  public:
    static constexpr int32_t SAMPLE_RATE = 44100;
    static constexpr int32_t BLOCK_FRAMES = 512;

    // Loads the soundfont and opens a line; raises MidiUnavailableException.
    static std::shared_ptr<SynthEngine> create(const std::string& soundfont);
    ~SynthEngine();
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    // Plays a standard MIDI file 'plays' times (-1 endlessly); onEnd is called
    // on the render thread at the last tick of the last pass.
    void play(const std::vector<uint8_t>& smf, int32_t plays, std::function<void()> onEnd);
    // Changes the passes still to come after the current one (-1 endlessly).
    void setRepeats(int32_t repeats);
    void stopPlayback();
    // Ends the render thread; what is buffered in the line plays out.
    void shutdown();

  private:
    SynthEngine() = default;
    void renderLoop();
    void deletePlayer();
    static int onTick(void* self, int tick);

    std::mutex m_lock;
    std::condition_variable m_wake;
    _fluid_hashtable_t* m_settings = nullptr;
    _fluid_synth_t* m_synth = nullptr;
    _fluid_player_t* m_player = nullptr;
    std::shared_ptr<AudioLine> m_line;
    int32_t m_plays = 1;  // passes in all, -1 endless
    int32_t m_passesDone = 0;
    bool m_atLastTick = false;
    bool m_endPending = false;
    std::function<void()> m_onEnd;
    bool m_shutdown = false;
};

}  // namespace platform
