#include "base/Clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "base/AtomicFile.h"

namespace base {

int64_t currentTimeMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Zero and negative waits return at once.
void sleepMillis(int64_t millis) {
    if (millis > 0) std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

void yieldThread() {
    std::this_thread::yield();
}

void exitProcess(int code) {
    // A save under way on another thread would leave its temporary file.
    abandonReplacements();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace base
