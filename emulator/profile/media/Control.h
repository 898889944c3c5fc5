#pragma once

namespace media {

// A control a player offers; the volume control is the only kind here.
class Control {
  public:
    virtual ~Control() = default;
};

}  // namespace media
