/*
 * Describes triangle strips over vertex indices and answers questions about them by strip or by
 * triangle. The constructors check everything up front, so the later methods index without further
 * range checks. An empty index list marks the implicit form, where strips follow one another from
 * the first index; explicit strips use consecutive runs of the copied list. The per-strip runs and
 * the highest index are derived by validate, which draw, getIndices and getMaxIndex call first
 * while dirtyState is set.
 */
#include "m3g/TriangleStripArray.h"

#include <algorithm>
#include <string>

#include "base/Errors.h"

namespace m3g {

namespace {

constexpr int64_t MAX_INDEX = 65535;

// Refuses both a missing list and an empty one, so every constructed array has at least one strip.
std::span<const int32_t> requireLengths(std::optional<std::span<const int32_t>> lengths) {
    if (!lengths) {
        throw base::NullPointerException("strip lengths are null");
    }
    if (lengths->empty()) {
        throw base::IllegalArgumentException("no strips");
    }
    return *lengths;
}

void tooShort(int32_t length) {
    throw base::IllegalArgumentException("strip length " + std::to_string(length));
}

}  // namespace

// For first index 10 and lengths {3, 4}, end runs 10, 13, 17 and the triangles add up to 1 + 2 =
// 3.
TriangleStripArray::TriangleStripArray(int32_t first,
                                       std::optional<std::span<const int32_t>> lengths)
    : firstIndex(first) {
    const std::span<const int32_t> strips = requireLengths(lengths);
    if (first < 0) {
        throw base::IndexOutOfBoundsException("first index " + std::to_string(first));
    }
    int64_t end = first;
    for (const int32_t length : strips) {
        // A strip needs three vertices for its first triangle. Bounding the length here and end
        // below keeps the sums small enough for the 32-bit arithmetic in draw and validate.
        if (length < 3 || length > MAX_INDEX) {
            tooShort(length);
        }
        end += length;
        // end is one past the last vertex, so the highest index an implicit strip can use is
        // 65534.
        if (end > MAX_INDEX) {
            throw base::IndexOutOfBoundsException("strips end at " + std::to_string(end));
        }
        // Each vertex after the first two completes one more triangle.
        numTriangles += length - 2;
    }
    stripLengths.assign(strips.begin(), strips.end());
}

TriangleStripArray::TriangleStripArray(std::optional<std::span<const int32_t>> list,
                                       std::optional<std::span<const int32_t>> lengths) {
    if (!list) {
        throw base::NullPointerException("indices are null");
    }
    const std::span<const int32_t> strips = requireLengths(lengths);
    if (list->size() < 3) {
        throw base::IllegalArgumentException("fewer than 3 indices");
    }
    // Checks the whole list, including entries that no strip uses, so that the narrowing to 16
    // bits below loses nothing.
    for (const int32_t index : *list) {
        if (index < 0 || index > MAX_INDEX) {
            throw base::IndexOutOfBoundsException("index " + std::to_string(index));
        }
    }
    // 64-bit: many long strips must not wrap past the check.
    int64_t total = 0;
    for (const int32_t length : strips) {
        if (length < 3) {
            tooShort(length);
        }
        total += length;
    }
    if (total > static_cast<int64_t>(list->size())) {
        throw base::IllegalArgumentException("strips need " + std::to_string(total) +
                                             " indices, got " + std::to_string(list->size()));
    }
    for (const int32_t length : strips) {
        numTriangles += length - 2;
    }
    // Only the first total indices are kept; surplus ones are dropped. As total is at least 3,
    // indices is never empty here, which is what tells this form from the implicit one.
    stripLengths.assign(strips.begin(), strips.end());
    indices.reserve(static_cast<size_t>(total));
    for (int64_t i = 0; i < total; ++i) {
        indices.push_back(static_cast<uint16_t>((*list)[static_cast<size_t>(i)]));
    }
}

std::shared_ptr<Object3D> TriangleStripArray::createClone() const {
    // The private default constructor is out of reach for make_shared, hence the plain new. It
    // skips the argument checks, which the source has already passed.
    std::shared_ptr<TriangleStripArray> clone(new TriangleStripArray());
    clone->copy(*this);
    clone->stripLengths = stripLengths;
    clone->indices = indices;
    clone->firstIndex = firstIndex;
    clone->maxIndex = maxIndex;
    clone->numTriangles = numTriangles;
    clone->stripIndices = stripIndices;
    // Copied along with the derived data, so a clone of an array not yet validated does that work
    // itself on first use.
    clone->dirtyState = dirtyState;
    return clone;
}

// Fills one entry per strip. Implicit strips 3 and 4 long from index 10 give first 10 with count
// 3, then first 13 with count 4. Explicit strips carry their own indices and have first 0.
void TriangleStripArray::draw(std::vector<StripDraw>& out) {
    if (dirtyState) {
        validate();
    }
    out.resize(stripLengths.size());
    int32_t start = firstIndex;
    for (size_t s = 0; s < stripLengths.size(); ++s) {
        StripDraw& d = out[s];
        d.count = stripLengths[s];
        if (indices.empty()) {
            d.first = start;
            // The caller may pass a vector used before, whose entries could still hold indices
            // from an explicit strip.
            d.indices.clear();
            start += stripLengths[s];
        } else {
            d.first = 0;
            d.indices.assign(stripIndices[s].begin(), stripIndices[s].end());
        }
    }
}

// Finds the strip by subtracting each strip's triangle count from the number. With strips 3 and 4
// long from index 10, triangle 2 skips the first strip, becomes t = 1 at start 13 and yields 14,
// 15, 16. An out-of-range number returns false and leaves out alone.
bool TriangleStripArray::getIndices(int32_t triangle, std::span<int32_t> out) {
    if (out.size() < 3) {
        throw base::IllegalArgumentException("three indices need room");
    }
    if (dirtyState) {
        validate();
    }
    if (triangle < 0 || triangle >= numTriangles) {
        return false;
    }
    int32_t t = triangle;
    int32_t start = firstIndex;
    for (size_t s = 0; s < stripLengths.size(); ++s) {
        const int32_t triangles = stripLengths[s] - 2;
        if (t < triangles) {
            for (int32_t k = 0; k < 3; ++k) {
                out[static_cast<size_t>(k)] =
                    indices.empty() ? start + t + k : stripIndices[s][static_cast<size_t>(t + k)];
            }
            return true;
        }
        t -= triangles;
        start += stripLengths[s];
    }
    return false;
}

int32_t TriangleStripArray::getMaxIndex() {
    if (dirtyState) {
        validate();
    }
    return maxIndex;
}

// Needs to run once only, since nothing changes the strips after construction. In the implicit
// form the last vertex is the highest: 10 + 7 - 1 = 16 for strips 3 and 4 long from index 10.
void TriangleStripArray::validate() {
    if (indices.empty()) {
        int32_t sum = 0;
        for (const int32_t length : stripLengths) {
            sum += length;
        }
        maxIndex = firstIndex + sum - 1;
    } else {
        stripIndices.clear();
        maxIndex = 0;
        auto run = indices.begin();
        for (const int32_t length : stripLengths) {
            // Stays within indices because the constructor kept exactly as many entries as the
            // lengths add up to.
            const auto end = run + length;
            stripIndices.emplace_back(run, end);
            maxIndex = std::max<int32_t>(maxIndex, *std::max_element(run, end));
            run = end;
        }
    }
    dirtyState = false;
}

}  // namespace m3g
