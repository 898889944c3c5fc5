/*
 * Replays recorded drawing commands through RasterGraphics and compares the pixels with the
 * recorded picture. loadCases turns lines of the data file into cases, draw runs a case's commands
 * on an image of its own and writes the pixels in the file's text form, and the test compares the
 * two lists of rows. That text form is one character per pixel, or full ARGB values for cases that
 * set colours, so draw and the file must agree on it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/raster/RasterGraphics.h"

// Pictures drawn by the desktop 2D library (java.awt.Graphics2D, default
// hints) for the same commands; tools/java2d-reference writes the file.
namespace {

using platform::RasterGraphics;
using platform::RasterImage;

// Opaque with zero colour bits, so draw can tell ink from numberedSource pixels, whose numbers
// start at 1.
constexpr uint32_t kInk = 0xFF000000u;
const std::string kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

struct ReferenceCase {
    std::string commands;
    int32_t width = 0, height = 0;
    std::vector<std::string> rows;
};

std::vector<ReferenceCase> loadCases() {
    std::ifstream in(ZAVROSK_SOURCE_DIR "/tests/data/raster/java2d-shapes.txt");
    std::vector<ReferenceCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        // A case reads "command;command = width height row/row"; lines without the separator are
        // skipped.
        const size_t eq = line.find(" = ");
        if (eq == std::string::npos) continue;
        ReferenceCase c;
        c.commands = line.substr(0, eq);
        std::istringstream rest(line.substr(eq + 3));
        std::string picture;
        // Extraction stops at white space, so a picture can't contain blanks; untouched pixels are
        // written as dots.
        rest >> c.width >> c.height >> picture;
        std::istringstream rows(picture);
        for (std::string row; std::getline(rows, row, '/');) c.rows.push_back(row);
        cases.push_back(std::move(c));
    }
    return cases;
}

// A source picture whose pixel values name their position.
RasterImage numberedSource(int32_t w, int32_t h) {
    RasterImage src(w, h);
    for (int32_t y = 0; y < h; ++y) {
        // In a source 3 wide, the pixel at x 1, y 2 gets 2 * 3 + 1 + 1 = 8, which draw shows as
        // '7'. The added 1 keeps the first pixel from looking like ink.
        for (int32_t x = 0; x < w; ++x) src.setPixel(x, y, 0xFF000000u | uint32_t(y * w + x + 1));
    }
    return src;
}

// Cases that set colours compare every pixel's value, not only where ink went.
bool comparesColours(const std::string& commands) {
    return commands.find("color ") != std::string::npos ||
           commands.find("tint ") != std::string::npos;
}

// Carries out one command on g. Colour, translation and clip stay in g for the commands that
// follow; an unknown name throws, which fails the test rather than skipping the case.
void run(RasterGraphics& g, const std::string& command) {
    std::istringstream in(command);
    std::string op;
    in >> op;
    if (op == "color") {
        std::string argb;
        in >> argb;
        g.setColor(uint32_t(std::stoul(argb, nullptr, 16)));
        return;
    }
    if (op == "tint") {
        int32_t w = 0, h = 0, x = 0, y = 0;
        std::string argb;
        in >> w >> h >> x >> y >> argb;
        // The colour goes through drawImage as a uniform picture, not through setColor.
        g.drawImage(RasterImage(w, h, uint32_t(std::stoul(argb, nullptr, 16))), x, y);
        return;
    }
    std::vector<int32_t> a;
    for (int32_t v; in >> v;) a.push_back(v);
    // Called before the arguments are indexed, so a command with too few numbers throws instead of
    // reading past the end. Surplus numbers are ignored.
    auto need = [&](size_t n) {
        if (a.size() < n) throw std::runtime_error("short command: " + command);
    };
    if (op == "translate")
        need(2), g.translate(a[0], a[1]);
    else if (op == "clip")
        need(4), g.setClip(a[0], a[1], a[2], a[3]);
    else if (op == "clipRect")
        need(4), g.clipRect(a[0], a[1], a[2], a[3]);
    else if (op == "fillRect")
        need(4), g.fillRect(a[0], a[1], a[2], a[3]);
    else if (op == "drawRect")
        need(4), g.drawRect(a[0], a[1], a[2], a[3]);
    else if (op == "drawLine")
        need(4), g.drawLine(a[0], a[1], a[2], a[3]);
    else if (op == "fillArc")
        need(6), g.fillArc(a[0], a[1], a[2], a[3], a[4], a[5]);
    else if (op == "drawArc")
        need(6), g.drawArc(a[0], a[1], a[2], a[3], a[4], a[5]);
    else if (op == "fillRoundRect")
        need(6), g.fillRoundRect(a[0], a[1], a[2], a[3], a[4], a[5]);
    else if (op == "drawRoundRect")
        need(6), g.drawRoundRect(a[0], a[1], a[2], a[3], a[4], a[5]);
    else if (op == "fillPolygon") {
        std::vector<int32_t> xs, ys;
        // Numbers alternate x and y: 0 0 8 0 4 6 gives the points (0,0), (8,0) and (4,6).
        for (size_t i = 0; i + 1 < a.size(); i += 2) {
            xs.push_back(a[i]);
            ys.push_back(a[i + 1]);
        }
        g.fillPolygon(xs, ys);
    } else if (op == "image") {
        need(10);
        g.drawImage(numberedSource(a[0], a[1]), a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    } else {
        throw std::runtime_error("unknown command: " + command);
    }
}

std::vector<std::string> draw(const ReferenceCase& c) {
    auto target = std::make_shared<RasterImage>(c.width, c.height);
    RasterGraphics g(target);
    g.setColor(kInk);
    std::istringstream commands(c.commands);
    for (std::string command; std::getline(commands, command, ';');) run(g, command);
    std::vector<std::string> rows;
    const bool colours = comparesColours(c.commands);
    for (int32_t y = 0; y < c.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < c.width; ++x) {
            const uint32_t p = target->pixel(x, y);
            if (colours) {
                char value[10];
                // Ten bytes hold the longest value: a comma, eight hex digits and the terminating
                // zero.
                std::snprintf(value, sizeof value, "%s%08X", x > 0 ? "," : "", p);
                row += value;
                continue;
            }
            const uint32_t index = p & 0xFFFFFFu;
            // Alpha is tested first, because a transparent pixel with zero colour bits would
            // otherwise count as ink.
            if ((p >> 24) == 0)
                row += '.';
            else if (index == 0)
                row += '#';
            else
                row += index <= kDigits.size() ? kDigits[index - 1] : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ReferenceShapes, EveryCaseMatchesTheDesktopLibraryPixelForPixel) {
    const std::vector<ReferenceCase> cases = loadCases();
    // A file that can't be opened yields no cases, and the loop below would then pass without
    // comparing anything.
    ASSERT_GT(cases.size(), 100u) << "reference file missing or truncated";
    std::map<std::string, std::pair<int, int>> byOperation;  // failed, total
    int reported = 0;
    for (const ReferenceCase& c : cases) {
        // Cases are grouped by their final command. Without a semicolon rfind gives npos, and npos
        // + 1 wraps to 0, so the whole string is taken.
        const std::string last = c.commands.substr(c.commands.rfind(';') + 1);
        const std::string op = last.substr(0, last.find(' '));
        auto& [failed, total] = byOperation[op];
        ++total;
        const auto got = draw(c);
        if (got == c.rows) continue;
        ++failed;
        // Only the first eight differing cases print their pictures; the rest still count in the
        // totals.
        if (reported++ < 8) {
            std::string side;
            for (size_t y = 0; y < got.size(); ++y) side += "\n  " + c.rows[y] + "   " + got[y];
            ADD_FAILURE() << c.commands << "\nexpected, got:" << side;
        }
    }
    for (const auto& [op, counts] : byOperation) {
        EXPECT_EQ(counts.first, 0)
            << op << ": " << counts.first << " of " << counts.second << " cases differ";
    }
}

}  // namespace
