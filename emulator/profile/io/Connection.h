#pragma once

namespace io {

// The root of the profile's connection kinds; the connector never makes one.
class Connection {
  public:
    virtual ~Connection() = default;
    virtual void close() = 0;
};

}  // namespace io
