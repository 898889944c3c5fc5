#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/ProcessState.h"
#include "base/Streams.h"
#include "base/ThreadToken.h"
#include "emulator/profile/media/PlayerBase.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioLine.h"
#include "platform/mpeg/AudioInputStream.h"
#include "platform/mpeg/PcmStream.h"

namespace media {

// Plays MPEG audio (and 16-bit WAV) decoded to PCM on a playback thread of
// its own, one output line per pass; a looping player keeps its one thread
// from pass to pass. Create it through Manager: the playback thread keeps
// the player alive through shared ownership.
class PlayerImplMP3 final : public PlayerBase,
                            public base::Runnable,
                            public std::enable_shared_from_this<PlayerImplMP3> {
  public:
    static constexpr int32_t CHUNK_BYTES = 4096;
    static constexpr int32_t MARK_LIMIT = 10485760;

    PlayerImplMP3(std::shared_ptr<base::InputStream> stream, std::u16string_view type);
    ~PlayerImplMP3() override;

    void close() override;
    void deallocate() override;
    // The passes of the current playback thread.
    void run() override;
    void setLoopCount(int32_t count) override;
    void start() override;
    void stop() override;

    static void emuStopAllSounds();

    std::shared_ptr<platform::AudioLine> line;
    std::optional<platform::AudioFormat> decodedFormat;
    std::shared_ptr<platform::PcmStream> din;
    // Set to the running playback thread's token; cleared to ask it to end.
    std::atomic<std::shared_ptr<base::ThreadToken>> mp3Thread;
    std::shared_ptr<std::vector<int8_t>> data;
    int32_t loopCount = 0;
    std::shared_ptr<platform::AudioInputStream> in;

    struct ProcessData {
        std::atomic<std::shared_ptr<PlayerImplMP3>> currentPlayerImpl;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& currentPlayerImpl =
        base::ProcessState::of<ProcessData>().currentPlayerImpl;

  private:
    // What one pass plays through: the thread's token, its line and buffer.
    struct Pass {
        std::shared_ptr<base::ThreadToken> token;
        std::shared_ptr<platform::AudioLine> line;
        std::shared_ptr<std::vector<int8_t>> buffer;
    };

    // start() up to the thread, with m_lock held: the pass to play, none
    // when its line could not be opened.
    std::optional<Pass> startPass();
    // Plays passes until the last loop, a stop or a newer start.
    void play(Pass pass);
    void rewind();
    void applyVolume(platform::AudioLine& target);

    // Held while a chunk is read and around every rewind, so a rewind never
    // lands in the middle of a read; also serialises start and stop.
    std::recursive_mutex m_lock;
};

}  // namespace media
