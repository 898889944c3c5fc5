#pragma once

#include <stdexcept>
#include <string>

namespace archive_compiler {

// A source file or a compiled file that does not have the expected shape. The
// message names the file and, for sources, the line.
class DataError : public std::runtime_error {
  public:
    explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace archive_compiler
