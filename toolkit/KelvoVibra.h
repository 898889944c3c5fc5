#pragma once

#include <cstdint>

namespace toolkit {

// The vibration service; this build has none.
class KelvoVibra {
  public:
    virtual ~KelvoVibra() = default;
    virtual bool getVibraEnabled() = 0;
    virtual void setVibra(bool on) = 0;
    virtual void start(int32_t duration) = 0;
};

}  // namespace toolkit
