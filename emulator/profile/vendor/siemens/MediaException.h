#pragma once

#include "base/Errors.h"

namespace vendor::siemens {

// Siemens' media failure; nothing here raises it.
ZAVROSK_EXCEPTION(MediaException, base::Exception);

}  // namespace vendor::siemens
