/*
 * Checks PNGReader, lcdui::Image and the platform decoder against libpng over two folders of
 * sample files. Files from the first folder must give libpng's picture, and layoutOf() predicts
 * from the raw bytes whether PNGReader has to decode a file or refuse it. Files from the second
 * may fail, but only in a controlled way and within a memory budget worked out from the same
 * header fields. The folders are listed while the tests are registered, so each file becomes its
 * own named test case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Errors.h"
#include "emulator/core/PNGReader.h"
#include "emulator/profile/lcdui/Image.h"
#include "platform/imagedecode/ImageDecoder.h"
#include "tests/emulator/core/png/AllocationLimit.h"
#include "tests/support/LibpngReference.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReferencePicture;

const fs::path kPng = fs::path(ZAVROSK_TESTDATA_DIR) / "png";

std::vector<int8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Listed while tests are discovered: a missing folder gives no files (and the
// presence test below fails) instead of an exception that aborts discovery.
std::vector<fs::path> pngFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& e : fs::directory_iterator(dir, error)) {
        if (e.path().extension() == ".png") files.push_back(e.path());
    }
    // Directory iteration has no defined order; sorting keeps the order of the test cases the same
    // on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

// What the header and chunk list say about a file, read independently of the
// reader: whether it lies inside the reader's subset.
struct Layout {
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    bool transparency = false;
    bool inSubset() const {
        // At depth 8 this accepts colour types 0, 2, 3, 4 and 6, and at depth 4 palette images
        // only; depths 1, 2 and 16 are outside. A tRNS chunk is accepted only with a palette, so
        // an 8-bit RGB file (type 2) leaves the subset as soon as it has one.
        const bool depthOk = depth == 8 ? colorType != 1 && colorType != 5 && colorType <= 6
                                        : depth == 4 && colorType == 3;
        return interlace == 0 && depthOk && (!transparency || colorType == 3);
    }
};

// Uses fixed offsets: 8 signature bytes, then 4 of length and 4 of type, put the IHDR data at 16.
// The input must therefore reach at least to the interlace byte at 28.
Layout layoutOf(const std::vector<int8_t>& s) {
    // Going through uint8_t stops sign extension: the byte 0xFF is stored as -1 and would
    // otherwise widen to 0xFFFFFFFF.
    auto u = [&](size_t i) { return uint32_t(uint8_t(s[i])); };
    auto be32 = [&](size_t i) { return u(i) << 24 | u(i + 1) << 16 | u(i + 2) << 8 | u(i + 3); };
    Layout l;
    l.width = be32(16);
    l.height = be32(20);
    l.depth = int(u(24));
    l.colorType = int(u(25));
    l.interlace = int(u(28));
    // A chunk takes 12 bytes besides its data (length, type, CRC). From p = 8, an IHDR of 13 bytes
    // leads to the next chunk at 33.
    for (size_t p = 8; p + 8 <= s.size();) {
        const uint32_t len = be32(p);
        if (std::string(s.data() + p + 4, s.data() + p + 8) == "tRNS") l.transparency = true;
        // This must come before the step below, because 12 + len is 32-bit arithmetic: a length of
        // 0xFFFFFFF4 would add 0 and the loop would stay on one chunk forever.
        if (len > s.size()) break;
        p += 12 + len;
    }
    return l;
}

std::vector<uint32_t> pixelsOf(const platform::RasterImage& img) {
    return {img.pixels(), img.pixels() + size_t(img.width()) * img.height()};
}

void expectPicture(const platform::RasterImage& img, const ReferencePicture& ref) {
    // A size mismatch leaves this helper before the pixels are compared, but the calling test
    // carries on.
    ASSERT_EQ(img.width(), ref.width);
    ASSERT_EQ(img.height(), ref.height);
    EXPECT_EQ(pixelsOf(img), ref.argb);
}

TEST(PngCorpora, FilesArePresent) {
    for (const char* corpus : {"pngsuite", "crashers"}) {
        EXPECT_FALSE(pngFiles(kPng / corpus).empty()) << "no PNG files in " << kPng / corpus;
    }
}

class PngSuite : public testing::TestWithParam<fs::path> {};

TEST_P(PngSuite, SubsetDecodesLikeLibpngAndTheRestFallsBack) {
    const fs::path path = GetParam();
    const auto bytes = readFile(path);
    const Layout layout = layoutOf(bytes);
    const auto ref = testsupport::libpngDecode(path.string());
    ASSERT_TRUE(ref) << "libpng reads every PngSuite file";

    core::ByteArray data(std::make_shared<core::Bytes>(bytes));
    core::PNGReader reader;
    if (layout.inSubset()) {
        auto img = reader.read(data);
        expectPicture(*img, *ref);
    } else {
        EXPECT_THROW(reader.read(data), base::IOException);
    }
    // Through Image, every file becomes libpng's picture, refused or not.
    auto image = lcdui::Image::createImage(bytes, 0, int32_t(bytes.size()));
    ASSERT_TRUE(image);
    expectPicture(*image->image, *ref);
}

// An empty folder generates no cases, which GoogleTest would report as an error of its own;
// FilesArePresent reports it instead.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PngSuite);
INSTANTIATE_TEST_SUITE_P(Files, PngSuite, testing::ValuesIn(pngFiles(kPng / "pngsuite")),
                         [](const auto& paramInfo) { return paramInfo.param.stem().string(); });

// The interlaced copies show the same pictures as the plain files.
TEST(PngSuiteInterlaced, SystemDecoderDeinterlaces) {
    int pairs = 0;
    for (const auto& path : pngFiles(kPng / "pngsuite")) {
        const std::string name = path.filename().string();
        // The pairing is by name: a leading 'i' marks the interlaced copy, and the rest is the
        // plain file's name, so "ix.png" is compared with "x.png".
        if (name[0] != 'i') continue;
        const auto plain = testsupport::libpngDecode((kPng / "pngsuite" / name.substr(1)).string());
        ASSERT_TRUE(plain) << name;
        const auto bytes = readFile(path);
        auto img = platform::ImageDecoder::decode(
            {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        ASSERT_TRUE(img) << name;
        SCOPED_TRACE(name);
        expectPicture(*img, *plain);
        ++pairs;
    }
    // Without this the test would pass after comparing nothing.
    EXPECT_GT(pairs, 0);
}

class Crashers : public testing::TestWithParam<fs::path> {};

// A clean failure or the right picture, never a crash or an allocation
// beyond what the declared image needs.
TEST_P(Crashers, FailCleanlyOrDecodeRight) {
    const fs::path path = GetParam();
    const auto bytes = readFile(path);
    const Layout layout = layoutOf(bytes);
    // Four bytes per pixel, one copy of the file and 64 KiB for everything else: a 100x100 image
    // in a 2000-byte file may allocate at most 40000 + 2000 + 65536 = 107536 bytes at once.
    const size_t budget = size_t(layout.width) * layout.height * 4 + bytes.size() + (1 << 16);

    // The reset comes after the file is loaded and the check before libpng runs, so only the two
    // decoders under test are measured.
    testsupport::resetLargestAllocation();
    core::ByteArray data(std::make_shared<core::Bytes>(bytes));
    core::PNGReader reader;
    std::shared_ptr<platform::RasterImage> direct;
    // Only base::Exception counts as a controlled refusal. Another exception type fails the test,
    // and so does anything thrown by createImage() below, which has to report failure through an
    // empty result.
    try {
        direct = reader.read(data);
    } catch (const base::Exception&) {
    }
    auto image = lcdui::Image::createImage(bytes, 0, int32_t(bytes.size()));
    EXPECT_LE(testsupport::largestAllocation(), budget);

    const auto ref = testsupport::libpngDecode(path.string());
    // Pictures are compared only where both sides produced one; a file that libpng rejects has no
    // reference to hold the result to.
    if (direct && ref) expectPicture(*direct, *ref);
    if (image && ref) expectPicture(*image->image, *ref);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Crashers);
INSTANTIATE_TEST_SUITE_P(Files, Crashers, testing::ValuesIn(pngFiles(kPng / "crashers")),
                         [](const auto& paramInfo) { return paramInfo.param.stem().string(); });

}  // namespace
