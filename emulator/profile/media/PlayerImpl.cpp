/*
 * Plays a MIDI file held in memory by wiring a sequencer to a synthesizer. The constructor reads
 * the stream once; start() parses those bytes again and opens new devices, so a player can be
 * started repeatedly. The devices are released by stopSound() on the application's side and by
 * endOfTrack() on the sequencer's, both under m_lock. While it plays, currentPlayerImpl owns the
 * player, which lets emuStopAllSounds() reach it.
 */
#include "emulator/profile/media/PlayerImpl.h"

#include "base/Errors.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/profile/media/DefaultAudioOutput.h"
#include "platform/midi/MetaEventListener.h"
#include "platform/midi/MidiSystem.h"

namespace media {

using core::DebugOutput;

namespace {

// Registered with the sequencer; holds its player without keeping it alive.
class EndOfTrackListener final : public platform::MetaEventListener {
  public:
    explicit EndOfTrackListener(std::weak_ptr<PlayerImpl> player) : m_player(std::move(player)) {}
    // Locking the weak pointer keeps the player alive for the length of the call; once the player
    // is gone the event is dropped.
    void meta(int type) override {
        if (type != END_OF_TRACK) return;
        if (auto player = m_player.lock()) player->endOfTrack();
    }

  private:
    std::weak_ptr<PlayerImpl> m_player;
};

}  // namespace

PlayerImpl::PlayerImpl(const std::shared_ptr<base::InputStream>& stream, std::u16string_view) {
    mLoopCount = 1;
    try {
        // Thrown only to reach the catch below: without a stream the player is still built, with
        // no data.
        if (!stream) throw base::NullPointerException();
        const int32_t available = stream->available();
        m_data.resize(static_cast<size_t>(std::max(available, 0)));
        size_t done = 0;
        // One read may return less than asked, so reading goes on until the announced size is
        // reached or the stream ends; the vector is then cut to what arrived.
        while (done < m_data.size()) {
            int32_t n = stream->read(reinterpret_cast<int8_t*>(m_data.data()) + done,
                                     static_cast<int32_t>(m_data.size() - done));
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        m_data.resize(done);
    } catch (const base::Exception&) {
        // As read so far.
    }
    state = UNREALIZED;
}

PlayerImpl::~PlayerImpl() = default;

void PlayerImpl::deallocate() {
    DebugOutput::println("Player::public void deallocate()");
    state = REALIZED;
}

void PlayerImpl::start() {
    startSound();
    state = STARTED;
    currentPlayerImpl = shared_from_this();
}

void PlayerImpl::stop() {
    DebugOutput::println("Player::stop()");
    stopSound();
    state = PREFETCHED;
    currentPlayerImpl.store(nullptr);
}

void PlayerImpl::close() {
    DebugOutput::println("Player::close()");
    // stop() sets PREFETCHED, so CLOSED has to be written after it.
    stop();
    state = CLOSED;
}

void PlayerImpl::setLoopCount(int32_t count) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    mLoopCount = count;
    // Without a live sequencer the count is only remembered; startSound() passes it on.
    if (!m_sequencer) return;
    try {
        m_sequencer->setLoopCount(count);
    } catch (const base::Exception& e) {
        base::printTrace(e);
    }
}

void PlayerImpl::emuStopAllSounds() {
    if (auto player = currentPlayerImpl.load()) player->stop();
}

// Failures are printed and not passed on. The audio output is fetched only for its exception: with
// none installed, the start ends before a synthesizer is opened.
void PlayerImpl::startSound() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    try {
        m_sequence = platform::MidiSystem::getSequence(m_data);
        m_sequencer = platform::MidiSystem::getSequencer();
        if (!m_sequencer) {
            DebugOutput::printLine("SimpleMidiPlayer.main(): can't get a Sequencer");
            return;
        }
        m_sequencer->addMetaEventListener(std::make_shared<EndOfTrackListener>(weak_from_this()));
        m_sequencer->open();
        m_sequencer->setLoopCount(mLoopCount);
        m_sequencer->setSequence(*m_sequence);
        // The sequencer does not synthesise itself: play it into the synthesizer.
        DefaultAudioOutput::get();
        m_synthesizer = platform::MidiSystem::getSynthesizer();
        m_synthesizer->open();
        m_sequencer->connect(*m_synthesizer);
        DebugOutput::printLine("Player::public void setLoopCount(int loops)");
        m_sequencer->start();
    } catch (const base::Exception& e) {
        base::printTrace(e);
    }
}

void PlayerImpl::stopSound() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    try {
        // Jumps to the catch, so stopping a player that is not playing does nothing here.
        if (!m_sequencer) throw base::NullPointerException();
        m_sequencer->stop();
        m_sequencer->close();
    } catch (const base::Exception&) {
        // Nothing to stop.
    }
    m_sequencer = nullptr;
}

void PlayerImpl::endOfTrack() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_sequencer) {
        m_sequencer->close();
        m_sequencer = nullptr;
    }
    if (m_synthesizer) {
        m_synthesizer->close();
        m_synthesizer = nullptr;
    }
}

}  // namespace media
