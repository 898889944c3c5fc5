#pragma once

#include "base/Errors.h"

namespace rms {

// The record-store failure kinds of the handset API. Only the not-found and
// full kinds are raised by the stores themselves; invalid ids of the counter
// slot use InvalidRecordIDException.
ZAVROSK_EXCEPTION(RecordStoreException, base::Exception);
ZAVROSK_EXCEPTION(RecordStoreNotFoundException, RecordStoreException);
ZAVROSK_EXCEPTION(RecordStoreFullException, RecordStoreException);
ZAVROSK_EXCEPTION(RecordStoreNotOpenException, RecordStoreException);
ZAVROSK_EXCEPTION(InvalidRecordIDException, RecordStoreException);

}  // namespace rms
