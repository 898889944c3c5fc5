#pragma once

#include <memory>

#include "base/Streams.h"
#include "emulator/profile/io/Connection.h"

namespace io {

// A connection that can be written.
class OutputConnection : public virtual Connection {
  public:
    virtual std::shared_ptr<base::OutputStream> openOutputStream() = 0;
    virtual std::shared_ptr<base::OutputStream> openDataOutputStream() = 0;
};

}  // namespace io
