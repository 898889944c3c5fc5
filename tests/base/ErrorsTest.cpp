/*
 * Checks that one std::exception handler can report the project's exceptions and the standard
 * library's alike through traceLine, and that a handler for a parent type catches its derived
 * kinds.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/Errors.h"

namespace {

TEST(Errors, OneHandlerCatchesOursAndTheLibrarysWithTheirTraceLines) {
    struct Case {
        void (*raise)();
        const char* line;
        const char* what;
    };
    const Case cases[] = {
        {[] { throw base::EOFException("short file"); }, "EOFException: short file", "short file"},
        {[] { throw base::NullPointerException(); }, "NullPointerException", ""},
        {[] { throw std::out_of_range("vector"); }, "RuntimeException: vector", "vector"},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << "nothing raised for " << c.line;
        } catch (const std::exception& e) {
            // Only a base reference is passed, so the kind must come from the dynamic type. A
            // library exception is labelled RuntimeException, and an empty message drops the colon
            // too.
            EXPECT_EQ(base::traceLine(e), c.line);
            EXPECT_STREQ(e.what(), c.what);
        }
    }
}

TEST(Errors, AKindIsCaughtByItsParents) {
    EXPECT_THROW(throw base::EOFException("x"), base::IOException);
    EXPECT_THROW(throw base::ArrayIndexOutOfBoundsException("x"), base::RuntimeException);
}

}  // namespace
