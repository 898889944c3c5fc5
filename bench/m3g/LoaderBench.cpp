/*
 * Measures how long the loader takes on a generated mesh file against bare zlib decompression of
 * the same scene's payload, so the ratio shows what loading costs beyond inflating. Both scenes
 * are built before anything is registered, which keeps their construction out of the timed loops.
 */
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "base/Errors.h"
#include "bench/common/RatioReporter.h"
#include "m3g/Loader.h"
#include "tests/m3g/WriterScenes.h"

namespace {

using Scene = m3gtest::WrittenScene;

void loadScene(benchmark::State& state, const Scene& scene) {
    for (auto _ : state) {
        auto roots = m3g::Loader::load(std::span<const int8_t>(scene.file), 0);
        benchmark::DoNotOptimize(roots.data());
    }
}

void inflateOnly(benchmark::State& state, const Scene& scene) {
    // Sized once to the full inflated length: uncompress fails when the output does not fit, and
    // allocating here keeps that cost out of the loop.
    std::vector<uint8_t> out(scene.inflatedLength);
    for (auto _ : state) {
        // uncompress overwrites length with the bytes produced, so the buffer size is set again on
        // each pass.
        uLongf length = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &length, scene.payload.data(),
                       static_cast<uLong>(scene.payload.size())) != Z_OK) {
            state.SkipWithError("uncompress failed");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Pairs "<case>/ours" and "<case>/reference"; the ratios follow the table.
    const Scene small = m3gtest::writeMeshScene(300);
    const Scene large = m3gtest::writeMeshScene(3000);
    benchmark::RegisterBenchmark("load-vs-inflate/300-vertices/ours", loadScene, small);
    benchmark::RegisterBenchmark("load-vs-inflate/300-vertices/reference", inflateOnly, small);
    benchmark::RegisterBenchmark("load-vs-inflate/3000-vertices/ours", loadScene, large);
    benchmark::RegisterBenchmark("load-vs-inflate/3000-vertices/reference", inflateOnly, large);
    return bench::runWithRatios(argc, argv);
}
