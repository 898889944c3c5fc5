#pragma once

#include <memory>

#include "emulator/profile/io/StreamConnection.h"

namespace io {

// A connection that waits for others to connect.
class StreamConnectionNotifier : public virtual Connection {
  public:
    virtual std::shared_ptr<StreamConnection> acceptAndOpen() = 0;
};

}  // namespace io
