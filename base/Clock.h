#pragma once

#include <cstdint>

namespace base {

// Milliseconds of the wall clock, as System.currentTimeMillis gives them.
int64_t currentTimeMillis();
void sleepMillis(int64_t millis);
void yieldThread();

// Flushes the standard streams and ends the process at once, without waiting
// for other threads or running static destructors under them.
[[noreturn]] void exitProcess(int code);

}  // namespace base
