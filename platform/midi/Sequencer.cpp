/*
 * Keeps the transport state (open, running, loop count, sequence) and hands the actual playing to
 * a SynthEngine. A caller opens the sequencer, sets a sequence, connects an open synthesizer and
 * then starts. Engine calls are made after m_lock is released, so the sequencer's lock and the
 * engine's are never held together.
 */
#include "platform/midi/Sequencer.h"

#include "base/Errors.h"
#include "platform/midi/SynthEngine.h"
#include "platform/midi/Synthesizer.h"

namespace platform {

// Shared separately from the sequencer so that the engine's end callback can refer to it weakly.
struct Sequencer::Listeners {
    std::mutex lock;
    std::vector<std::shared_ptr<MetaEventListener>> list;

    void endOfTrack() {
        // Listeners run on a copy, outside the lock, so one may add another listener without
        // deadlock.
        std::vector<std::shared_ptr<MetaEventListener>> copy;
        {
            std::lock_guard<std::mutex> guard(lock);
            copy = list;
        }
        for (auto& listener : copy) listener->meta(MetaEventListener::END_OF_TRACK);
    }
};

Sequencer::Sequencer() : m_listeners(std::make_shared<Listeners>()) {}

Sequencer::~Sequencer() {
    close();
}

void Sequencer::addMetaEventListener(std::shared_ptr<MetaEventListener> listener) {
    std::lock_guard<std::mutex> guard(m_listeners->lock);
    m_listeners->list.push_back(std::move(listener));
}

void Sequencer::open() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_open = true;
}

void Sequencer::close() {
    std::shared_ptr<SynthEngine> receiver;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_running && m_receiver) receiver = m_receiver;
        m_running = false;
        m_open = false;
    }
    if (receiver) receiver->stopPlayback();
}

bool Sequencer::isOpen() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_open;
}

void Sequencer::setLoopCount(int32_t count) {
    if (count < LOOP_CONTINUOUSLY)
        throw base::IllegalArgumentException("invalid loop count: " + std::to_string(count));
    std::shared_ptr<SynthEngine> receiver;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_loopCount = count;
        // A running tune takes the new count at once; otherwise it waits for the next start.
        if (m_running) receiver = m_receiver;
    }
    if (receiver) receiver->setRepeats(count);
}

void Sequencer::setSequence(const MidiSequence& sequence) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_sequence = sequence;
}

void Sequencer::connect(const Synthesizer& synthesizer) {
    std::lock_guard<std::mutex> guard(m_lock);
    // This is a snapshot: a synthesizer that is still closed gives null, and opening it later does
    // not connect it.
    m_receiver = synthesizer.getReceiver();
}

void Sequencer::start() {
    std::shared_ptr<SynthEngine> receiver;
    std::vector<uint8_t> bytes;
    int32_t plays;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_open) throw base::IllegalStateException("sequencer not open");
        if (!m_sequence) throw base::IllegalStateException("sequence not set");
        m_running = true;
        receiver = m_receiver;
        bytes = m_sequence->bytes();
        // Loop count counts repeats while the engine counts passes: 0 becomes 1, 2 becomes 3, and
        // -1 stays endless.
        plays = m_loopCount < 0 ? -1 : m_loopCount + 1;
    }
    // Without a connected synthesizer the sequence runs silently nowhere.
    if (!receiver) return;
    // The weak reference lets the listeners go with the sequencer; an end of track after that is
    // ignored.
    std::weak_ptr<Listeners> listeners = m_listeners;
    receiver->play(bytes, plays, [listeners] {
        if (auto l = listeners.lock()) l->endOfTrack();
    });
}

void Sequencer::stop() {
    std::shared_ptr<SynthEngine> receiver;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_running) receiver = m_receiver;
        m_running = false;
    }
    if (receiver) receiver->stopPlayback();
}

}  // namespace platform
