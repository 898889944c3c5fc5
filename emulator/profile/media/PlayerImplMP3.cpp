/*
 * Streams decoded audio to an output line from a detached thread, one pass at a time. start()
 * opens a line, creates a fresh token and hands both to play() with a buffer; the thread goes on
 * only while mp3Thread still holds its token. stop() clears the token and rewinds the source at
 * once, without waiting for the thread, which then finishes its own line. The source, decoder and
 * loop count are shared under m_lock, while the slow writes and drains run without it.
 */
#include "emulator/profile/media/PlayerImplMP3.h"

#include <cmath>
#include <cstring>

#include "base/Errors.h"
#include "base/ThreadEntry.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/profile/media/DefaultAudioOutput.h"
#include "platform/mpeg/AudioSystem.h"

namespace media {

using core::DebugOutput;

PlayerImplMP3::PlayerImplMP3(std::shared_ptr<base::InputStream> stream, std::u16string_view) {
    DebugOutput::println("Player: Loading Mp3");
    try {
        in = platform::AudioSystem::getAudioInputStream(std::move(stream));
        // The mark must be set before a decoder reads from the source, because rewind() returns to
        // this point.
        in->mark(MARK_LIMIT);
        const platform::AudioFormat& source = in->getFormat();
        decodedFormat = platform::AudioFormat::pcm16(source.sampleRate, source.channels);
        din = platform::AudioSystem::getAudioInputStream(*decodedFormat, in);
    } catch (const std::exception& e) {
        // The player is still built after a failed load; if decodedFormat was never set,
        // startPass() reports that at the first start.
        DebugOutput::println("MP3 load exception: " + base::traceLine(e));
    }
    state = UNREALIZED;
}

PlayerImplMP3::~PlayerImplMP3() = default;

void PlayerImplMP3::deallocate() {
    DebugOutput::printLine("Player::deallocate()");
    DebugOutput::println("Player::public void deallocate()");
    state = REALIZED;
}

void PlayerImplMP3::close() {
    DebugOutput::printLine("Player::close()");
    DebugOutput::println("Player::close()");
    stop();
    state = CLOSED;
}

void PlayerImplMP3::setLoopCount(int32_t count) {
    {
        // play() reads and lowers the count on its own thread.
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        loopCount = count;
    }
    DebugOutput::println("Player::public void setLoopCount(int loops)");
}

void PlayerImplMP3::emuStopAllSounds() {
    if (auto player = currentPlayerImpl.load()) player->stop();
}

void PlayerImplMP3::rewind() {
    // With m_lock held.
    if (!in || !decodedFormat) throw base::NullPointerException();
    // The decoder has already consumed part of the source, so going back means resetting the
    // source and building a new decoder over it.
    in->reset();
    din = platform::AudioSystem::getAudioInputStream(*decodedFormat, in);
}

// Level 50 gives factor 0.5, set directly on a linear control or as about -6 dB on a gain control;
// level 100 gives 1.0, or 0 dB. The floor of 0.0001 keeps log10 away from zero.
void PlayerImplMP3::applyVolume(platform::AudioLine& target) {
    const int32_t level = volumeControl->getLevel();
    // A level at or below 0 is silence: -80 dB on a gain control.
    const double factor = level <= 0 ? 0.0001 : level / 100.0;
    if (target.hasControl(platform::AudioLine::Control::LinearVolume)) {
        target.setVolume(level <= 0 ? 0.0f : static_cast<float>(factor));
    } else if (target.hasControl(platform::AudioLine::Control::MasterGain)) {
        target.setMasterGain(static_cast<float>(20.0 * std::log10(factor)));
    }
}

// Each pass gets its own token, line and buffer, so a thread that is still finishing an earlier
// pass never writes into the new one's. The token is published only after the line has started; on
// failure it is cleared and the line closed.
std::optional<PlayerImplMP3::Pass> PlayerImplMP3::startPass() {
    // Ends the pass that is running and rewinds; this re-enters m_lock, which is why the mutex is
    // recursive.
    if (mp3Thread.load()) stop();
    std::optional<Pass> pass;
    std::shared_ptr<platform::AudioLine> opened;
    try {
        data = std::make_shared<std::vector<int8_t>>(CHUNK_BYTES);
        if (!decodedFormat) throw base::NullPointerException();
        opened = DefaultAudioOutput::get()->openLine(*decodedFormat);
        line = opened;
        applyVolume(*opened);
        opened->start();
        DebugOutput::println("*** MP3 START");
        auto token = std::make_shared<base::ThreadToken>();
        mp3Thread = token;
        pass = Pass{token, opened, data};
    } catch (const std::exception& e) {
        if (opened) opened->close();
        mp3Thread.store(nullptr);
        DebugOutput::println("MP3 Start Exception: " + base::traceLine(e));
    }
    state = STARTED;
    currentPlayerImpl = shared_from_this();
    return pass;
}

void PlayerImplMP3::start() {
    DebugOutput::println("Player::public void start()");
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (auto pass = startPass()) {
        // The lambda owns the player, so it outlives its last outside user until play() returns.
        base::ThreadEntry::startDetached(
            "MP3 playback thread", [self = shared_from_this(), pass = *pass] { self->play(pass); });
    }
}

void PlayerImplMP3::stop() {
    DebugOutput::println("Player::stop()");
    DebugOutput::printLine("Player::stop()");
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // A token means a pass may have moved the source. Without one the source needs no rewind, and
    // only the state is settled.
    if (mp3Thread.load()) {
        mp3Thread.store(nullptr);
        try {
            DebugOutput::println("Stop: ready for next play");
            rewind();
        } catch (const base::Exception& e) {
            DebugOutput::println("Stop:" + base::traceLine(e));
        }
    }
    state = PREFETCHED;
    currentPlayerImpl.store(nullptr);
}

void PlayerImplMP3::run() {
    Pass pass;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // The three are copied under the lock so that they belong to the same pass.
        pass = Pass{mp3Thread.load(), line, data};
    }
    if (pass.token && pass.line && pass.buffer) play(pass);
}

namespace {

// The line of the pass before, still playing its last buffered audio while
// the next pass fills its own line; released once the device has taken it.
class PlayingOut {
  public:
    void hold(std::shared_ptr<platform::AudioLine> line, int64_t frames) {
        // Only one line is kept, so an earlier one is played out and closed before it is replaced.
        releaseWhenPlayed(true);
        m_line = std::move(line);
        m_frames = frames;
    }
    // wait false: only when it has played out already.
    void releaseWhenPlayed(bool wait) {
        // With 1000 frames written and the device at 900 the line is kept; at 1000 it is drained
        // and closed, and the drain has little left to wait for.
        if (!m_line || (!wait && m_line->getFramePosition() < m_frames)) return;
        m_line->drain();
        m_line->stop();
        m_line->close();
        m_line = nullptr;
    }
    void close() {
        if (m_line) m_line->close();
        m_line = nullptr;
    }

  private:
    std::shared_ptr<platform::AudioLine> m_line;
    int64_t m_frames = 0;
};

}  // namespace

void PlayerImplMP3::play(Pass pass) {
    PlayingOut previous;
    try {
        const int32_t frameBytes = decodedFormat->frameSize();
        for (;;) {
            // A newer start() replaces the token, which ends this thread as a stop would.
            auto stillMine = [&] { return mp3Thread.load() == pass.token; };
            int32_t pending = 0;  // bytes of an incomplete frame kept for the next chunk
            int64_t framesWritten = 0;
            for (;;) {
                int32_t n;
                {
                    std::lock_guard<std::recursive_mutex> guard(m_lock);
                    // The token is checked under the same lock as the read: after stop() has
                    // rewound the source, an old thread cannot take a chunk from it.
                    if (!stillMine()) break;
                    n = din ? din->read(pass.buffer->data() + pending, CHUNK_BYTES - pending) : -1;
                }
                if (n < 0) break;
                const int32_t total = pending + n;
                // Only whole frames go to the line. With 4-byte frames, 2 bytes pending and 1001
                // read, total is 1003: 1000 bytes are written as 250 frames, and the last 3 move
                // to the front, where the next read appends to them.
                const int32_t whole = total - total % frameBytes;
                // Written without m_lock, so stop() does not have to wait for the line to accept
                // the chunk.
                if (whole > 0) pass.line->write(pass.buffer->data(), whole);
                framesWritten += whole / frameBytes;
                pending = total - whole;
                if (pending > 0)
                    std::memmove(pass.buffer->data(), pass.buffer->data() + whole,
                                 static_cast<size_t>(pending));
                previous.releaseWhenPlayed(false);
                if (!stillMine()) break;
            }

            std::unique_lock<std::recursive_mutex> lock(m_lock);
            bool loopAgain = false;
            // A negative count loops without end. A count of 3 falls to 2 and then 1, giving three
            // passes in all; 0 and 1 both give a single pass.
            if (loopCount < 0) {
                loopAgain = true;
            } else if (loopCount > 1) {
                --loopCount;
                loopAgain = true;
            }
            if (!loopAgain || !stillMine()) break;
            DebugOutput::println("loop: " + std::to_string(loopCount) + " " +
                                 (in->markSupported() ? "true" : "false"));
            rewind();
            // The next pass as a start() would begin it, on this same thread.
            DebugOutput::println("Player::public void start()");
            std::optional<Pass> next = startPass();
            // Released before hold(), which may drain an older line and would otherwise block
            // start() and stop() meanwhile.
            lock.unlock();
            previous.hold(pass.line, framesWritten);
            // The new line could not be opened; the last pass is still heard to its end before the
            // thread finishes.
            if (!next) {
                previous.releaseWhenPlayed(true);
                return;
            }
            // From here the thread answers to the new token; stillMine would fail against the old
            // one.
            pass = *next;
        }

        // The older line is finished first, then this pass's own; the lock is taken only after
        // both drains.
        previous.releaseWhenPlayed(true);
        pass.line->drain();
        pass.line->stop();
        pass.line->close();
        DebugOutput::println("ready for next play");
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // Only a pass that ended by itself rewinds and settles the state: after
        // stop() or close() the caller has already done so (a closed player
        // stays closed), and a player started again is reading the source.
        auto current = mp3Thread.load();
        if (current == pass.token) {
            rewind();
            mp3Thread.compare_exchange_strong(current, nullptr);
            state = PREFETCHED;
        }
    } catch (const std::exception& e) {
        DebugOutput::printLine("MP3 runtime exception: " + base::traceLine(e));
        // Cuts off the older line without draining it.
        previous.close();
        pass.line->drain();
        pass.line->close();
    }
}

}  // namespace media
