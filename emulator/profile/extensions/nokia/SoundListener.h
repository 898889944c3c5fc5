#pragma once

namespace extensions::nokia {

// Declared for applications that implement it; no sound ever reports to it.
class SoundListener {
  public:
    virtual ~SoundListener() = default;
};

}  // namespace extensions::nokia
