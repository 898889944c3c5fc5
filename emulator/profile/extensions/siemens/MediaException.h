#pragma once

#include "base/Errors.h"

namespace extensions::siemens {

// Siemens' media failure; nothing here raises it.
ZAVROSK_EXCEPTION(MediaException, base::Exception);

}  // namespace extensions::siemens
