/*
 * Grows one band of rows by merging ranges that touch it, and reports what lies outside.
 */
#include "emulator/core/CoveredRows.h"

#include <algorithm>

namespace core {

bool CoveredRows::add(int32_t top, int32_t bottom) {
    if (bottom <= top) return false;
    if (m_bottom <= m_top) {
        m_top = top;
        m_bottom = bottom;
        return true;
    }
    // Touching counts as joined: band [0,100) plus [100,150) gives [0,150), while [160,200) would
    // leave a gap and is refused.
    if (bottom < m_top || top > m_bottom) return false;
    m_top = std::min(m_top, top);
    m_bottom = std::max(m_bottom, bottom);
    return true;
}

std::vector<std::pair<int32_t, int32_t>> CoveredRows::uncovered(int32_t height) const {
    if (m_bottom <= m_top) return {{0, height}};
    std::vector<std::pair<int32_t, int32_t>> rows;
    if (m_top > 0) rows.emplace_back(0, std::min(m_top, height));
    if (m_bottom < height) rows.emplace_back(std::max(m_bottom, 0), height);
    return rows;
}

}  // namespace core
