#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

namespace platform {

// The rows [top, bottom) that any of the edges (each with firstRow and
// endRow) cross inside the clip rows [clipTop, clipBottom).
template <typename Edges>
std::pair<int64_t, int64_t> edgeRows(const Edges& edges, int32_t clipTop, int32_t clipBottom) {
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (const auto& e : edges) {
        top = std::min(top, e.firstRow);
        bottom = std::max(bottom, e.endRow);
    }
    return {std::max<int64_t>(top, clipTop), std::min<int64_t>(bottom, clipBottom)};
}

}  // namespace platform
