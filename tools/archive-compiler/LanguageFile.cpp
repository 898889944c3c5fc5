/*
 * Builds the binary language file from a text source and verifies such a file after it is built.
 * compile first collects the texts by id in whatever order the source lists them, then writes
 * code, name, an offset table and the texts in id order. check walks the same layout from front to
 * back and returns the decoded texts.
 */
#include "tools/archive-compiler/LanguageFile.h"

#include <optional>

#include "tools/archive-compiler/ByteReader.h"
#include "tools/archive-compiler/ByteWriter.h"
#include "tools/archive-compiler/DataError.h"
#include "tools/archive-compiler/SourceFile.h"

namespace archive_compiler {

std::vector<uint8_t> LanguageFile::compile(const std::string& sourcePath) {
    const SourceFile source(sourcePath);
    std::string code;
    std::string name;
    // The optional tells an id not yet seen from one already filled, which serves both the
    // duplicate test and the search for gaps.
    std::vector<std::optional<std::string>> texts(kTextCount);
    for (const SourceFile::Line& line : source.lines()) {
        if (line.words[0] == "code" || line.words[0] == "name") {
            if (line.words.size() != 2) source.fail(line, line.words[0] + " takes one word");
            (line.words[0] == "code" ? code : name) = line.words[1];
            continue;
        }
        if (line.words.size() < 3) source.fail(line, "expected <id> <NAME> <text>");
        const long long id = source.number(line, line.words[0]);
        if (id < 0 || id >= kTextCount) source.fail(line, "text id out of range");
        if (texts[id]) source.fail(line, "text id " + line.words[0] + " given twice");
        // The text starts at the third word; keep its inner spacing as written.
        size_t at = line.text.find(line.words[1], line.words[0].size());
        // Moves past the name and the blanks after it: in "7 QUIT Leave  now" the text begins at
        // index 7 and keeps both inner spaces.
        at = line.text.find_first_not_of(" \t", at + line.words[1].size());
        texts[id] = line.text.substr(at);
    }
    if (code.size() != 5)
        throw DataError(sourcePath + ": the language code must have 5 characters");
    if (name.empty()) throw DataError(sourcePath + ": no language name");
    for (int id = 0; id < kTextCount; ++id) {
        if (!texts[id])
            throw DataError(sourcePath + ": text id " + std::to_string(id) + " missing");
    }

    ByteWriter header;
    header.text(code);
    header.text(name);
    ByteWriter body;
    // Offsets count from the start of the file, so the table's own size is included. With en-EN (7
    // bytes with its length), English (9) and 175 offsets of 4 bytes, the first text lies at 716.
    const size_t headerSize = header.size() + 4 * kTextCount;
    for (int id = 0; id < kTextCount; ++id) {
        // The offset is taken before the text is appended, while body.size() is still the total of
        // the earlier texts.
        header.s32(static_cast<int64_t>(headerSize + body.size()));
        body.text(*texts[id]);
    }
    header.bytes(body.data());
    return header.data();
}

std::vector<std::u16string> LanguageFile::check(const std::vector<uint8_t>& file) {
    ByteReader in(file, "l0");
    if (in.u16() != 5) in.fail("language code is not 5 bytes");
    // The length was only peeked at; going back lets text() read the code together with its
    // length.
    in.seek(0);
    in.text();
    const std::u16string name = in.text();
    if (name.empty()) in.fail("empty language name");
    std::vector<int32_t> offsets(kTextCount);
    for (int32_t& offset : offsets) offset = in.s32();
    std::vector<std::u16string> texts;
    for (int id = 0; id < kTextCount; ++id) {
        // Texts must lie back to back in id order, so a gap, an overlap or a swapped pair shows up
        // here. For id 0 the expected place is the end of the offset table.
        if (offsets[id] != static_cast<int32_t>(in.position())) {
            in.fail("text " + std::to_string(id) + " offset " + std::to_string(offsets[id]) +
                    " is not where the previous text ends");
        }
        texts.push_back(in.text());
        if (texts.back().empty()) in.fail("text " + std::to_string(id) + " is empty");
    }
    if (in.remaining() != 0) in.fail("bytes after the last text");
    return texts;
}

}  // namespace archive_compiler
