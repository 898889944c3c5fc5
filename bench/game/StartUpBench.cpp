// The game executable's start-up on the X display that DISPLAY names (run it
// under Xvfb): the time from starting the process to the moment its window
// shows the game's first screen, the sound question, read back from the X
// server; against a bare SDL2 program that opens the same 800 x 600 window and
// presents its first frame the same way. Each round starts both, one after
// the other, in alternating order; counters hold both times and their ratio,
// with min, median and max over the rounds. A process whose window never
// shows its first screen ends the run with an error, and the program then
// exits nonzero.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/RatioReporter.h"
#include "tests/integration/ShellProcess.h"
#include "tests/integration/WindowedSetting.h"

namespace {

using Clock = std::chrono::steady_clock;
using integration::ShellProcess;
using integration::storeWindowedSetting;

constexpr int WIDTH = 800, HEIGHT = 600;

struct NotReached : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// 0xRRGGBB pixels of the window, rows top to bottom.
struct Picture {
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * WIDTH + x]; }
};

// The game's sound question: the image fonts outline their text in these two
// colours, and the question's text stands in the middle rows, above the
// soft-key labels.
bool showsSoundQuestion(const Picture& p) {
    int count = 0, top = HEIGHT, bottom = 0;
    for (int y = 0; y < 540; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const uint32_t c = p.at(x, y);
            if (c != 0x000000 && c != 0x202020) continue;
            ++count;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return count >= 100 && top >= 250 && bottom <= 400;
}

// The bare program's frame: a black bar on grey.
bool showsBareFrame(const Picture& p) {
    return p.at(400, 100) == 0x808080 && p.at(400, 320) == 0x000000 && p.at(50, 320) == 0x808080;
}

int ignoreXErrors(Display*, XErrorEvent*) {
    // A window read while it is unmapped or going away; the next poll looks again.
    return 0;
}

class XServer {
  public:
    XServer() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) throw NotReached("no X display (run under xvfb-run)");
        XSetErrorHandler(ignoreXErrors);
    }
    ~XServer() { XCloseDisplay(m_display); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // A viewable top-level window of 800 x 600; 0 when none.
    Window canvasWindow() {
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
        if (children) XFree(children);
        return found;
    }

    bool read(Window window, Picture& picture) {
        XImage* image = XGetImage(m_display, window, 0, 0, WIDTH, HEIGHT, AllPlanes, ZPixmap);
        if (!image) return false;
        picture.pixels.resize(static_cast<size_t>(WIDTH) * HEIGHT);
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                uint32_t pixel;
                if (image->bits_per_pixel == 32) {
                    pixel = reinterpret_cast<const uint32_t*>(image->data +
                                                              y * image->bytes_per_line)[x];
                } else {
                    pixel = static_cast<uint32_t>(XGetPixel(image, x, y));
                }
                picture.pixels[static_cast<size_t>(y) * WIDTH + x] = pixel & 0xFFFFFF;
            }
        }
        XDestroyImage(image);
        return true;
    }

  private:
    Display* m_display;
};

// Milliseconds from start until a window of the process shows the screen.
// The window is read back every millisecond or so, which places the frame
// within about the time one read takes.
double msToScreen(XServer& x, ShellProcess& process, Clock::time_point start,
                  const std::function<bool(const Picture&)>& shows, const std::string& name) {
    const auto deadline = start + std::chrono::seconds(10);
    Picture picture;
    while (Clock::now() < deadline) {
        const Window window = x.canvasWindow();
        if (window && x.read(window, picture) && shows(picture))
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (process.waitForExit(0)) throw NotReached(name + " ended: " + process.output());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    throw NotReached(name + " never showed its first screen: " + process.output());
}

// The previous process's window must be gone before the next one is timed.
void waitForNoWindow(XServer& x) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (x.canvasWindow()) {
        if (Clock::now() > deadline) throw NotReached("a window of 800 x 600 stays on the display");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

double timeToFirstScreen(XServer& x, const std::string& folder, const std::string& program,
                         const std::function<bool(const Picture&)>& shows,
                         const std::string& name) {
    waitForNoWindow(x);
    const auto start = Clock::now();
    ShellProcess process(folder, program, {}, ShellProcess::WindowSystem::Display);
    const double ms = msToScreen(x, process, start, shows, name);
    // The destructor ends it.
    return ms;
}

struct Round {
    double game = 0, reference = 0, baseline = 0;
};

// ZAVROSK_BASELINE_EXE may name an earlier build of the game, timed in the
// same rounds, for a before-and-after comparison in one run.
const char* baselineGame() {
    const char* path = std::getenv("ZAVROSK_BASELINE_EXE");
    return path && *path ? path : nullptr;
}

// The programs of a round start in an order that turns from round to round.
Round oneRound(XServer& x, const std::string& folder, int round) {
    Round r;
    std::vector<std::function<void()>> runs{
        [&] {
            r.reference = timeToFirstScreen(x, folder, BARE_SDL_WINDOW_EXE, showsBareFrame,
                                            "the bare program");
        },
        [&] { r.game = timeToFirstScreen(x, folder, ZAVROSK_EXE, showsSoundQuestion, "the game"); },
    };
    if (const char* baseline = baselineGame()) {
        runs.push_back([&, baseline] {
            r.baseline =
                timeToFirstScreen(x, folder, baseline, showsSoundQuestion, "the baseline game");
        });
    }
    std::rotate(runs.begin(), runs.begin() + round % static_cast<int>(runs.size()), runs.end());
    for (auto& run : runs) run();
    return r;
}

void startUpOnDisplay(benchmark::State& state) {
    static int round = 0;
    char pattern[] = "/tmp/zavrosk-start-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    try {
        XServer x;
        storeWindowedSetting(folder);
        // Each program once for the file cache before anything is timed.
        if (round == 0) oneRound(x, folder, 0);
        for (auto _ : state) {
            const Round r = oneRound(x, folder, round++);
            state.counters["first_screen_ms"] = r.game;
            state.counters["ref_first_frame_ms"] = r.reference;
            state.counters["first_screen_ratio"] = r.game / r.reference;
            if (baselineGame()) {
                state.counters["baseline_first_screen_ms"] = r.baseline;
                state.counters["baseline_ratio"] = r.baseline / r.reference;
            }
        }
    } catch (const NotReached& e) {
        state.SkipWithError(e.what());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

double maximum(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

}  // namespace

BENCHMARK(startUpOnDisplay)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv);
}
