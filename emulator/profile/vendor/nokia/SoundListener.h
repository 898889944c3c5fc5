#pragma once

namespace vendor::nokia {

// Declared for applications that implement it; no sound ever reports to it.
class SoundListener {
  public:
    virtual ~SoundListener() = default;
};

}  // namespace vendor::nokia
