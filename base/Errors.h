#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace base {

// Root of every failure the program raises. Each kind carries the name the
// handset API gives it, so traces read "IOException: message". It is a
// standard exception, so one handler catches ours and the library's alike.
class Exception : public std::exception {
  public:
    Exception() = default;
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    ~Exception() override = default;

    const std::string& getMessage() const { return m_message; }
    virtual const char* name() const { return "Exception"; }
    const char* what() const noexcept override { return m_message.c_str(); }

  private:
    std::string m_message;
};

// Declares a failure kind that reports itself under its own name. Name and
// Base are a class name and a base class, which take no parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ZAVROSK_EXCEPTION(Name, Base)                       \
    class Name : public Base {                              \
        using Parent = Base;                                \
                                                            \
      public:                                               \
        using Parent::Parent;                               \
        const char* name() const override { return #Name; } \
    }
// NOLINTEND(bugprone-macro-parentheses)

ZAVROSK_EXCEPTION(RuntimeException, Exception);
ZAVROSK_EXCEPTION(IOException, Exception);
ZAVROSK_EXCEPTION(EOFException, IOException);
ZAVROSK_EXCEPTION(UTFDataFormatException, IOException);
ZAVROSK_EXCEPTION(InterruptedException, Exception);
ZAVROSK_EXCEPTION(ClassNotFoundException, Exception);
ZAVROSK_EXCEPTION(IllegalArgumentException, RuntimeException);
ZAVROSK_EXCEPTION(NumberFormatException, IllegalArgumentException);
ZAVROSK_EXCEPTION(IllegalStateException, RuntimeException);
ZAVROSK_EXCEPTION(NullPointerException, RuntimeException);
ZAVROSK_EXCEPTION(ArithmeticException, RuntimeException);
ZAVROSK_EXCEPTION(SecurityException, RuntimeException);
ZAVROSK_EXCEPTION(ClassCastException, RuntimeException);
ZAVROSK_EXCEPTION(UnsupportedOperationException, RuntimeException);
ZAVROSK_EXCEPTION(IndexOutOfBoundsException, RuntimeException);
ZAVROSK_EXCEPTION(ArrayIndexOutOfBoundsException, IndexOutOfBoundsException);
ZAVROSK_EXCEPTION(StringIndexOutOfBoundsException, IndexOutOfBoundsException);
ZAVROSK_EXCEPTION(NegativeArraySizeException, RuntimeException);
ZAVROSK_EXCEPTION(OutOfMemoryError, Exception);

// Thrown to end the calling thread from deep inside a call. It does not derive
// from Exception, so no ordinary handler swallows it; only a thread's outermost
// frame catches it.
class ThreadExit {};

// "Name: message" ("Name" alone without a message); a standard library
// failure that escaped into our code reads "RuntimeException: what".
std::string traceLine(const std::exception& e);
// That line on the error stream.
void printTrace(const std::exception& e);
// The trace of the failure being handled; call inside a catch block.
void printCurrentTrace();

}  // namespace base
