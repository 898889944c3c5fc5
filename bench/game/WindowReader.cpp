/*
 * Finds a mapped window of a fixed size on an X display and copies its pixels into a Screenshot.
 * One connection is opened in the constructor, shared by the lookups and reads, and closed in the
 * destructor. A window can vanish between being found and being read, so X errors are swallowed
 * and a failed call comes back as zero or an empty optional.
 */
#include "bench/game/WindowReader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "bench/game/NotReached.h"

namespace bench {
namespace {

int ignoreXErrors(Display*, XErrorEvent*) {
    // A window read while it is unmapped or going away; the next look tries again.
    return 0;
}

}  // namespace

WindowReader::WindowReader(const std::string& display)
    : m_display(XOpenDisplay(display.empty() ? nullptr : display.c_str())) {
    if (!m_display) throw NotReached("cannot open the X display " + display);
    // Xlib's default handler ends the program on a protocol error. The handler is set for the
    // whole process, not for this connection alone.
    XSetErrorHandler(ignoreXErrors);
}

WindowReader::~WindowReader() {
    XCloseDisplay(m_display);
}

unsigned long WindowReader::canvasWindow() {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable &&
            a.width == WIDTH && a.height == HEIGHT)
            found = children[i];
    }
    // XQueryTree allocates the list of children and leaves it to the caller to free.
    if (children) XFree(children);
    return found;
}

std::optional<integration::Screenshot> WindowReader::read(unsigned long window) {
    XImage* image = XGetImage(m_display, window, 0, 0, WIDTH, HEIGHT, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    integration::Screenshot shot;
    shot.width = WIDTH;
    shot.height = HEIGHT;
    shot.pixels.resize(static_cast<size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < WIDTH; ++x) {
            const uint32_t pixel = image->bits_per_pixel == 32
                                       ? row[x]
                                       : static_cast<uint32_t>(XGetPixel(image, x, y));
            // Keeps the low 24 bits, so the unused top byte cannot upset a comparison: 0xFF102030
            // becomes 0x102030.
            shot.pixels[static_cast<size_t>(y) * WIDTH + x] = pixel & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return shot;
}

std::optional<integration::Screenshot> WindowReader::readCanvas() {
    const unsigned long window = canvasWindow();
    return window ? read(window) : std::nullopt;
}

}  // namespace bench
