#pragma once

namespace extensions::siemens {

// Declared for applications that implement it; no player ever reports to it.
class PlayerListener {
  public:
    virtual ~PlayerListener() = default;
};

}  // namespace extensions::siemens
