/*
 * Draws on small in-memory rasters and compares the pixels with character maps, with a second
 * drawing made another way, or with a stored picture. The table-driven suites pin which pixels a
 * shape or scaled image covers; the single tests pin how clip, origin, colour, font and the opaque
 * flag act on drawing. Coordinates pass through the origin first and are then cut by the clip and
 * the raster's edge, so many expected maps follow from adding the origin and intersecting
 * half-open ranges. Several cases use coordinates near the ends of int32_t, where sums and
 * differences no longer fit in 32 bits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>

#include "platform/raster/DrawingStateGuard.h"
#include "platform/raster/RasterGraphics.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/PixelMap.h"

namespace {

using platform::RasterGraphics;
using platform::RasterImage;
using Rows = std::vector<std::string>;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kInk = 0xFF000000u;

// A white raster with a context set to draw in ink. The image is declared before the context
// because members are initialised in that order and the context is built from the image.
struct Canvas {
    std::shared_ptr<RasterImage> image;
    RasterGraphics g;
    explicit Canvas(int32_t w = 10, int32_t h = 10)
        : image(std::make_shared<RasterImage>(w, h, kWhite)), g(image) {
        g.setColor(kInk);
    }
    // One string per raster row, '.' for background and '#' for ink, so expected pictures can be
    // read straight from the source. It knows these two colours alone; tests that use others call
    // pixelMap with their own keys.
    Rows rows() const { return testsupport::pixelMap(*image, {{kWhite, '.'}, {kInk, '#'}}); }
};

struct ShapeCase {
    // Becomes part of the test's name through the name generator at the end of the table, so it
    // must be unique in the suite and free of spaces and punctuation.
    const char* name;
    std::function<void(RasterGraphics&)> draw;
    Rows expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter;
// otherwise it would fall back to dumping the struct's bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class Shapes : public testing::TestWithParam<ShapeCase> {};

// A fresh canvas for each case, compared whole, so a stray pixel anywhere fails as surely as a
// missing one.
TEST_P(Shapes, CoverExactlyTheirPixels) {
    Canvas c;
    GetParam().draw(c.g);
    EXPECT_EQ(c.rows(), GetParam().expected);
}

const Rows kEmpty(10, "..........");

INSTANTIATE_TEST_SUITE_P(
    Primitives, Shapes,
    testing::Values(
        ShapeCase{"FillRectCoversWByH",
                  [](auto& g) { g.fillRect(2, 3, 4, 2); },
                  {"..........", "..........", "..........", "..####....", "..####....",
                   "..........", "..........", "..........", "..........", ".........."}},
        ShapeCase{"FillRectAtRasterEdges",
                  [](auto& g) {
                      // Columns and rows -2 to 1 are asked for and 0 to 1 remain. The second
                      // rectangle starts at column 8, row 9, which leaves two pixels in the last
                      // corner.
                      g.fillRect(-2, -2, 4, 4);
                      g.fillRect(8, 9, 5, 5);
                  },
                  {"##........", "##........", "..........", "..........", "..........",
                   "..........", "..........", "..........", "..........", "........##"}},
        ShapeCase{"FillRectNegativeOrZeroSizeDrawsNothing",
                  [](auto& g) {
                      // A negative width is not turned round into a rectangle to the left of x; it
                      // draws nothing, just as a zero height does.
                      g.fillRect(2, 2, -3, 4);
                      g.fillRect(2, 2, 3, 0);
                  },
                  kEmpty},
        ShapeCase{"DrawRectCoversWPlusOneByHPlusOne",
                  [](auto& g) { g.drawRect(1, 1, 3, 2); },
                  {"..........", ".####.....", ".#..#.....", ".####.....", "..........",
                   "..........", "..........", "..........", "..........", ".........."}},
        ShapeCase{"DrawRectDegenerate",
                  [](auto& g) {
                      // An outline covers w + 1 by h + 1 pixels, so zero sizes still leave ink: a
                      // single pixel at (0, 0), then four pixels for w = 3 on row 0, then three
                      // down column 0 for h = 2. A negative width draws nothing, although -1 + 1
                      // would merely give an empty span.
                      g.drawRect(0, 0, 0, 0);
                      g.drawRect(2, 0, 3, 0);
                      g.drawRect(0, 2, 0, 2);
                      g.drawRect(5, 5, -1, 2);
                  },
                  {"#.####....", "..........", "#.........", "#.........", "#.........",
                   "..........", "..........", "..........", "..........", ".........."}},
        ShapeCase{"DrawRectAlongTheRasterEdge",
                  [](auto& g) { g.drawRect(0, 0, 9, 9); },
                  {"##########", "#........#", "#........#", "#........#", "#........#",
                   "#........#", "#........#", "#........#", "#........#", "##########"}},
        ShapeCase{"LinesIncludeBothEndPoints",
                  [](auto& g) {
                      // Horizontal, vertical drawn upwards, diagonal, and a line whose ends are
                      // the same point, which must still ink that one pixel.
                      g.drawLine(1, 1, 4, 1);
                      g.drawLine(6, 4, 6, 1);
                      g.drawLine(0, 3, 3, 6);
                      g.drawLine(9, 9, 9, 9);
                  },
                  {"..........", ".####.#...", "......#...", "#.....#...", ".#....#...",
                   "..#.......", "...#......", "..........", "..........", ".........#"}},
        ShapeCase{"LineOfHugeExtentIsClippedNotWalked",
                  [](auto& g) {
                      // From INT_MIN to INT_MAX is 2^32 - 1 steps, more than an int32_t difference
                      // can hold, and visiting them one by one would take billions of turns for
                      // ten visible pixels.
                      g.drawLine(INT_MIN, 5, INT_MAX, 5);
                      g.drawLine(2, INT_MIN, 2, INT_MAX);
                  },
                  {"..#.......", "..#.......", "..#.......", "..#.......", "..#.......",
                   "##########", "..#.......", "..#.......", "..#.......", "..#......."}},
        ShapeCase{"DiagonalAcrossTheWholeCoordinateRange",
                  [](auto& g) { g.drawLine(INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX); },
                  {"#.........", ".#........", "..#.......", "...#......", "....#.....",
                   ".....#....", "......#...", ".......#..", "........#.", ".........#"}},
        ShapeCase{"ShallowLineStepsOnceEverySlopeRun",
                  [](auto& g) { g.drawLine(0, 0, 9, 1); },
                  {"#####.....", ".....#####", "..........", "..........", "..........",
                   "..........", "..........", "..........", "..........", ".........."}},
        // Curves are sampled half a pixel down and right of the box.
        ShapeCase{"FillRoundRectTrimsTheCorners",
                  [](auto& g) { g.fillRoundRect(0, 0, 10, 10, 4, 4); },
                  {"..######..", ".#########", "##########", "##########", "##########",
                   "##########", "##########", "##########", "##########", ".#########"}},
        ShapeCase{"SmallRoundRects",
                  [](auto& g) {
                      // The outlines cover one pixel more than their size both ways: 4 by 4 from
                      // (0, 5) fills columns 0 to 4 and rows 5 to 9. The last one asks for an arc
                      // 6 wide on a box 4 wide and must still come out as a closed outline.
                      g.fillRoundRect(0, 0, 4, 3, 2, 2);
                      g.fillRoundRect(5, 0, 5, 4, 4, 3);
                      g.drawRoundRect(0, 5, 4, 4, 3, 3);
                      g.drawRoundRect(5, 5, 4, 3, 6, 2);
                  },
                  {".##....#..", "####..####", "####.#####", "......####", "..........",
                   ".###..###.", "#...##...#", "#...##...#", "#...#.###.", ".###......"}},
        ShapeCase{"ThreeByThreeDiscInksFourPixels",
                  [](auto& g) { g.fillArc(1, 1, 3, 3, 0, 360); },
                  {"..........", "..........", "..##......", "..##......", "..........",
                   "..........", "..........", "..........", "..........", ".........."}},
        ShapeCase{"TwoByTwoRingIsADiamond",
                  [](auto& g) { g.drawArc(1, 1, 2, 2, 0, 360); },
                  {"..........", "..#.......", ".#.#......", "..#.......", "..........",
                   "..........", "..........", "..........", "..........", ".........."}},
        ShapeCase{"SmallFilledArcs",
                  [](auto& g) {
                      // Angles grow counter-clockwise and a negative extent goes the other way:
                      // -30 by -150 ends at -180, the same sector as 180 to 330. The last arc, 90
                      // by 270, leaves out just the top right quarter, so its upper half shows
                      // only on the left.
                      g.fillArc(0, 0, 4, 4, 45, 90);
                      g.fillArc(5, 0, 5, 5, 200, 120);
                      g.fillArc(0, 5, 5, 5, -30, -150);
                      g.fillArc(5, 5, 4, 4, 90, 270);
                  },
                  {"..........", ".##.......", "..........", ".......##.", "......####",
                   "..........", "......#...", ".....####.", ".###..###.", ".####....."}},
        ShapeCase{"FullEllipseFill",
                  [](auto& g) { g.fillArc(0, 0, 10, 10, 0, 360); },
                  {"..........", "...#####..", "..#######.", ".#########", ".#########",
                   "##########", ".#########", ".#########", "..#######.", "...#####.."}},
        ShapeCase{"FullEllipseOutlineCoversWPlusOne",
                  [](auto& g) { g.drawArc(0, 0, 9, 9, 0, 360); },
                  {"...####...", "..#....#..", ".#......#.", "#........#", "#........#",
                   "#........#", "#........#", ".#......#.", "..#....#..", "...####..."}},
        ShapeCase{"FillRoundRectWithoutArcIsARect",
                  [](auto& g) { g.fillRoundRect(1, 1, 3, 2, 0, 0); },
                  {"..........", ".###......", ".###......", "..........", "..........",
                   "..........", "..........", "..........", "..........", ".........."}},
        // Pixel centres against the outline moved a quarter pixel down and right.
        ShapeCase{"FillTriangleSamplesTheShiftedOutline",
                  [](auto& g) {
                      // The slope, moved by a quarter both ways, is x + y = 10.5. On row 1 the
                      // centre of column 8 gives 8.5 + 1.5 = 10 and is inside, while column 9
                      // gives 11 and is outside. Unmoved, the slope x + y = 10 would pass exactly
                      // through such centres and leave them to a tie rule.
                      const int32_t xs[] = {0, 10, 0}, ys[] = {0, 0, 10};
                      g.fillPolygon(xs, ys);
                  },
                  {"##########", "#########.", "########..", "#######...", "######....",
                   "#####.....", "####......", "###.......", "##........", "#........."}},
        ShapeCase{"ClipLimitsEveryPrimitive",
                  [](auto& g) {
                      // setClip replaces the clip instead of cutting it further: the second call
                      // opens columns 8 and 9, which the first had shut out. Of the rectangle
                      // outline, rows 1 and 4 show there; its sides at columns -5 and 15 are off
                      // the raster.
                      g.setClip(2, 2, 5, 4);
                      g.fillRect(0, 0, 10, 10);
                      g.setClip(8, 0, 2, 10);
                      g.drawLine(0, 8, 9, 8);
                      g.drawRect(-5, 1, 20, 3);
                  },
                  {"..........", "........##", "..#####...", "..#####...", "..#####.##",
                   "..#####...", "..........", "..........", "........##", ".........."}},
        ShapeCase{"ClipRectIntersects",
                  [](auto& g) {
                      // Unlike setClip, clipRect intersects: 0 to 6 with 3 to 9 leaves 3 to 6,
                      // half-open, so three pixels each way.
                      g.setClip(0, 0, 6, 6);
                      g.clipRect(3, 3, 6, 6);
                      g.fillRect(0, 0, 10, 10);
                      g.clipRect(8, 8, 2, 2);  // disjoint: nothing more is drawn
                      g.fillRect(0, 0, 10, 10);
                  },
                  {"..........", "..........", "..........", "...###....", "...###....",
                   "...###....", "..........", "..........", "..........", ".........."}},
        ShapeCase{"TranslationMovesShapesAndClip",
                  [](auto& g) {
                      // Translations add up to an origin of (4, 2), and the clip is given relative
                      // to it: columns 4 to 6, rows 2 to 4. The fill lands on row 1 + 2 = 3 and
                      // the line on row 4, both cut to those columns.
                      g.translate(3, 2);
                      g.translate(1, 0);
                      g.setClip(0, 0, 3, 3);
                      g.fillRect(-1, 1, 10, 1);
                      g.drawLine(0, 2, 5, 2);
                  },
                  {"..........", "..........", "..........", "....###...", "....###...",
                   "..........", "..........", "..........", "..........", ".........."}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Every primitive, drawn so that it crosses the raster's edges.
const std::vector<std::pair<const char*, std::function<void(RasterGraphics&)>>> kPrimitives = {
    {"fillRect", [](auto& g) { g.fillRect(-3, 4, 9, 9); }},
    {"drawRect", [](auto& g) { g.drawRect(6, -2, 6, 7); }},
    {"drawLine", [](auto& g) { g.drawLine(-4, 11, 12, -3); }},
    {"fillRoundRect", [](auto& g) { g.fillRoundRect(-2, -2, 9, 8, 6, 5); }},
    {"drawRoundRect", [](auto& g) { g.drawRoundRect(3, 3, 9, 9, 5, 7); }},
    {"fillArc", [](auto& g) { g.fillArc(-4, 2, 12, 11, 30, 250); }},
    {"drawArc", [](auto& g) { g.drawArc(4, -3, 9, 10, -45, 300); }},
    {"fillPolygon",
     [](auto& g) {
         // The outline has a dent at (8, 4), and its other corners lie past the left, right, top
         // and bottom edges, so clipping must cope with edges that enter and leave the raster.
         const int32_t xs[] = {-3, 12, 5, 8}, ys[] = {1, -2, 11, 4};
         g.fillPolygon(xs, ys);
     }},
    {"drawImage",
     [](auto& g) {
         // Covers columns 6 to 12 and rows 7 to 11, so the right and bottom edges cut it.
         RasterImage src(7, 5, kInk);
         g.drawImage(src, 6, 7);
     }},
    {"drawImageScaled",
     [](auto& g) {
         // The destination runs from 12 back to 3, a mirrored draw. The source has one colour, so
         // this case checks which pixels are covered and not which source pixel lands where.
         RasterImage src(3, 2, kInk);
         g.drawImage(src, 12, -2, 3, 8, 0, 0, 3, 2);
     }},
};

// A clip, a translation or the raster's edge changes which pixels are
// drawn, never where: each must match the plain drawing cut to the window.
TEST(RasterGraphics, ClipTranslationAndRasterEdgesOnlyCutShapes) {
    // The trace names the primitive in failure messages, as the draws share the same checks.
    for (const auto& [name, draw] : kPrimitives) {
        SCOPED_TRACE(name);
        // The reference: a larger raster with the same drawing shifted into it.
        auto big = std::make_shared<RasterImage>(30, 30, kWhite);
        // With the origin at (10, 10), the 10 by 10 raster under test corresponds to columns and
        // rows 10 to 19 here, with 10 spare pixels on each side for what the small raster cuts
        // off.
        RasterGraphics bg(big);
        bg.setColor(kInk);
        bg.translate(10, 10);
        draw(bg);
        // Compares the whole small raster with the reference: inside the window cx, cy, cw, ch the
        // pixels must agree, and outside it the background must be untouched. The ASSERT leaves
        // just this lambda, so after a failure the remaining checks still run.
        auto expect = [&](const RasterImage& got, int32_t cx, int32_t cy, int32_t cw, int32_t ch) {
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 10; ++x) {
                    const bool inside = x >= cx && x < cx + cw && y >= cy && y < cy + ch;
                    ASSERT_EQ(got.pixel(x, y), inside ? big->pixel(x + 10, y + 10) : kWhite)
                        << x << "," << y;
                }
            }
        };
        Canvas plain;
        draw(plain.g);
        expect(*plain.image, 0, 0, 10, 10);

        Canvas clipped;
        // Away from the raster's edges on all four sides, so here the clip alone does the cutting.
        clipped.g.setClip(2, 3, 5, 4);
        draw(clipped.g);
        expect(*clipped.image, 2, 3, 5, 4);

        // Translated back and forth: the clip moves with the origin.
        Canvas moved;
        // The clip is placed by the origin of that moment: -2 + 3 = 1 and 4 - 2 = 2. The
        // translation back to (0, 0) must not shift it, so the window to expect is 1, 2, 6, 5.
        moved.g.translate(3, -2);
        moved.g.setClip(-2, 4, 6, 5);
        moved.g.translate(-3, 2);
        draw(moved.g);
        expect(*moved.image, 1, 2, 6, 5);
    }
}

TEST(RasterGraphics, PartialArcsRunCounterClockwiseFromThreeOClock) {
    // Angle 0 points right and 90 points up, so the quarter lies in the upper right, where row
    // numbers are small.
    const Rows quarterFill = {"..........", ".....###..", ".....####.", ".....#####", ".....#####",
                              "..........", "..........", "..........", "..........", ".........."};
    const Rows quarterOutline = {".....##...", ".......#..", "........#.", ".........#",
                                 ".........#", ".........#", "..........", "..........",
                                 "..........", ".........."};
    for (bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "fill" : "outline");
        Canvas quarter, negative;
        auto draw = [&](Canvas& c, int start, int extent) {
            // The outline gets 9 where the fill gets 10, since drawArc covers one pixel more than
            // its width and height; both then span the raster.
            if (fill)
                c.g.fillArc(0, 0, 10, 10, start, extent);
            else
                c.g.drawArc(0, 0, 9, 9, start, extent);
        };
        draw(quarter, 0, 90);     // top right
        // Starting at 90 and going back by 90 ends at 0. Fill and outline must give the same
        // pixels whichever end the sweep starts from.
        draw(negative, 90, -90);  // the same sector given the other way round
        EXPECT_EQ(quarter.rows(), fill ? quarterFill : quarterOutline);
        EXPECT_EQ(negative.rows(), quarter.rows());
    }
}

// A start angle alone names a point on the curve, yet neither the fill nor the outline may ink it.
TEST(RasterGraphics, ZeroArcDrawsNothing) {
    Canvas c;
    c.g.fillArc(0, 0, 10, 10, 45, 0);
    c.g.drawArc(0, 0, 9, 9, 45, 0);
    EXPECT_EQ(c.rows(), kEmpty);
}

TEST(RasterGraphics, HugeShapesStayInsideTheRaster) {
    Canvas c;
    // Ends at INT_MIN + INT_MAX = -1, one short of the first column and row.
    c.g.fillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // Here the near corner fits in an int32_t but adding the width does not; a wrapped sum would
    // turn the far edge negative.
    c.g.drawRect(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX);
    // From here on the origin itself sits at the end of the range, so adding a coordinate or a
    // size to it can pass INT_MAX.
    c.g.translate(INT_MAX, INT_MAX);
    c.g.fillRect(0, 0, 5, 5);
    // Starts at INT_MAX - 20 and ends far past the range, through the curved shape's path instead
    // of the plain rectangle's.
    c.g.fillRoundRect(-20, -20, INT_MAX, INT_MAX, 8, 8);
    EXPECT_EQ(c.rows(), kEmpty);
}

TEST(RasterGraphics, SourceOverCompositing) {
    struct Case {
        uint32_t src, dst, expected;
    };
    // Colours are not premultiplied by alpha. Half over half gives an alpha of 128 + 128 x 127 /
    // 255 = 191.75, rounded to 0xC0; red is 255 x 128 / 191.75 = 170, or 0xAA, and blue is the
    // remaining 85, or 0x55. The fourth case shows the same rule: red stays 0xFF although alpha is
    // 0x80.
    const Case cases[] = {
        {0xFF102030u, 0x80FFFFFFu, 0xFF102030u},  // opaque replaces
        {0x00102030u, 0x80FFFFFFu, 0x80FFFFFFu},  // transparent leaves
        {0x80FF0000u, 0xFFFFFFFFu, 0xFFFF7F7Fu},  // half red over white
        {0x80FF0000u, 0x00000000u, 0x80FF0000u},  // onto nothing keeps the source
        {0x80FF0000u, 0x800000FFu, 0xC0AA0055u},  // half over half
        {0x01FFFFFFu, 0xFF000000u, 0xFF010101u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RasterGraphics::sourceOver(c.src, c.dst), c.expected)
            << std::hex << c.src << " over " << c.dst;
    }
}

TEST(RasterGraphics, TranslucentColourBlendsShapes) {
    Canvas c(2, 1);
    c.g.setColor(0x80FF0000u);
    // A fill and a line of one pixel each must blend just once. A second pass would take green and
    // blue from 0x7F down to about 0x3F.
    c.g.fillRect(0, 0, 1, 1);
    c.g.drawLine(1, 0, 1, 0);
    EXPECT_EQ(c.image->pixel(0, 0), 0xFFFF7F7Fu);
    EXPECT_EQ(c.image->pixel(1, 0), 0xFFFF7F7Fu);
}

// The row compositor works on groups of pixels; every mix of opaque,
// transparent and translucent runs must equal pixel-by-pixel source-over.
TEST(RasterGraphics, ImageDrawEqualsPerPixelSourceOver) {
    // The seed is fixed, so a failing trial comes back on the next run.
    std::mt19937 rng(7);
    const uint32_t alphas[] = {0, 255, 128, 1, 254};
    for (int trial = 0; trial < 50; ++trial) {
        // Widths from 1 to 37 give rows shorter than a group as well as rows with a tail after the
        // last group.
        const int w = 1 + int(rng() % 37);
        RasterImage src(w, 1), dst(w, 1);
        for (int x = 0; x < w; ++x) {
            // Runs are 1 + trial % 5 pixels long. In trial 4, columns 0 to 4 get alpha 0 and
            // columns 5 to 9 get 255. Trials divisible by 3 take a random alpha per pixel instead.
            const uint32_t run = alphas[(x / (1 + trial % 5)) % 5];
            const uint32_t a = trial % 3 == 0 ? (rng() & 0xFF) : run;
            src.setPixel(x, 0, (a << 24) | (rng() & 0xFFFFFF));
            // Odd trials draw onto opaque pixels, even ones onto random alphas, so both kinds of
            // destination meet runs and random sources.
            dst.setPixel(x, 0,
                         (trial % 2 ? 0xFF000000u : (rng() & 0xFF000000u)) | (rng() & 0xFFFFFF));
        }
        // The target is a copy, because dst must keep the pixels from before the draw for the
        // expected values below.
        auto target = std::make_shared<RasterImage>(dst);
        RasterGraphics g(target);
        g.drawImage(src, 0, 0);
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(target->pixel(x, 0),
                      RasterGraphics::sourceOver(src.pixel(x, 0), dst.pixel(x, 0)))
                << "trial " << trial << " x " << x;
        }
    }
}

// Drawing onto a picture known to be opaque skips the destination checks;
// the result must not change.
TEST(RasterGraphics, ImageDrawOntoAKnownOpaqueTargetEqualsSourceOver) {
    std::mt19937 rng(9);
    RasterImage src(53, 2), dst(53, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 53; ++x) {
            // Sixteen opaque pixels, sixteen transparent ones, then 21 of random alpha, so one row
            // holds long uniform runs and a mixed end of odd length.
            const uint32_t a = x < 16 ? 255 : x < 32 ? 0 : (rng() & 0xFF);
            src.setPixel(x, y, (a << 24) | (rng() & 0xFFFFFF));
            dst.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFF));
        }
    }
    auto target = std::make_shared<RasterImage>(dst);
    // Must follow the pixel writes, since setPixel drops the flag. It is a promise about the
    // contents and holds here: the loop above gave the destination alpha 255 throughout.
    target->setOpaque(true);
    RasterGraphics g(target);
    g.drawImage(src, 0, 0);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 53; ++x) {
            ASSERT_EQ(target->pixel(x, y),
                      RasterGraphics::sourceOver(src.pixel(x, y), dst.pixel(x, y)))
                << x << "," << y;
        }
    }
    // Drawing an image with transparent parts must not clear the flag, as source-over onto alpha
    // 255 leaves alpha 255.
    EXPECT_TRUE(target->isOpaque());
}

// The checks build on one another: the image starts as not known to be opaque, gains the flag from
// one fill, keeps it through blending and loses it to a direct write.
TEST(RasterGraphics, OpacityIsTrackedThroughDrawingAndForgottenOnDirectWrites) {
    auto image = std::make_shared<RasterImage>(4, 3);
    EXPECT_FALSE(image->isOpaque());
    RasterGraphics g(image);
    g.setColor(0x80FFFFFFu);
    g.fillRect(0, 0, 4, 3);
    EXPECT_FALSE(image->isOpaque());  // translucent
    g.setColor(kInk);
    g.fillRect(0, 0, 3, 3);
    EXPECT_FALSE(image->isOpaque());  // not the whole raster
    // The fill now starts at (-1, -1) and reaches past the far edges. What counts is that the part
    // left after clipping covers the raster, not that the rectangle matches it.
    g.translate(-1, -1);
    g.fillRect(0, 0, 9, 9);
    EXPECT_TRUE(image->isOpaque());
    g.setColor(0x40FF0000u);
    // Neither a translucent shape nor an image without the opaque flag may cost the target its own
    // flag.
    g.fillRoundRect(0, 0, 3, 3, 2, 2);
    RasterImage sprite(2, 2);
    g.drawImage(sprite, 1, 1);
    EXPECT_TRUE(image->isOpaque());  // source-over keeps an opaque picture opaque
    // A direct write can store any alpha, here 0, so the flag has to go at once; a stale one would
    // let later draws skip checks they need.
    image->setPixel(0, 0, 0);
    EXPECT_FALSE(image->isOpaque());
    // An image filled at construction takes the flag from the fill's alpha: 0xFF sets it, and
    // 0xFE, one below, does not.
    EXPECT_TRUE(RasterImage(2, 2, 0xFF000000u).isOpaque());
    EXPECT_FALSE(RasterImage(2, 2, 0xFE000000u).isOpaque());
}

// A source known to be opaque is copied, whole rows or a clipped part.
TEST(RasterGraphics, OpaqueSourceIsCopied) {
    RasterImage src(4, 2, 0xFF0000AAu);
    src.setPixel(1, 1, 0xFF0000BBu);
    // Set after setPixel, which would otherwise drop the flag and send the draw down the blending
    // path.
    src.setOpaque(true);
    for (bool wholeRows : {true, false}) {
        auto target = std::make_shared<RasterImage>(4, 3, kWhite);
        RasterGraphics g(target);
        // At x = 0 the source is as wide as the target and fills rows 1 and 2 from edge to edge.
        // At x = 1 its last column falls off on the right, so three pixels of each row are copied.
        if (wholeRows)
            g.drawImage(src, 0, 1);
        else
            g.drawImage(src, 1, 1);
        const Rows expected =
            wholeRows ? Rows{"....", "aaaa", "abaa"} : Rows{"....", ".aaa", ".aba"};
        EXPECT_EQ(
            testsupport::pixelMap(*target, {{kWhite, '.'}, {0xFF0000AAu, 'a'}, {0xFF0000BBu, 'b'}}),
            expected);
    }
}

struct ImageCase {
    // Also the test's name, under the same limits as ShapeCase's.
    const char* name;
    // Two opposite corners of the destination box, then two of the source box, with the second
    // corner exclusive when the order is ascending. Swapping a pair on one axis mirrors along that
    // axis, whether it is swapped in the destination or in the source.
    int32_t dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2;
    Rows expected;
};

void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageDraws : public testing::TestWithParam<ImageCase> {};

// Source 2 x 2: a b / c d, drawn onto a 6 x 4 raster with a clip of x < 5.
TEST_P(ImageDraws, ScaleMirrorAndClip) {
    // Four different colours, so a mirrored or shifted result cannot pass for the right one.
    RasterImage src(2, 2);
    src.setPixel(0, 0, 0xFF0000AAu);
    src.setPixel(1, 0, 0xFF0000BBu);
    src.setPixel(0, 1, 0xFF0000CCu);
    src.setPixel(1, 1, 0xFF0000DDu);
    auto target = std::make_shared<RasterImage>(6, 4, kWhite);
    RasterGraphics g(target);
    // Column 5 is on the raster but outside the clip. The case that runs from column 3 to 7 would
    // put a 'b' there without it, while column 6 is already beyond the raster.
    g.setClip(0, 0, 5, 4);
    const ImageCase& c = GetParam();
    g.drawImage(src, c.dx1, c.dy1, c.dx2, c.dy2, c.sx1, c.sy1, c.sx2, c.sy2);
    const std::map<uint32_t, char> keys = {{kWhite, '.'},
                                           {0xFF0000AAu, 'a'},
                                           {0xFF0000BBu, 'b'},
                                           {0xFF0000CCu, 'c'},
                                           {0xFF0000DDu, 'd'}};
    EXPECT_EQ(testsupport::pixelMap(*target, keys), c.expected);
}

// A destination pixel takes the source pixel under its centre. Halving 2 x 2 to one pixel maps the
// centre 0.5 to 1.0, which is source pixel (1, 1), hence 'd'. With source columns 1 to 3 over four
// pixels, the centres map to 1.25, 1.75, 2.25 and 2.75: two give 'b', and the other two lie past
// the picture and draw nothing.
INSTANTIATE_TEST_SUITE_P(
    Corners, ImageDraws,
    testing::Values(
        ImageCase{"Doubled", 0, 0, 4, 4, 0, 0, 2, 2, {"aabb..", "aabb..", "ccdd..", "ccdd.."}},
        ImageCase{
            "MirroredLeftRight", 4, 0, 0, 4, 0, 0, 2, 2, {"bbaa..", "bbaa..", "ddcc..", "ddcc.."}},
        ImageCase{"UpsideDown", 0, 4, 4, 0, 0, 0, 2, 2, {"ccdd..", "ccdd..", "aabb..", "aabb.."}},
        ImageCase{"BothSwapped", 2, 2, 0, 0, 0, 0, 2, 2, {"dc....", "ba....", "......", "......"}},
        ImageCase{"SwappedSourceMirrorsToo",
                  0,
                  0,
                  2,
                  2,
                  2,
                  0,
                  0,
                  2,
                  {"ba....", "dc....", "......", "......"}},
        ImageCase{
            "ClippedAtTheRight", 3, 0, 7, 2, 0, 0, 2, 2, {"...aa.", "...cc.", "......", "......"}},
        ImageCase{"HalvedTakesPixelCentres",
                  0,
                  0,
                  1,
                  1,
                  0,
                  0,
                  2,
                  2,
                  {"d.....", "......", "......", "......"}},
        ImageCase{"SourceOutsideThePictureDrawsNothingThere",
                  0,
                  0,
                  4,
                  1,
                  1,
                  0,
                  3,
                  1,
                  {"bb....", "......", "......", "......"}},
        ImageCase{"EmptyBoxDrawsNothing",
                  2,
                  2,
                  2,
                  4,
                  0,
                  0,
                  2,
                  2,
                  {"......", "......", "......", "......"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(RasterGraphics, ImageAtAPointIsClippedAndTranslated) {
    RasterImage src(3, 3, 0xFF0000AAu);
    src.setPixel(1, 1, 0x00000000u);  // transparent hole keeps the background
    Canvas c(5, 5);
    c.g.translate(1, 1);
    // Lands at (3, 3) after the translation, so a 2 x 2 part is visible and the hole falls on the
    // bottom right pixel.
    c.g.drawImage(src, 2, 2);
    // Lands at (-2, -2), which leaves just the source's last pixel, at (0, 0).
    c.g.drawImage(src, -3, -3);
    EXPECT_EQ(testsupport::pixelMap(*c.image, {{kWhite, '.'}, {0xFF0000AAu, 'a'}}),
              (Rows{"a....", ".....", ".....", "...aa", "...a."}));
}

// A glyph of an image font: the part of the picture inside a rectangle, the
// same as cutting the clip, drawing and putting the clip back.
TEST(RasterGraphics, ImageWithinARectangleEqualsACutClipPutBackAfterwards) {
    std::mt19937 rng(11);
    const uint32_t alphas[] = {0, 255, 128, 1, 254};
    RasterImage src(9, 7);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 9; ++x)
            src.setPixel(x, y, (alphas[rng() % 5] << 24) | (rng() & 0xFFFFFF));
    struct Cut {
        int32_t x, y, width, height;
    };
    // Besides ordinary parts, these include rectangles that overhang the picture, miss it, or have
    // a zero or negative size. The last two test the arithmetic: one passes INT32_MAX when its
    // width is added, and the other ends at INT32_MIN + 1 + INT32_MAX = 0, so of a clip starting
    // at row -1 just that row remains.
    const Cut cuts[] = {{2, 1, 3, 4},
                        {0, 0, 1, 1},
                        {-4, -3, 6, 5},
                        {5, 4, 20, 20},
                        {3, 2, -2, 4},
                        {3, 2, 4, 0},
                        {11, 9, 5, 5},
                        {-30, 2, 3, 3},
                        {1, 1, 8, 6},
                        {INT32_MAX - 1, 0, INT32_MAX, 4},
                        {0, INT32_MIN + 1, 5, INT32_MAX}};
    for (const Cut& cut : cuts) {
        // At -2 the 9 by 7 picture hangs over the clip's left and top, at 0 it fits within the
        // clip, and at 3 it hangs over the right and bottom.
        for (int32_t at : {-2, 0, 3}) {
            Canvas plain(14, 12), within(14, 12);
            // Both canvases get the same origin and clip, so the saved state of one can serve
            // below as the reference for the other.
            for (Canvas* c : {&plain, &within}) {
                c->g.translate(1, 2);
                c->g.setClip(0, -1, 10, 8);
            }
            // Held as a copy, because it must still have the uncut clip after clipRect has changed
            // the context's state.
            const platform::DrawingState before = plain.g.state();
            plain.g.clipRect(cut.x, cut.y, cut.width, cut.height);
            plain.g.drawImage(src, at, at - 1);
            plain.g.restoreClip(before);
            within.g.drawImageWithin(src, at, at - 1, cut.x, cut.y, cut.width, cut.height);
            // Compares the full 14 by 12 raster, so a pixel drawn outside the cut fails too.
            ASSERT_EQ(
                std::vector<uint32_t>(within.image->pixels(), within.image->pixels() + 14 * 12),
                std::vector<uint32_t>(plain.image->pixels(), plain.image->pixels() + 14 * 12))
                << "cut " << cut.x << "," << cut.y << " " << cut.width << "x" << cut.height
                << " at " << at;
            // drawImageWithin must leave the clip as it found it; a cut left behind would shrink
            // later draws.
            EXPECT_EQ(within.g.clipLeft(), before.clipX0);
            EXPECT_EQ(within.g.clipWidth(), before.clipX1 - before.clipX0);
            EXPECT_EQ(within.g.clipHeight(), before.clipY1 - before.clipY0);
        }
    }
}

// Stands in for a font: it keeps the calls it receives, to show what reached the renderer, and
// draws a small mask, to show that its pixels go through the context's origin and clip.
class Recorder final : public platform::TextRenderer {
  public:
    void drawString(RasterGraphics& g, std::u16string_view s, int32_t x, int32_t y) override {
        // The view is copied into a string, since its characters need not outlive the call.
        calls.push_back({std::u16string(s), x, y});
        // One ink pixel per character above the baseline, through the mask path.
        const uint8_t mask[] = {1, 0, 1};
        // The mask has three entries on one row and the width is the string's length, so strings
        // given to this renderer must not exceed three characters.
        g.drawMask(x, y - 1, int32_t(s.size()), 1, mask, 3);
    }
    int32_t stringWidth(std::u16string_view s) const override { return int32_t(s.size()); }
    struct Call {
        std::u16string text;
        int32_t x, y;
    };
    std::vector<Call> calls;
};

TEST(RasterGraphics, TextGoesThroughTheFontSeam) {
    Canvas c(6, 3);
    // Must neither fail nor draw; the call count of one further down also shows that this text was
    // not kept for later.
    c.g.drawString(u"ab", 0, 2);  // no font: nothing
    auto font = std::make_shared<Recorder>();
    c.g.setFont(font);
    c.g.translate(1, 0);
    // With the origin at column 1, columns 1 and 2 are open. The mask 1, 0, 1 falls on columns 1
    // to 3: the first is inked, the second is a gap and the third is cut.
    c.g.setClip(0, 0, 2, 3);
    c.g.drawString(u"abc", 0, 2);
    ASSERT_EQ(font->calls.size(), 1u);
    // The renderer gets the whole text although two columns are visible; the cut is made when the
    // mask is drawn.
    EXPECT_EQ(font->calls[0].text, u"abc");
    EXPECT_EQ(c.rows(), (Rows{"......", ".#....", "......"}));
}

// The starting clip is the full raster, so drawing works without a setClip call first.
TEST(RasterGraphics, NewContextsStartWithDefaults) {
    auto image = std::make_shared<RasterImage>(4, 3);
    RasterGraphics g(image);
    EXPECT_EQ(g.color(), 0xFFFFFFFFu);
    EXPECT_EQ(g.clipWidth(), 4);
    EXPECT_EQ(g.clipHeight(), 3);
    EXPECT_EQ(g.originX(), 0);
}

}  // namespace

namespace {

// Draws nothing, as the state test needs a font just to compare pointers.
struct FixedWidthFont final : platform::TextRenderer {
    void drawString(RasterGraphics&, std::u16string_view, int32_t, int32_t) override {}
    int32_t stringWidth(std::u16string_view s) const override { return int32_t(s.size()); }
};

// Everything the state holds, changed at once.
void changeEverything(RasterGraphics& g, const std::shared_ptr<platform::TextRenderer>& font) {
    // Clip, origin, colour and font all differ from what the test sets up, so a field that is not
    // put back shows.
    g.setClip(1, 1, 3, 3);
    g.translate(2, 5);
    g.setColor(0xFF112233u);
    g.setFont(font);
}

TEST(RasterGraphics, DrawingStateSavesAndRestoresAsOneValue) {
    const auto font = std::make_shared<FixedWidthFont>();
    Canvas c;
    c.g.setClip(0, 0, 6, 6);
    c.g.translate(1, 0);
    // A copy, so that the changes below cannot alter the values they are compared with.
    const platform::DrawingState before = c.g.state();

    c.g.save();
    changeEverything(c.g, font);
    // Confirms that the change took effect; otherwise a restore that did nothing would pass.
    EXPECT_EQ(c.g.font(), font);
    c.g.restore();
    c.g.restore();  // nothing left saved: no change
    {
        // The guard puts the state back when this block ends, so the checks that follow cover both
        // ways of restoring.
        const platform::DrawingStateGuard guard(c.g);
        changeEverything(c.g, font);
    }
    {
        const platform::DrawingState& s = c.g.state();
        EXPECT_EQ(s.clipX0, before.clipX0);
        EXPECT_EQ(s.clipX1, before.clipX1);
        EXPECT_EQ(s.clipY1, before.clipY1);
        // The width asked for in setClip is kept in the state beside the resulting clip edges and
        // must be restored with them.
        EXPECT_EQ(s.requestedClipWidth, 6);
        EXPECT_EQ(s.originX, 1);
        EXPECT_EQ(s.originY, 0);
        EXPECT_EQ(s.colour, kInk);
        EXPECT_EQ(s.font, before.font);
    }
    // Drawing after the restore uses the old clip and origin.
    c.g.fillRect(0, 0, 10, 1);
    // The clip was set before the translation and still covers columns 0 to 5, while the fill
    // starts at the origin, column 1. That leaves columns 1 to 5.
    EXPECT_EQ(c.rows()[0], ".#####....");
}

// Long lines take 64-bit steps below 2^30 steps along the major axis and
// 128-bit ones from there; both must land on the pixels the rounding rule
// gives: step i moves the minor axis by (2 i m + n) / (2 n).
TEST(RasterGraphics, LongLinesEitherSideOfTheWideStepsFollowTheRoundingRule) {
    struct Case {
        int64_t n;  // steps along the major axis
        int64_t m;  // steps along the minor axis
    };
    const int64_t edge = int64_t(1) << 30;
    // Step counts just below, at and above 2^30, plus some near INT32_MAX, with slopes from almost
    // flat to almost diagonal.
    const Case cases[] = {{edge - 1, 1},
                          {edge - 1, (edge - 1) / 3},
                          {edge - 1, edge - 2},
                          {edge, 1},
                          {edge, edge / 3},
                          {edge, edge - 1},
                          {edge + 1, edge / 2},
                          {edge + 1, edge},
                          {INT32_MAX - 9, 3},
                          {INT32_MAX - 9, 1000},
                          {INT32_MAX - 9, INT32_MAX - 10}};
    for (const Case& c : cases) {
        for (bool xMajor : {true, false}) {
            // The far end at (7, 5) along the major and minor axes.
            const int64_t major1 = 7 - c.n, minor1 = 5 - c.m;
            Canvas canvas;
            if (xMajor)
                canvas.g.drawLine(int32_t(major1), int32_t(minor1), 7, 5);
            else
                canvas.g.drawLine(int32_t(minor1), int32_t(major1), 5, 7);
            Rows expected(10, "..........");
            for (int64_t major = 0; major < 10; ++major) {
                // The number of the step that reaches this column or row. Positions 8 and 9 lie
                // past the far end at 7 and are skipped.
                const int64_t i = major - major1;
                if (i < 0 || i > c.n) continue;
                // Adding n before dividing by 2 n rounds to the nearest pixel. With m = 1 the
                // single minor step falls halfway along, far off the raster, so positions 0 to 7
                // all lie on minor position 4 + 1 = 5. The product 2 i m comes close to 2^63 in
                // the last case, hence the 128-bit arithmetic.
                const int64_t minor =
                    minor1 + int64_t((__int128(2) * i * c.m + c.n) / (__int128(2) * c.n));
                // A steep enough line is still outside the raster on the minor axis at its first
                // positions; indexing with those values would leave the array.
                if (minor < 0 || minor >= 10) continue;
                (xMajor ? expected[size_t(minor)][size_t(major)]
                        : expected[size_t(major)][size_t(minor)]) = '#';
            }
            EXPECT_EQ(canvas.rows(), expected)
                << c.n << " by " << c.m << (xMajor ? " along x" : " along y");
        }
    }
}

TEST(RasterGraphics, StateFromALargerRasterIsCutToThisOne) {
    auto big = std::make_shared<RasterImage>(40, 40);
    RasterGraphics bg(big);
    bg.setClip(5, 5, 30, 30);
    bg.setColor(kInk);
    Canvas c;
    // The incoming clip spans columns and rows 5 to 34. Cut to a 10 by 10 raster it becomes 5 to
    // 9, so left and top stay and width and height shrink from 30 to 5.
    c.g.setState(bg.state());
    EXPECT_EQ(
        std::vector<int32_t>({c.g.clipLeft(), c.g.clipTop(), c.g.clipWidth(), c.g.clipHeight()}),
        std::vector<int32_t>({5, 5, 5, 5}));
    // Asks for more than the raster holds, so the fill shows the clip actually in force.
    c.g.fillRect(0, 0, 40, 40);
    EXPECT_EQ(c.rows()[9], ".....#####");
}

}  // namespace

namespace {

// One frame with every primitive, translucency and scaled, mirrored images,
// kept as a whole picture: a change anywhere in the raster shows up here.
TEST(RasterGraphics, SceneOfEveryPrimitiveMatchesItsBaseline) {
    // The background is opaque, so the translucent shapes below blend to opaque colours.
    auto target = std::make_shared<RasterImage>(64, 48, 0xFF203040u);
    RasterGraphics g(target);
    g.setColor(0xFFE0C040u);
    g.fillRoundRect(2, 2, 26, 14, 10, 8);
    g.setColor(0xFF40C0E0u);
    g.drawRoundRect(31, 2, 30, 14, 12, 6);
    g.fillArc(2, 19, 18, 18, 30, 300);
    g.setColor(0xFFFFFFFFu);
    g.drawArc(22, 19, 18, 12, -45, 250);
    g.drawLine(0, 47, 63, 20);
    const int32_t xs[] = {44, 62, 50}, ys[] = {20, 30, 45};
    g.setColor(0x80FF4040u);
    g.fillPolygon(xs, ys);
    // Half red over parts of the filled arc and the line, so the order of these calls is part of
    // the picture.
    g.fillRect(10, 30, 30, 10);
    RasterImage sprite(3, 2);
    // Six different greys from 0x000000 to 0xD2D2D2, since 5 x 0x2A is 0xD2 and no channel carries
    // into the next. Being distinct, they show which source pixel landed where.
    for (int32_t i = 0; i < 6; ++i)
        sprite.setPixel(i % 3, i / 3, 0xFF000000u | uint32_t(i * 0x2A2A2A));
    // Enlarges 3 by 2 to 12 by 6, whole factors of 4 and 3. The mirrored draw after it is 8 wide,
    // so its three source columns cannot get equal shares and the rounding shows.
    g.drawImage(sprite, 2, 40, 14, 46, 0, 0, 3, 2);
    g.drawImage(sprite, 30, 46, 22, 40, 0, 0, 3, 2);  // both axes mirrored
    EXPECT_TRUE(testsupport::matchesGolden(*target, "raster-scene"));
}

}  // namespace
