#pragma once

#include <memory>

#include "base/Streams.h"
#include "emulator/profile/io/Connection.h"

namespace io {

// A connection that can be read.
class InputConnection : public virtual Connection {
  public:
    virtual std::shared_ptr<base::InputStream> openInputStream() = 0;
    virtual std::shared_ptr<base::InputStream> openDataInputStream() = 0;
};

}  // namespace io
