// drawString of a 40-character line in a cached colour against the 40 glyph
// image draws it is made of, the first-time colour (an atlas decode), and
// stringWidth per character. Prints the ratios after the table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "emulator/core/HostConfiguration.h"
#include "emulator/profile/lcdui/Font.h"
#include "emulator/profile/lcdui/Image.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/raster/RasterImage.h"

namespace {

using core::HostConfiguration;
using lcdui::Font;

// The reference draw indexes glyphs by c - 32, so every character here has to be U+0020 or above.
const std::u16string kLine = u"The quick brown fox jumps over a lazy do";  // 40 units

// One font serves all the benchmarks and is never freed. The handset font is configured before the
// constructor runs, and only on the first call.
Font& benchFont() {
    static Font* font = [] {
        HostConfiguration::emuHandsetFont = "SE-S700";
        return new Font(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM);
    }();
    return *font;
}

// An opaque white strip to draw on. The image is declared first because the other two members are
// initialised from it, in declaration order.
struct Target {
    std::shared_ptr<platform::RasterImage> image =
        std::make_shared<platform::RasterImage>(320, 40, 0xFFFFFFFF);
    platform::RasterImage& raster = *image;
    platform::RasterGraphics g{image};
};

// The reference: the same clip-and-draw steps for the same glyphs, without the font.
void BM_GlyphImageDraws(benchmark::State& state) {
    Font& font = benchFont();
    Target t;
    font.drawString(t.g, kLine, 0, 0, 0x204080);  // the tinted atlas exists
    const platform::RasterImage& atlas = *font.emuFontImg->image;
    const core::Bytes& cor = *font.emuFontCor;
    for (auto _ : state) {
        int32_t advance = 0;
        for (char16_t c : kLine) {
            // Each glyph has a record of six bytes, starting with the space: 'T' is 84, so its
            // record begins at 6 * 52 = 312.
            const int8_t* r = cor.data() + 6 * (c - 32);
            // clipRect can only shrink the current clip, so it is widened again before each glyph.
            // Otherwise the second glyph would be cut to the first one's cell.
            t.g.setClip(0, 0, 320, 40);
            t.g.clipRect(advance, r[1], r[2], r[3]);
            // The whole atlas is shifted so that the wanted glyph lands inside the clip. Adding
            // 128 maps a signed byte to 0..255: a stored -28 means column 100, so the atlas is
            // drawn 100 pixels left of the pen position.
            t.g.drawImage(atlas, advance - (r[4] + 128), r[1] - (r[5] + 128));
            advance += r[2];
        }
        t.g.setClip(0, 0, 320, 40);
        benchmark::DoNotOptimize(t.raster.pixels());
    }
}
BENCHMARK(BM_GlyphImageDraws);

void BM_DrawStringCachedColour(benchmark::State& state) {
    Font& font = benchFont();
    Target t;
    // An untimed draw first, so that the loop finds the colour already prepared.
    font.drawString(t.g, kLine, 0, 0, 0x204080);
    for (auto _ : state) {
        font.drawString(t.g, kLine, 0, 0, 0x204080);
        benchmark::DoNotOptimize(t.raster.pixels());
    }
}
BENCHMARK(BM_DrawStringCachedColour);

void BM_DrawStringFirstTimeColour(benchmark::State& state) {
    Font& font = benchFont();
    Target t;
    int32_t color = 0x100000;
    for (auto _ : state) {
        font.drawString(t.g, kLine, 0, 0, ++color);  // never cached: 16 slots cycle
        benchmark::DoNotOptimize(t.raster.pixels());
    }
}
BENCHMARK(BM_DrawStringFirstTimeColour);

void BM_StringWidthPerCharacter(benchmark::State& state) {
    Font& font = benchFont();
    for (auto _ : state) benchmark::DoNotOptimize(font.stringWidth(kLine));
    // This gives the table a rate in characters per second; main() works out the time per
    // character itself from the time per call.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(BM_StringWidthPerCharacter);

// Keeps the times by benchmark name so that main() can relate them after the run. If a name is
// reported twice, the later time stays.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    const double glyphs = t["BM_GlyphImageDraws"];
    // Looking up a name that did not run yields 0, so when a filter leaves out the glyph draws no
    // ratios are printed. The limit is only shown; it does not affect the exit code.
    if (glyphs > 0) {
        std::printf("cached drawString / 40 glyph draws: %.3f (limit 1.10)\n",
                    t["BM_DrawStringCachedColour"] / glyphs);
        std::printf("first-time colour / cached colour: %.1f\n",
                    t["BM_DrawStringFirstTimeColour"] / t["BM_DrawStringCachedColour"]);
        // No benchmark here sets a unit, so times are in the library's default, nanoseconds: 80 ns
        // for the 40 characters prints 2.00.
        std::printf("stringWidth per character: %.2f ns\n",
                    t["BM_StringWidthPerCharacter"] / static_cast<double>(kLine.size()));
    }
    benchmark::Shutdown();
    return 0;
}
