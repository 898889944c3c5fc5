#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive_compiler {

// The language file "l0": code, name, one offset per text id, the texts.
class LanguageFile {
  public:
    static constexpr int kTextCount = 175;
    static constexpr int kCodeBytes = 7;

    // Source lines: "code en-EN", "name English", then "<id> <NAME> <text>"
    // for every id; the text is the rest of the line, kept as written
    // (the two-character tags \n and \p included).
    static std::vector<uint8_t> compile(const std::string& sourcePath);

    // Reads a compiled file back and checks its layout; returns the texts by id.
    static std::vector<std::u16string> check(const std::vector<uint8_t>& file);
};

}  // namespace archive_compiler
