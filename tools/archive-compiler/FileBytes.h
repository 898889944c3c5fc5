#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive_compiler {

// Whole-file reads and writes; failures raise DataError naming the path.
std::vector<uint8_t> readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace archive_compiler
