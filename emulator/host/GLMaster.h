#pragma once

#include <atomic>

namespace host {

// Switches of the optional OpenGL path for 2D drawing. Only the generic
// launcher's "-3d" option turns it on.
class GLMaster {
public:
    static inline std::atomic<bool> enabled{false};
    static inline std::atomic<bool> initialized{false};
};

}  // namespace host
