#pragma once

#include <cstdint>
#include <string>

#include "emulator/profile/io/StreamConnection.h"

namespace io {

// A stream connection whose content has a type, an encoding and a length.
class ContentConnection : public StreamConnection {
  public:
    // Null when not known.
    virtual const std::u16string* getType() = 0;
    virtual const std::u16string* getEncoding() = 0;
    // -1 when not known.
    virtual int64_t getLength() = 0;
};

}  // namespace io
