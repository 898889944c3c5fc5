#pragma once

#include <optional>
#include <string>

#include "tests/integration/DesktopSession.h"

struct _XDisplay;

namespace bench {

// A connection of its own to an X display that finds the 800 x 600 window of
// the program under test among the top-level windows and reads its pixels
// back with XGetImage: no process is started and no file written, so it can
// look several times a second while the program is measured.
class WindowReader {
  public:
    static constexpr int32_t WIDTH = 800, HEIGHT = 600;

    // The display that DISPLAY names when none is given.
    explicit WindowReader(const std::string& display = {});
    ~WindowReader();
    WindowReader(const WindowReader&) = delete;
    WindowReader& operator=(const WindowReader&) = delete;

    // A viewable top-level window of 800 x 600; 0 when none.
    unsigned long canvasWindow();
    // The window's pixels; none when it cannot be read (unmapped or gone).
    std::optional<integration::Screenshot> read(unsigned long window);
    // The pixels of the window canvasWindow finds now; none without one.
    std::optional<integration::Screenshot> readCanvas();

  private:
    _XDisplay* m_display;
};

}  // namespace bench
