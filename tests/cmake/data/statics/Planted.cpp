// Mutable statics of every kind the check must name, beside constants it must
// pass over. Each is used, so the optimiser keeps it.
#include <array>
#include <cstdint>
#include <string_view>

namespace planted {

int32_t counter = 0;

struct Holder {
    static int32_t kept;
};
int32_t Holder::kept = 0;

thread_local int32_t perThread = 0;

// Allowed by the fixture's list.
int32_t allowedCounter = 0;

constexpr std::array<int32_t, 4> TABLE{1, 2, 3, 4};
const int32_t LIMIT = 8192;
constexpr std::string_view NAME = "planted";

int32_t& onFirstUse() {
    static int32_t made = 0;
    return made;
}

namespace {

// Allowed by the fixture's list. An optimiser may split a static of internal
// linkage into one symbol per field (clang names them pieces.0, pieces.1),
// which is still the one static the list allows.
struct Pieces {
    int32_t first = 0;
    int32_t second = 0;
};

Pieces& allowedPieces() {
    static constinit Pieces pieces;
    return pieces;
}

}  // namespace

// A name bound while the program starts, not by the compiler.
int32_t& boundAtStartUp = onFirstUse();

int32_t touch(int32_t i) {
    ++counter;
    ++Holder::kept;
    ++perThread;
    ++allowedCounter;
    ++onFirstUse();
    ++boundAtStartUp;
    ++allowedPieces().first;
    allowedPieces().second += i;
    return TABLE[static_cast<size_t>(i) % TABLE.size()] + LIMIT +
           static_cast<int32_t>(NAME.size()) + allowedPieces().first * allowedPieces().second;
}

}  // namespace planted
