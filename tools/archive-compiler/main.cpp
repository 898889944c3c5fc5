// The archive compiler: turns the readable sources in assets/ into the game's
// data files and checks compiled files.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/archive-compiler/ArchiveCheck.h"
#include "tools/archive-compiler/DataError.h"
#include "tools/archive-compiler/FileBytes.h"
#include "tools/archive-compiler/FontStrips.h"
#include "tools/archive-compiler/GlyphTable.h"
#include "tools/archive-compiler/LanguageFile.h"
#include "tools/archive-compiler/LevelFile.h"
#include "tools/archive-compiler/MenuFile.h"
#include "tools/archive-compiler/PngImage.h"
#include "tools/archive-compiler/ResourcePack.h"

using namespace archive_compiler;

namespace {

// Thrown as the message of a DataError, so main prints it after the program's name and exits with
// 1.
constexpr const char* kUsage =
    "usage:\n"
    "  archive-compiler texts <source> <out l0>\n"
    "  archive-compiler menu <source> <out m>\n"
    "  archive-compiler levels <source> <out 117>\n"
    "  archive-compiler glyphs <source> <out table>\n"
    "  archive-compiler icon <out icon.png> [png]\n"
    "  archive-compiler pack <out r0> <index>=<file> ...\n"
    "  archive-compiler check <folder> [--complete] [--contact-sheet <png>]\n"
    "  archive-compiler fonts <font.ttf> <assets folder>\n";

// Picks the mode from the first word and requires its argument count in the same condition, so a
// known mode with the wrong count falls through to the usage error. Failures leave as exceptions;
// only check can return a nonzero result.
int run(const std::vector<std::string>& args) {
    if (args.size() < 2) throw DataError(kUsage);
    const std::string& mode = args[0];
    if (mode == "texts" && args.size() == 3) {
        writeFileBytes(args[2], LanguageFile::compile(args[1]));
    } else if (mode == "menu" && args.size() == 3) {
        writeFileBytes(args[2], MenuFile::compile(args[1]));
    } else if (mode == "levels" && args.size() == 3) {
        writeFileBytes(args[2], LevelFile::compile(args[1]));
    } else if (mode == "glyphs" && args.size() == 3) {
        writeFileBytes(args[2], GlyphTable::readSource(args[1]).compile());
    } else if (mode == "icon" && args.size() <= 3) {
        if (args.size() == 2) {
            std::fprintf(stderr,
                         "icon.png: the window icon picture is missing, a stand-in is stored\n");
            // Index 2 lies in the picture range, so this stores the 1 x 1 PNG.
            writeFileBytes(args[1], ResourcePack::standIn(2));
        } else {
            const std::vector<uint8_t> png = readFileBytes(args[2]);
            // The header is enough to decide, and the input bytes are then stored unchanged rather
            // than encoded again.
            if (!PngImage::isSupported(PngImage::readHeader(png, args[2])))
                throw DataError(args[2] + ": unsupported PNG format");
            writeFileBytes(args[1], png);
        }
    } else if (mode == "pack") {
        std::map<int, std::string> inputs;
        for (size_t i = 2; i < args.size(); ++i) {
            // Splitting at the first equals sign lets the file path contain more of them.
            const auto eq = args[i].find('=');
            if (eq == std::string::npos)
                throw DataError("pack inputs are <index>=<file>: " + args[i]);
            // A word that does not start with a number makes stoi throw a standard exception,
            // which the second handler in main reports.
            const int index = std::stoi(args[i].substr(0, eq));
            // The range test runs first, so emplace is reached only with an index inside the pack.
            // It refuses an index that is already present, so 5=a 5=b fails instead of letting one
            // file win.
            if (index < 0 || index >= ResourcePack::kCount ||
                !inputs.emplace(index, args[i].substr(eq + 1)).second) {
                throw DataError("bad or repeated pack index: " + args[i]);
            }
        }
        std::vector<int> missing;
        writeFileBytes(args[1], ResourcePack::compile(inputs, missing));
    } else if (mode == "check") {
        auto missing = ArchiveCheck::Missing::Allowed;
        std::string sheet;
        for (size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--complete") {
                missing = ArchiveCheck::Missing::Fatal;
            } else if (args[i] == "--contact-sheet" && i + 1 < args.size()) {
                // Consumes the following word as the path. When the option comes last there is no
                // such word, and the usage error is raised.
                sheet = args[++i];
            } else {
                throw DataError(kUsage);
            }
        }
        // Reduced to 0 or 1 because POSIX systems keep only the low eight bits of an exit status,
        // where 256 would read as success.
        return ArchiveCheck::run(args[1], missing, sheet) == 0 ? 0 : 1;
    } else if (mode == "fonts" && args.size() == 3) {
        FontStrips::render(args[1], args[2]);
    } else {
        throw DataError(kUsage);
    }
    return 0;
}

}  // namespace

// Last stop for errors: both handlers print one message to stderr and return 1, so a calling build
// step sees the failure. The program name in argv[0] is dropped, which puts the mode at index 0.
int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const DataError& e) {
        std::fprintf(stderr, "archive-compiler: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "archive-compiler: %s\n", e.what());
        return 1;
    }
}
