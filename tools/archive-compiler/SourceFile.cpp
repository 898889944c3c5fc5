/*
 * Reads a text source into numbered lines of words and offers helpers that interpret those words.
 * The constructor loads the whole file at once; callers then walk the lines and pass each one back
 * to the helpers, so that a bad number, a malformed pair or a missing key is reported with its
 * place in the file.
 */
#include "tools/archive-compiler/SourceFile.h"

#include <fstream>
#include <sstream>

#include "tools/archive-compiler/DataError.h"

namespace archive_compiler {

namespace {

// Counting the carriage return as a blank lets files with CRLF line ends read like those with LF.
std::string stripBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

SourceFile::SourceFile(const std::string& path) : m_path(path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot open");
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so that errors give the line number
        // an editor shows.
        ++number;
        Line line;
        line.number = number;
        line.text = stripBlanks(raw);
        if (line.text.empty() || line.text[0] == '#') continue;
        std::istringstream words(line.text);
        for (std::string w; words >> w;) line.words.push_back(w);
        m_lines.push_back(std::move(line));
    }
}

void SourceFile::fail(const Line& line, const std::string& message) const {
    throw DataError(m_path + ":" + std::to_string(line.number) + ": " + message);
}

long long SourceFile::number(const Line& line, const std::string& word) const {
    try {
        size_t used = 0;
        // Base 0 takes the base from the prefix: 0x10 gives 16 and 010 gives 8. used must reach
        // the end of the word, so 12px is refused.
        const long long v = std::stoll(word, &used, 0);
        // Text without digits and values out of range make stoll throw; those cases and trailing
        // characters all end in the fail call below.
        if (used == word.size()) return v;
    } catch (const std::exception&) {
    }
    fail(line, "'" + word + "' is not a number");
}

std::map<std::string, std::string> SourceFile::keyValues(const Line& line, size_t skip) const {
    std::map<std::string, std::string> values;
    for (size_t i = skip; i < line.words.size(); ++i) {
        const std::string& w = line.words[i];
        // The first equals sign splits the word, so a=b=c gives key a with value b=c. An empty
        // value is kept, an empty key is not.
        const auto eq = w.find('=');
        if (eq == std::string::npos || eq == 0) fail(line, "expected key=value, got '" + w + "'");
        if (!values.emplace(w.substr(0, eq), w.substr(eq + 1)).second) {
            fail(line, "key '" + w.substr(0, eq) + "' given twice");
        }
    }
    return values;
}

long long SourceFile::value(const Line& line, const std::map<std::string, std::string>& values,
                            const std::string& key, long long fallback) const {
    const auto it = values.find(key);
    // The fallback covers an absent key only; a value that is present but malformed still fails.
    return it == values.end() ? fallback : number(line, it->second);
}

long long SourceFile::required(const Line& line, const std::map<std::string, std::string>& values,
                               const std::string& key) const {
    if (!values.count(key)) fail(line, "missing " + key + "=");
    return number(line, values.at(key));
}

}  // namespace archive_compiler
