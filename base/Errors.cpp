/*
 * Turns exceptions into one-line traces on stderr: printCurrentTrace rethrows the active exception
 * to learn its type, and printTrace writes what traceLine formats.
 */
#include "base/Errors.h"

#include <cstdio>

namespace base {

std::string traceLine(const std::exception& e) {
    if (const auto* ours = dynamic_cast<const Exception*>(&e)) {
        if (ours->getMessage().empty()) return ours->name();
        return std::string(ours->name()) + ": " + ours->getMessage();
    }
    return std::string("RuntimeException: ") + e.what();
}

void printTrace(const std::exception& e) {
    std::fprintf(stderr, "%s\n", traceLine(e).c_str());
    std::fflush(stderr);
}

void printCurrentTrace() {
    try {
        // With no exception being handled, a bare throw calls std::terminate.
        throw;
    } catch (const std::exception& e) {
        printTrace(e);
    } catch (...) {
        std::fprintf(stderr, "unknown failure\n");
        std::fflush(stderr);
    }
}

}  // namespace base
