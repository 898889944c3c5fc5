#pragma once

#include "emulator/profile/io/InputConnection.h"
#include "emulator/profile/io/OutputConnection.h"

namespace io {

// A connection that can be read and written.
class StreamConnection : public InputConnection, public OutputConnection {};

}  // namespace io
