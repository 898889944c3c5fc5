#pragma once

namespace extensions::siemens {

// Declared for applications that name it; the manager never makes one.
class Player {
  public:
    virtual ~Player() = default;
};

}  // namespace extensions::siemens
