#include "base/Errors.h"

#include <cstdio>

namespace base {

void printTrace(const Exception& e) {
    if (e.getMessage().empty()) {
        std::fprintf(stderr, "%s\n", e.name());
    } else {
        std::fprintf(stderr, "%s: %s\n", e.name(), e.getMessage().c_str());
    }
    std::fflush(stderr);
}

void printTrace(const std::exception& e) {
    std::fprintf(stderr, "RuntimeException: %s\n", e.what());
    std::fflush(stderr);
}

void printCurrentTrace() {
    try {
        throw;
    } catch (const Exception& e) {
        printTrace(e);
    } catch (const std::exception& e) {
        printTrace(e);
    } catch (...) {
        std::fprintf(stderr, "unknown failure\n");
        std::fflush(stderr);
    }
}

}  // namespace base
