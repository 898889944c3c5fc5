/*
 * Moves whole files between disk and memory in binary mode, so no newline translation alters the
 * bytes.
 */
#include "tools/archive-compiler/FileBytes.h"

#include <fstream>
#include <iterator>

#include "tools/archive-compiler/DataError.h"

namespace archive_compiler {

std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot open");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // One test covers both steps: a stream that failed to open stays failed through the write.
    if (!out) throw DataError(path + ": cannot write");
}

}  // namespace archive_compiler
