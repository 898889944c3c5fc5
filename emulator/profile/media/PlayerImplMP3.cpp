/*
 * Decodes a compressed source to 16-bit PCM and feeds it in chunks to an output line on a detached
 * thread. start() opens a line, publishes a new token in mp3Thread and launches runPass() with it;
 * stop() clears the token and rewinds the source. A pass goes on only while mp3Thread still holds
 * its own token, so clearing or replacing the token ends it. A finishing pass that has to loop
 * rewinds and calls start() for its successor. The threads share the source, decoder and loop
 * count under m_lock.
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

using host::DebugOutput;

PlayerImplMP3::PlayerImplMP3(std::shared_ptr<base::InputStream> stream, std::u16string_view) {
    DebugOutput::println("Player: Loading Mp3");
    try {
        in = platform::AudioSystem::getAudioInputStream(std::move(stream));
        // Marked before the decoder has read anything, because rewind() comes back to this point
        // with reset().
        in->mark(MARK_LIMIT);
        const platform::AudioFormat& source = in->getFormat();
        decodedFormat = platform::AudioFormat::pcm16(source.sampleRate, source.channels);
        din = platform::AudioSystem::getAudioInputStream(*decodedFormat, in);
    } catch (const std::exception& e) {
        // A failed load does not fail construction. Without decodedFormat, start() throws and
        // logs; with a format but no din, a pass sees the end of the data at once.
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
    // Set after stop(), which leaves the state at PREFETCHED.
    state = CLOSED;
}

void PlayerImplMP3::setLoopCount(int32_t count) {
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        loopCount = count;
    }
    DebugOutput::println("Player::public void setLoopCount(int loops)");
}

void PlayerImplMP3::emuStopAllSounds() {
    // The loaded copy keeps the player alive while stop() clears currentPlayerImpl.
    if (auto player = currentPlayerImpl.load()) player->stop();
}

void PlayerImplMP3::rewind() {
    // With m_lock held.
    if (!in || !decodedFormat) throw base::NullPointerException();
    in->reset();
    // The decoder is rebuilt as well, since the old one was working from the position before the
    // reset.
    din = platform::AudioSystem::getAudioInputStream(*decodedFormat, in);
}

void PlayerImplMP3::applyVolume(platform::AudioLine& target) {
    const int32_t level = volumeControl->getLevel();
    // A level at or below 0 is silence: -80 dB on a gain control.
    const double factor = level <= 0 ? 0.0001 : level / 100.0;
    if (target.hasControl(platform::AudioLine::Control::LinearVolume)) {
        target.setVolume(level <= 0 ? 0.0f : static_cast<float>(factor));
    } else if (target.hasControl(platform::AudioLine::Control::MasterGain)) {
        // Converts the linear factor to decibels: level 100 gives 0 dB, 50 about -6 dB and 200
        // about +6 dB, as levels are not clamped.
        target.setMasterGain(static_cast<float>(20.0 * std::log10(factor)));
    }
}

void PlayerImplMP3::start() {
    DebugOutput::println("Player::public void start()");
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Ends the running pass and rewinds, so the new pass begins at the mark. The lock is recursive
    // because stop() takes it again.
    if (mp3Thread.load()) stop();
    std::shared_ptr<platform::AudioLine> opened;
    try {
        // Each pass gets its own buffer, since an earlier pass may still be writing from the
        // previous one.
        data = std::make_shared<std::vector<int8_t>>(CHUNK_BYTES);
        if (!decodedFormat) throw base::NullPointerException();
        opened = DefaultAudioOutput::get()->openLine(*decodedFormat);
        line = opened;
        applyVolume(*opened);
        opened->start();
        DebugOutput::println("*** MP3 START");
        auto token = std::make_shared<base::ThreadToken>();
        // Published before the thread starts; otherwise the pass could find a foreign token and
        // quit at once.
        mp3Thread = token;
        base::ThreadEntry::startDetached([self = shared_from_this(), token, opened, buffer = data] {
            self->runPass(token, opened, buffer);
        });
    } catch (const std::exception& e) {
        if (opened) opened->close();
        mp3Thread.store(nullptr);
        DebugOutput::println("MP3 Start Exception: " + base::traceLine(e));
    }
    state = STARTED;
    currentPlayerImpl = shared_from_this();
}

void PlayerImplMP3::stop() {
    DebugOutput::println("Player::stop()");
    DebugOutput::printLine("Player::stop()");
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (mp3Thread.load()) {
        // Cleared before the rewind. With m_lock held no read is under way, and the old pass tests
        // the token before its next one.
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
    std::shared_ptr<platform::AudioLine> passLine;
    std::shared_ptr<std::vector<int8_t>> buffer;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        passLine = line;
        buffer = data;
    }
    if (auto token = mp3Thread.load(); token && passLine && buffer)
        runPass(token, passLine, buffer);
}

void PlayerImplMP3::runPass(const std::shared_ptr<base::ThreadToken>& self,
                            const std::shared_ptr<platform::AudioLine>& passLine,
                            const std::shared_ptr<std::vector<int8_t>>& buffer) {
    // A newer start() replaces the token, which ends this thread as a stop would.
    auto stillMine = [&] { return mp3Thread.load() == self; };
    try {
        const int32_t frameBytes = decodedFormat->frameSize();
        int32_t pending = 0;  // bytes of an incomplete frame kept for the next chunk
        for (;;) {
            int32_t n;
            {
                // Token test and read share one lock, so a stopped pass cannot consume bytes from
                // a source that has just been rewound. The write below is outside it, so a full
                // line does not hold up stop().
                std::lock_guard<std::recursive_mutex> guard(m_lock);
                if (!stillMine()) break;
                n = din ? din->read(buffer->data() + pending, CHUNK_BYTES - pending) : -1;
            }
            if (n < 0) break;
            const int32_t total = pending + n;
            const int32_t whole = total - total % frameBytes;
            // Only whole frames are written. With 4-byte frames, 2 pending bytes and 4001 new ones
            // make 4003: 4000 are written and 3 move to the front of the buffer. An incomplete
            // frame at the end of the data is dropped.
            if (whole > 0) passLine->write(buffer->data(), whole);
            pending = total - whole;
            if (pending > 0)
                std::memmove(buffer->data(), buffer->data() + whole, static_cast<size_t>(pending));
            if (!stillMine()) break;
        }

        bool loopAgain = false;
        {
            std::unique_lock<std::recursive_mutex> lock(m_lock);
            // A negative count loops without end. A count of 3 gives three passes, going 3, 2, 1;
            // both 1 and 0 play once.
            if (loopCount < 0) {
                loopAgain = true;
            } else if (loopCount > 1) {
                --loopCount;
                loopAgain = true;
            }
            if (loopAgain && stillMine()) {
                DebugOutput::println("loop: " + std::to_string(loopCount) + " " +
                                     (in->markSupported() ? "true" : "false"));
                rewind();
                start();
                // Released before draining, so that stop() and the reads of the next pass need not
                // wait for this line to play out.
                lock.unlock();
                // The next pass has its own line; this one is released once played out.
                passLine->drain();
                passLine->stop();
                passLine->close();
                return;
            }
        }

        passLine->drain();
        passLine->stop();
        passLine->close();
        DebugOutput::println("ready for next play");
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // Only a pass that ended by itself rewinds and settles the state: after
        // stop() or close() the caller has already done so (a closed player
        // stays closed), and a player started again is reading the source.
        auto current = mp3Thread.load();
        if (current == self) {
            rewind();
            mp3Thread.compare_exchange_strong(current, nullptr);
            state = PREFETCHED;
        }
    } catch (const std::exception& e) {
        DebugOutput::printLine("MP3 runtime exception: " + base::traceLine(e));
        passLine->drain();
        passLine->close();
    }
}

}  // namespace media
