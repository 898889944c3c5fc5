#pragma once

namespace vendor::siemens {

// Declared for applications that name it; the manager never makes one.
class Player {
  public:
    virtual ~Player() = default;
};

}  // namespace vendor::siemens
