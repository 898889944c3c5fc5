#pragma once

namespace platform {

// Told of the meta events a sequencer plays; type 47 is the end of the track.
class MetaEventListener {
  public:
    static constexpr int END_OF_TRACK = 47;

    virtual ~MetaEventListener() = default;
    virtual void meta(int type) = 0;
};

}  // namespace platform
