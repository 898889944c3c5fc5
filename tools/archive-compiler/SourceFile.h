#pragma once

#include <map>
#include <string>
#include <vector>

namespace archive_compiler {

// A readable source in assets/: lines of whitespace-separated words. Blank
// lines and lines starting with '#' are comments. Errors name file and line.
class SourceFile {
  public:
    struct Line {
        int number = 0;
        std::string text;                // the line without leading/trailing blanks
        std::vector<std::string> words;  // text split at blanks
    };

    explicit SourceFile(const std::string& path);

    const std::vector<Line>& lines() const { return m_lines; }
    const std::string& path() const { return m_path; }

    [[noreturn]] void fail(const Line& line, const std::string& message) const;
    // A decimal (or 0x hexadecimal) integer word.
    long long number(const Line& line, const std::string& word) const;
    // Words of the form key=value after the first `skip` words.
    std::map<std::string, std::string> keyValues(const Line& line, size_t skip) const;
    // The value of key, or fallback when the line does not name it.
    long long value(const Line& line, const std::map<std::string, std::string>& values,
                    const std::string& key, long long fallback) const;
    long long required(const Line& line, const std::map<std::string, std::string>& values,
                       const std::string& key) const;

  private:
    std::string m_path;
    std::vector<Line> m_lines;
};

}  // namespace archive_compiler
