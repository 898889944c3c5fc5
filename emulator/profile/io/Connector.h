#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Streams.h"

namespace io {

class Connection;

// The connection factory. This host opens no connections: every name gets
// none back, and callers take their error path on it.
class Connector {
  public:
    static constexpr int32_t READ = 1, WRITE = 2, READ_WRITE = 3;

    static std::shared_ptr<Connection> open(const std::u16string& name);
    static std::shared_ptr<Connection> open(const std::u16string& name, int32_t mode);
    static std::shared_ptr<Connection> open(const std::u16string& name, int32_t mode,
                                            bool timeouts);
    static std::shared_ptr<base::InputStream> openInputStream(const std::u16string& name);
    static std::shared_ptr<base::OutputStream> openOutputStream(const std::u16string& name);
    static std::shared_ptr<base::InputStream> openDataInputStream(const std::u16string& name);
    static std::shared_ptr<base::OutputStream> openDataOutputStream(const std::u16string& name);
};

}  // namespace io
