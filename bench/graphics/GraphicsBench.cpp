// Decoding: PNGReader against libpng on PngSuite's files inside the reader's
// subset, on the game's own pictures from the resource pack and on two
// 800 x 600 pictures (limit: ratio 1.0; the game's pictures 0.9). Drawing: the raster
// context against memcpy, wmemset and memset of the same 800 x 600 ARGB frame
// (limits: opaque image 1.5, source-over image 4.0, fillRect 1.5, translucent
// fillRect 5.0).
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "bench/common/RatioReporter.h"
#include "emulator/core/ByteArray.h"
#include "emulator/core/PNGReader.h"
#include "platform/raster/RasterGraphics.h"
#include "tests/support/PngBuilder.h"
#include "toolkit/Resource.h"

namespace {

namespace fs = std::filesystem;
// Times picture decoding and whole-frame drawing in pairs of cases that share a name up to its
// last part, "ours" or "reference". main first builds the encoded pictures as shared byte arrays
// in memory, so neither file reading nor encoding falls inside a timed loop, and both decoders
// then walk the same list. The drawing cases take no pictures: each sets up its own buffers before
// its loop and covers kW * kH pixels of four bytes per iteration. Nothing is timed until main,
// with the cases registered, calls runWithRatios.
constexpr int32_t kW = 800, kH = 600;

using File = std::shared_ptr<core::Bytes>;

// --- inputs ------------------------------------------------------------------

// PngSuite files the reader accepts (non-interlaced, 8-bit or 4-bit palette,
// no transparency outside a palette).
std::vector<File> suiteSubset() {
    std::vector<File> files;
    const fs::path dir = fs::path(ZAVROSK_TESTDATA_DIR) / "png" / "pngsuite";
    std::vector<fs::path> paths;
    // This iterator throws when the folder is missing and main builds the list whichever cases are
    // selected, so the test data must be in place even for a run of the drawing cases.
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() == ".png") paths.push_back(e.path());
    }
    // Directory order is unspecified; sorting decodes the files in the same order on every run.
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) {
        std::ifstream in(p, std::ios::binary);
        auto bytes = std::make_shared<core::Bytes>(std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>());
        // The reader itself decides what belongs to the subset: a file is kept only if a trial
        // read ends without throwing. A change in what PNGReader accepts therefore changes the set
        // of files timed, for both decoders.
        try {
            core::ByteArray data(bytes);
            core::PNGReader().read(data);
            files.push_back(bytes);
        } catch (...) {
        }
    }
    return files;
}

// Every PNG in the game's resource pack, as the game reads them.
std::vector<File> packPictures() {
    std::vector<File> files;
    toolkit::Resource::initialize();
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (int32_t id = 0; id < toolkit::Resource::RESOURCE_COUNT; ++id) {
        auto bytes = toolkit::Resource::getResourceBytes(id);
        // The null and size tests must come before memcmp, which reads eight bytes. Resources that
        // are not PNG pictures end here.
        if (!bytes || bytes->size() < sizeof kSignature ||
            std::memcmp(bytes->data(), kSignature, sizeof kSignature) != 0) {
            continue;
        }
        // Each picture moves into an array of its own, so the list stays valid after freeResources
        // below.
        files.push_back(std::make_shared<core::Bytes>(std::move(*bytes)));
    }
    toolkit::Resource::freeResources();
    return files;
}

// PNG's Paeth predictor: a is the byte to the left, b the one above, c the one above left, and the
// closest to a + b - c wins. For a = 10, b = 20, c = 12, p is 18 and the distances are 8, 2 and 6,
// so b is chosen. Ties go to a, then b; a decoder uses the same order, and another one would
// restore different bytes.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Rows filtered as an encoder would mix them: filter y % 5, or none.
std::vector<uint8_t> filtered(const std::vector<uint8_t>& raw, int32_t rowBytes, int bpp,
                              bool mixFilters) {
    std::vector<uint8_t> out;
    const int32_t rows = int32_t(raw.size() / rowBytes);
    // Stands in for the row above the first one, which PNG defines as zeros.
    std::vector<uint8_t> zero(size_t(rowBytes), 0);
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* cur = raw.data() + size_t(y) * rowBytes;
        const uint8_t* up = y ? cur - rowBytes : zero.data();
        const int f = mixFilters ? y % 5 : 0;
        // Each output row is one byte longer than its input: the filter type (0 none, 1 left, 2
        // up, 3 average, 4 Paeth) goes first.
        out.push_back(uint8_t(f));
        for (int32_t i = 0; i < rowBytes; ++i) {
            // The neighbours come from the unfiltered rows, which is what a decoder has restored
            // by then. The first bpp bytes of a row have no left neighbour and use 0.
            const int a = i >= bpp ? cur[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
            const int pred = f == 0   ? 0
                             : f == 1 ? a
                             : f == 2 ? b
                             : f == 3 ? (a + b) / 2
                                      : paeth(a, b, c);
            // The difference wraps modulo 256: a byte of 5 predicted as 250 is stored as 11, and
            // 11 + 250 wraps back to 5.
            out.push_back(uint8_t(cur[i] - pred));
        }
    }
    return out;
}

File makeRgba() {
    // A fixed seed makes the picture identical in every run, so times can be compared between
    // runs.
    std::mt19937 rng(1);
    std::vector<uint8_t> raw;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const uint8_t n = uint8_t(rng() & 15);
            // Sums above 255 wrap in the cast: at x = 799 the gradient is 254, and noise of 15
            // gives 13.
            raw.insert(raw.end(), {uint8_t(x * 255 / kW + n), uint8_t(y * 255 / kH),
                                   uint8_t((x ^ y) + n), uint8_t((x + y) & 255)});
        }
    }
    testsupport::PngBuilder png;
    // Bit depth 8 and colour type 6 mean RGBA, hence kW * 4 bytes per row and a filter distance of
    // 4.
    png.ihdr(kW, kH, 8, 6).idat(filtered(raw, kW * 4, 4, true)).iend();
    return std::make_shared<core::Bytes>(png.signedBytes());
}

File makePalette() {
    std::mt19937 rng(2);
    std::vector<uint8_t> raw, plte, trns;
    for (int i = 0; i < 256; ++i) {
        plte.insert(plte.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
        // Entries 0 to 15 get alpha 0, 16, up to 240; the others are opaque.
        trns.push_back(uint8_t(i < 16 ? i * 16 : 255));
    }
    for (int y = 0; y < kH; ++y) {
        // Blocks of 8 x 8 pixels share a base index, and the noise moves it by 0 to 3. The index
        // wraps too: the last block has (99 + 74) * 5 = 865, stored as 97.
        for (int x = 0; x < kW; ++x) raw.push_back(uint8_t((x / 8 + y / 8) * 5 + (rng() & 3)));
    }
    testsupport::PngBuilder png;
    // Colour type 3 stores one palette index per byte. PNG requires PLTE before tRNS, and both
    // before the image data.
    png.ihdr(kW, kH, 8, 3)
        .chunk("PLTE", plte)
        .chunk("tRNS", trns)
        .idat(filtered(raw, kW, 1, false))
        .iend();
    return std::make_shared<core::Bytes>(png.signedBytes());
}

// --- libpng, the reference ------------------------------------------------------

struct MemoryReader {
    const uint8_t* data;
    size_t size, pos;
};

void readMemory(png_structp png, png_bytep out, size_t n) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // png_error does not return: it jumps back to the setjmp in libpngDecode. As pos never passes
    // size, the subtraction cannot wrap.
    if (n > r->size - r->pos) png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

// libpng's decode of the same bytes into a fresh 0xAARRGGBB array.
size_t libpngDecode(const core::Bytes& bytes, std::vector<uint32_t>& pixels,
                    std::vector<png_bytep>& rows) {
    MemoryReader reader{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 when first called and non-zero when libpng reports an error later; that
    // path frees both structures and returns 0 in place of a pixel count.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return 0;
    }
    png_set_read_fn(png, &reader, readMemory);
    png_read_info(png, info);
    const uint32_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // These calls bring palette, grey and RGB input to four bytes per pixel, adding alpha 0xFF
    // where the file has none. The row pointers below are spaced for exactly that.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // On a little-endian machine 0xAARRGGBB lies in memory as B, G, R, A, so red and blue are
    // swapped.
    if constexpr (std::endian::native == std::endian::little) png_set_bgr(png);
    // Must follow the transformations above, since it applies them to the row layout.
    png_read_update_info(png, info);
    pixels = std::vector<uint32_t>(size_t(w) * h);
    rows.resize(h);
    for (uint32_t y = 0; y < h; ++y)
        rows[y] = reinterpret_cast<png_bytep>(pixels.data() + size_t(y) * w);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels.size();
}

void decodeOurs(benchmark::State& state, const std::vector<File>& files) {
    // No return is needed: after SkipWithError the loop over state runs no iterations.
    if (files.empty()) state.SkipWithError("no pictures to decode");
    for (auto _ : state) {
        // One iteration decodes the whole list, so the reported time is for all the files
        // together.
        for (const File& f : files) {
            core::ByteArray data(f);
            core::PNGReader reader;
            benchmark::DoNotOptimize(reader.read(data)->pixels());
        }
    }
}

void decodeLibpng(benchmark::State& state, const std::vector<File>& files) {
    if (files.empty()) state.SkipWithError("no pictures to decode");
    std::vector<uint32_t> pixels;
    std::vector<png_bytep> rows;
    for (auto _ : state) {
        for (const File& f : files) {
            benchmark::DoNotOptimize(libpngDecode(*f, pixels, rows));
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}

// --- raster drawing -------------------------------------------------------------

struct Frame {
    // Must stay declared before g, whose initializer uses it.
    std::shared_ptr<platform::RasterImage> target =
        std::make_shared<platform::RasterImage>(kW, kH, 0xFF203040u);
    platform::RasterGraphics g{target};
};

void drawOpaque(benchmark::State& state) {
    Frame f;
    platform::RasterImage src(kW, kH, 0xFF102030u);
    for (auto _ : state) {
        f.g.drawImage(src, 0, 0);
        benchmark::ClobberMemory();
    }
}

void drawBlended(benchmark::State& state) {
    Frame f;
    platform::RasterImage src(kW, kH);
    std::mt19937 rng(4);
    // Alpha varies along each row (every value 0..255), colours at random.
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x)
            src.setPixel(x, y, (uint32_t((x + y) & 255) << 24) | (rng() & 0xFFFFFF));
    }
    for (auto _ : state) {
        // The target is not reset between iterations, so each draw blends over the result of the
        // one before.
        f.g.drawImage(src, 0, 0);
        benchmark::ClobberMemory();
    }
}

void frameMemcpy(benchmark::State& state) {
    // Both buffers are written here, so their pages are already mapped when timing starts.
    std::vector<uint32_t> a(size_t(kW) * kH, 1), b(size_t(kW) * kH);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
}

void fillWhole(benchmark::State& state, uint32_t argb) {
    Frame f;
    f.g.setColor(argb);
    for (auto _ : state) {
        f.g.fillRect(0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
}

// The fastest library fills of a frame: wmemset stores 32-bit units here
// (wchar_t is 32 bits on this platform), memset covers a pixel whose four
// bytes are equal.
static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wmemset must store whole pixels");

void frameWmemset(benchmark::State& state) {
    std::vector<uint32_t> a(size_t(kW) * kH);
    for (auto _ : state) {
        // The count is in pixels here, but in bytes for memcpy and memset.
        std::wmemset(reinterpret_cast<wchar_t*>(a.data()), wchar_t(0xFF112233u), a.size());
        benchmark::ClobberMemory();
    }
}

void frameMemset(benchmark::State& state) {
    std::vector<uint32_t> a(size_t(kW) * kH);
    for (auto _ : state) {
        std::memset(a.data(), 0xFF, a.size() * 4);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Pairs "<case>/ours" and "<case>/reference"; the ratios follow the table.
    const std::vector<File> suite = suiteSubset();
    const std::vector<File> rgba = {makeRgba()}, palette = {makePalette()};
    benchmark::RegisterBenchmark("png/suite-subset/ours", decodeOurs, suite);
    benchmark::RegisterBenchmark("png/suite-subset/reference", decodeLibpng, suite);
    const std::vector<File> pack = packPictures();
    // With a count of 0, both game-pictures cases report an error instead of a time.
    std::printf("game pictures in the pack: %zu\n", pack.size());
    benchmark::RegisterBenchmark("png/game-pictures/ours", decodeOurs, pack);
    benchmark::RegisterBenchmark("png/game-pictures/reference", decodeLibpng, pack);
    benchmark::RegisterBenchmark("png/rgba-800x600/ours", decodeOurs, rgba);
    benchmark::RegisterBenchmark("png/rgba-800x600/reference", decodeLibpng, rgba);
    benchmark::RegisterBenchmark("png/palette-800x600/ours", decodeOurs, palette);
    benchmark::RegisterBenchmark("png/palette-800x600/reference", decodeLibpng, palette);
    benchmark::RegisterBenchmark("raster/opaque-drawImage-vs-memcpy/ours", drawOpaque);
    benchmark::RegisterBenchmark("raster/opaque-drawImage-vs-memcpy/reference", frameMemcpy);
    benchmark::RegisterBenchmark("raster/source-over-drawImage-vs-memcpy/ours", drawBlended);
    benchmark::RegisterBenchmark("raster/source-over-drawImage-vs-memcpy/reference", frameMemcpy);
    // A translucent fill reads and writes every pixel, as a copy does.
    benchmark::RegisterBenchmark("raster/translucent-fillRect-vs-memcpy/ours", fillWhole,
                                 0x80112233u);
    benchmark::RegisterBenchmark("raster/translucent-fillRect-vs-memcpy/reference", frameMemcpy);
    benchmark::RegisterBenchmark("raster/fillRect-vs-wmemset/ours", fillWhole, 0xFF112233u);
    benchmark::RegisterBenchmark("raster/fillRect-vs-wmemset/reference", frameWmemset);
    benchmark::RegisterBenchmark("raster/fillRect-white-vs-memset/ours", fillWhole, 0xFFFFFFFFu);
    benchmark::RegisterBenchmark("raster/fillRect-white-vs-memset/reference", frameMemset);
    return bench::runWithRatios(argc, argv);
}
