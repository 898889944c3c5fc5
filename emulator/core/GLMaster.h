#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace host {

// Switches of the optional OpenGL path for 2D drawing. Only the generic
// launcher's "-3d" option turns it on.
class GLMaster {
public:
    static inline std::atomic<bool> enabled{false};
    static inline std::atomic<bool> initialized{false};

    // State the 2D drawing path hands to the back end; written and read on the
    // painting thread only.
    static inline int32_t clipX = 0;
    static inline int32_t clipY = 0;
    static inline int32_t clipW = 0;
    static inline int32_t clipH = 0;
    // Red, green, blue, alpha in 0..1.
    static inline std::array<float, 4> currentColor{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace host
