#pragma once

#include "base/Errors.h"

namespace media {

// The profile's media failure; nothing here raises it.
ZAVROSK_EXCEPTION(MediaException, base::Exception);

}  // namespace media
