// The byte buffer against std::vector doing the same work.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/common/RatioReporter.h"
#include "emulator/core/ByteArray.h"

namespace {

// Times two ways of filling a byte buffer, byte by byte and in one bulk write, each with
// core::ByteArray and with a std::vector of int8_t. Each iteration starts from a new, empty
// buffer, so allocation and growth count towards the time. It ends by passing the data pointer to
// DoNotOptimize, which keeps the compiler from dropping the work.
constexpr int kBytes = 1'000'000;

void writeBytesOurs(benchmark::State& state) {
    for (auto _ : state) {
        core::ByteArray buffer;
        for (int i = 0; i < kBytes; ++i) buffer.writeByte(i);
        benchmark::DoNotOptimize(buffer.getData()->data());
    }
}

void writeBytesReference(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int8_t> buffer;
        // The reference is the vector's own growth, so nothing is reserved.
        // NOLINTNEXTLINE(performance-inefficient-vector-operation)
        for (int i = 0; i < kBytes; ++i) buffer.push_back(static_cast<int8_t>(i));
        benchmark::DoNotOptimize(buffer.data());
    }
}

const std::vector<int8_t>& mebibyte() {
    // Built on the first call, which comes from inside a timed loop; later calls return the same
    // 1,048,576 bytes, so both bulk cases copy one source.
    static const std::vector<int8_t> data(1 << 20, 0x5A);
    return data;
}

void bulkWriteOurs(benchmark::State& state) {
    for (auto _ : state) {
        core::ByteArray buffer;
        buffer.write(mebibyte());
        benchmark::DoNotOptimize(buffer.getData()->data());
    }
}

void bulkWriteReference(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int8_t> buffer;
        buffer.insert(buffer.end(), mebibyte().begin(), mebibyte().end());
        benchmark::DoNotOptimize(buffer.data());
    }
}

}  // namespace

BENCHMARK(writeBytesOurs)->Name("ByteArray/writeByte_1M/ours");
BENCHMARK(writeBytesReference)->Name("ByteArray/writeByte_1M/reference");
BENCHMARK(bulkWriteOurs)->Name("ByteArray/write_1MiB/ours");
BENCHMARK(bulkWriteReference)->Name("ByteArray/write_1MiB/reference");

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv);
}
