#pragma once

namespace base {

// The root of classes that are created by name or held without knowing their
// concrete type (application classes above all).
class Object {
  public:
    virtual ~Object() = default;
};

// A task with one run operation.
class Runnable {
  public:
    virtual ~Runnable() = default;
    virtual void run() = 0;
};

}  // namespace base
