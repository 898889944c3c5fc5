/*
 * Checks that a console line reaches its stream at once and that a failed stream is left alone,
 * using a stdio stream whose write callback lands in a Sink. The output object writes to the FILE,
 * stdio hands the bytes to writeToSink, and the Sink counts the attempts and keeps the bytes. Each
 * test closes the stream itself, while the Sink behind it is still in scope.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/ConsoleOutput.h"

namespace {

// A stream that takes a number of writes and then fails every later one, as
// a pipe does once its reader has gone.
struct Sink {
    explicit Sink(int taken) : writesTaken(taken) {}
    int writesTaken;
    int writesTried = 0;
    std::string received;
};

ssize_t writeToSink(void* cookie, const char* data, size_t size) {
    auto* sink = static_cast<Sink*>(cookie);
    // The count goes up on refused writes too: with writesTaken 2, the third call fails and leaves
    // writesTried at 3.
    if (sink->writesTried++ >= sink->writesTaken) {
        errno = EPIPE;
        return -1;
    }
    sink->received.append(data, size);
    return static_cast<ssize_t>(size);
}

std::FILE* streamTo(Sink& sink) {
    cookie_io_functions_t functions{};
    functions.write = writeToSink;
    return ::fopencookie(&sink, "w", functions);
}

TEST(ConsoleOutput, EachLineGoesOutWholeAtOnce) {
    Sink sink(100);
    std::FILE* stream = streamTo(sink);
    ASSERT_NE(stream, nullptr);
    base::ConsoleOutput output(stream);
    output.writeLine("first line");
    EXPECT_EQ(sink.received, "first line\n");  // not kept in a buffer
    output.writeLine("");
    output.writeLine("third");
    EXPECT_EQ(sink.received, "first line\n\nthird\n");
    // An empty line is still a write of its own, the newline alone.
    EXPECT_EQ(sink.writesTried, 3);
    EXPECT_FALSE(output.failed());
    std::fclose(stream);
}

TEST(ConsoleOutput, AStreamThatFailsIsNotTriedAgain) {
    struct Case {
        int writesTaken;
        const char* received;
    } cases[] = {
        {0, ""},                  // failing from the start
        {2, "line 1\nline 2\n"},  // failing later on
    };
    for (const Case& c : cases) {
        Sink sink(c.writesTaken);
        std::FILE* stream = streamTo(sink);
        ASSERT_NE(stream, nullptr);
        base::ConsoleOutput output(stream);
        for (int line = 1; line <= c.writesTaken + 1; ++line) {
            output.writeLine("line " + std::to_string(line));
        }
        EXPECT_TRUE(output.failed()) << c.writesTaken;
        const int triedWhenItFailed = sink.writesTried;
        for (int line = 0; line < 5; ++line) output.writeLine("more");
        EXPECT_EQ(sink.writesTried, triedWhenItFailed) << c.writesTaken;
        EXPECT_EQ(sink.received, c.received) << c.writesTaken;
        std::fclose(stream);
    }
}

}  // namespace
