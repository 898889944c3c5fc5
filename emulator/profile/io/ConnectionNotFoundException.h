#pragma once

#include "base/Errors.h"

namespace io {

// The profile's failure for an unknown connection kind; the connector never
// raises it, it answers every name with no connection.
ZAVROSK_EXCEPTION(ConnectionNotFoundException, base::IOException);

}  // namespace io
