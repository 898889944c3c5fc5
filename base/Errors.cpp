/*
 * Turns exceptions into single trace lines for the error stream.
 */
#include "base/Errors.h"

#include "base/ConsoleOutput.h"

namespace base {

std::string traceLine(const std::exception& e) {
    // what() holds only the message, so the kind's name has to come from our own type.
    if (const auto* ours = dynamic_cast<const Exception*>(&e)) {
        if (ours->getMessage().empty()) return ours->name();
        return std::string(ours->name()) + ": " + ours->getMessage();
    }
    return std::string("RuntimeException: ") + e.what();
}

void printTrace(const std::exception& e) {
    ConsoleOutput::err().writeLine(traceLine(e));
}

void printCurrentTrace() {
    try {
        // Rethrows the exception being handled to recover its type; with none, the process would
        // terminate.
        throw;
    } catch (const std::exception& e) {
        printTrace(e);
    } catch (...) {
        ConsoleOutput::err().writeLine("unknown failure");
    }
}

}  // namespace base
