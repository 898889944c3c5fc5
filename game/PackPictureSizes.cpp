/*
 * Finds a picture's width and height by checking the first 24 bytes of its PNG data, and remembers
 * the answer for each resource id. Negative ids, missing data and refused headers all give the
 * default size.
 */
#include "game/PackPictureSizes.h"

#include <array>

#include "toolkit/Resource.h"

namespace game {

namespace {

constexpr std::array<uint8_t, 16> kSignatureAndHeaderChunk = {
    0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
// Larger sides are no picture this game could hold.
constexpr uint32_t kMaxSide = 16384;

uint32_t be32(const toolkit::Bytes& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}

PictureSize readHeader(const toolkit::Bytes& b) {
    // Signature and chunk start fill bytes 0 to 15, the width follows at 16 and the height at 20,
    // so 24 bytes are needed.
    if (b.size() < 24) return {};
    for (size_t i = 0; i < kSignatureAndHeaderChunk.size(); ++i) {
        if (static_cast<uint8_t>(b[i]) != kSignatureAndHeaderChunk[i]) return {};
    }
    const uint32_t w = be32(b, 16);
    const uint32_t h = be32(b, 20);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return {};
    return {static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

}  // namespace

PictureSize PackPictureSizes::pictureSize(int32_t resourceId) const {
    if (resourceId < 0) return {};
    auto found = m_sizes.find(resourceId);
    if (found != m_sizes.end()) return found->second;
    PictureSize size;
    if (auto bytes = toolkit::Resource::getResourceBytes(resourceId)) size = readHeader(*bytes);
    // A failed read is stored as well, so the same id is not fetched again.
    m_sizes.emplace(resourceId, size);
    return size;
}

}  // namespace game
