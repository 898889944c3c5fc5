/*
 * Runs a program on a private X server and lets a test watch and steer it from outside. The
 * constructor makes a temporary folder, starts Xvfb, learns its display number through a pipe and
 * opens a connection of its own. startProgram then launches the program in that folder with its
 * output going to a file, which the output methods read again on each call. The waiting methods
 * poll until a deadline, while input and screenshots go through xdotool and xwd as child
 * processes. The destructor ends the program, the connection and the server, then removes the
 * folder.
 */
#include "tests/integration/DesktopSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace integration {
namespace {

using Clock = std::chrono::steady_clock;

Display* dpy(void* p) {
    return static_cast<Display*>(p);
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The pointers lead into the strings of args, so args must outlive the result and stay unchanged.
// The closing null is how the spawned program's argument list ends.
std::vector<char*> argvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// The process environment with DISPLAY replaced and the headless switch removed.
std::vector<std::string> environmentFor(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // rfind at position 0 tests for a prefix: DISPLAY=:0 is dropped, but WAYLAND_DISPLAY=x
        // stays. Leaving the old DISPLAY in would give the variable two values.
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("ZAVROSK_HEADLESS=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("SDL_AUDIODRIVER=dummy");
    return env;
}

// Starts a program found through PATH and returns its process id, which the caller must wait for.
// An empty output file name sends the output to /dev/null.
pid_t spawn(std::vector<std::string> args, const std::vector<std::string>& environment,
            const std::string& outputFile, bool closeStandardOutput = false) {
    std::vector<std::string> env = environment;
    std::vector<char*> argv = argvOf(args);
    std::vector<char*> envp = argvOf(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = outputFile.empty() ? "/dev/null" : outputFile;
    // The actions run in the order they are added. Normally descriptor 1 is opened first and
    // copied to 2, so both share one file position and do not overwrite each other. With standard
    // output closed, errors get the file to themselves.
    if (closeStandardOutput) {
        posix_spawn_file_actions_addopen(&actions, 2, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addclose(&actions, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (error != 0) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Counts the zero bits below a colour mask: 0xff00 gives 8. A mask of 0 gives 0 instead of looping
// forever.
int shiftOf(uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// An XWD file of a 24- or 32-bit TrueColor window.
Screenshot readXwd(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    // The fixed part of the header is 25 fields of 4 bytes, stored big-endian.
    if (data.size() < 100) throw std::runtime_error("short xwd file");
    auto field = [&](int i) { return bigEndian32(bytes + 4 * i); };
    const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                   bitsPerPixel = field(11), bytesPerLine = field(12), red = field(14),
                   green = field(15), blue = field(16), colours = field(19);
    // The pixels come after the header, whose stated size includes the window name, and after a
    // colour table of 12 bytes per entry.
    const size_t start = headerSize + static_cast<size_t>(colours) * 12;
    if (bitsPerPixel != 32 || data.size() < start + static_cast<size_t>(bytesPerLine) * height) {
        throw std::runtime_error("unexpected xwd layout");
    }
    Screenshot shot;
    shot.width = static_cast<int32_t>(width);
    shot.height = static_cast<int32_t>(height);
    shot.pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are bytesPerLine apart, which may be more than 4 * width when they are padded.
        const uint8_t* row = bytes + start + static_cast<size_t>(y) * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + 4 * x;
            uint32_t v =
                byteOrder == 0
                    ? (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                    : bigEndian32(p);
            // The masks are taken to be 8 bits wide, so each channel lands in 0 to 255 and the
            // stored pixel is 0xRRGGBB.
            uint32_t r = (v & red) >> shiftOf(red), g = (v & green) >> shiftOf(green),
                     b = (v & blue) >> shiftOf(blue);
            shot.pixels[static_cast<size_t>(y) * width + x] = (r << 16) | (g << 8) | b;
        }
    }
    return shot;
}

}  // namespace

DesktopSession::DesktopSession(int32_t screenWidth, int32_t screenHeight,
                               const std::vector<std::string>& serverOptions) {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/zavrosk-it-XXXXXX";
    m_folder = ::mkdtemp(pattern);
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    // With -displayfd the server picks a free display itself and writes its number and a newline
    // once it is ready. Sessions running side by side therefore do not compete for a number, and
    // reading it also waits for the start.
    std::vector<std::string> args = {
        "Xvfb",
        "-displayfd",
        std::to_string(fds[1]),
        "-screen",
        "0",
        std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24",
        "-nolisten",
        "tcp"};
    args.insert(args.end(), serverOptions.begin(), serverOptions.end());
    std::vector<char*> argv = argvOf(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The server keeps no descriptor of ours: the test's output ends with the test.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int error = posix_spawnp(&m_server, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (error != 0) throw std::runtime_error("cannot start Xvfb");
    // The parent's writing end is closed by now, so a server that dies early gives end of file and
    // an empty number instead of a read that waits forever.
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb gave no display");
    m_display = ":" + number;
    // A window that went away between two requests is an answer, not a failure.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    m_x = XOpenDisplay(m_display.c_str());
    if (!m_x) throw std::runtime_error("cannot open " + m_display);
}

DesktopSession::~DesktopSession() {
    // Once m_hostExit is set the process has been reaped and its id may belong to another one, so
    // it must not be signalled.
    if (m_host > 0 && !m_hostExit) {
        ::kill(m_host, SIGKILL);
        ::waitpid(m_host, nullptr, 0);
    }
    if (m_x) XCloseDisplay(dpy(m_x));
    if (m_server > 0) {
        ::kill(m_server, SIGTERM);
        ::waitpid(m_server, nullptr, 0);
    }
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not let out.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void DesktopSession::start(const std::vector<std::string>& args) {
    startProgram(LAUNCH_TEST, args);
}

void DesktopSession::startProgram(const std::string& program, const std::vector<std::string>& args,
                                  StandardOutput standardOutput) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    // The child inherits the working directory, which belongs to the whole test process, so it is
    // changed just around the launch and then put back.
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(m_folder);
    m_host = spawn(all, environmentFor(m_display), m_folder + "/output.txt",
                   standardOutput == StandardOutput::Closed);
    // Forgets the exit code of an earlier program, which waitForExit would otherwise return for
    // the new one.
    m_hostExit.reset();
    std::filesystem::current_path(previous);
}

std::vector<std::string> DesktopSession::outputLines() const {
    std::ifstream in(m_folder + "/output.txt");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string DesktopSession::output() const {
    std::string all;
    for (const std::string& line : outputLines()) all += line + "\n";
    return all;
}

// Looks for a whole line equal to the wanted text, and looks at least once even with a timeout of
// 0.
bool DesktopSession::waitForLine(const std::string& wanted, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        for (const std::string& line : outputLines()) {
            if (line == wanted) return true;
        }
        pause(20);
    } while (Clock::now() < deadline);
    return false;
}

std::optional<int> DesktopSession::waitForExit(int timeoutMs) {
    // A process can be waited for only once, so later calls answer from the stored code.
    if (m_hostExit) return m_hostExit;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        int status = 0;
        if (::waitpid(m_host, &status, WNOHANG) == m_host) {
            // A program killed by a signal gives 128 plus its number, as in a shell: SIGKILL, 9,
            // gives 137.
            m_hostExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_hostExit;
        }
        pause(5);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

// Looks among the direct children of the root window and returns 0 if none fits in time.
// XQueryTree lists them from bottom to top, so the last match is the topmost one; windows of one
// pixel in width or height are passed over.
unsigned long DesktopSession::window(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        Window root = DefaultRootWindow(dpy(m_x)), parent, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(dpy(m_x), root, &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes a;
                if (XGetWindowAttributes(dpy(m_x), children[i], &a) && a.map_state == IsViewable &&
                    a.width > 1 && a.height > 1) {
                    found = children[i];
                }
            }
            if (children) XFree(children);
        }
        if (found) return found;
        pause(20);
    } while (Clock::now() < deadline);
    return 0;
}

Geometry DesktopSession::geometry(unsigned long window) {
    XWindowAttributes a;
    // The error handler set in the constructor lets this call return 0 for a window that is gone;
    // Xlib's default handler would end the test process.
    if (!XGetWindowAttributes(dpy(m_x), window, &a)) return {};
    Window child;
    int x = 0, y = 0;
    // The attributes give a position relative to the parent, so the window's corner is translated
    // to root coordinates.
    XTranslateCoordinates(dpy(m_x), window, DefaultRootWindow(dpy(m_x)), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

bool DesktopSession::viewable(unsigned long window) {
    XWindowAttributes a;
    return XGetWindowAttributes(dpy(m_x), window, &a) && a.map_state == IsViewable;
}

Geometry DesktopSession::waitForGeometry(unsigned long window, const Geometry& wanted,
                                         int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Geometry seen;
    do {
        seen = geometry(window);
        if (seen.x == wanted.x && seen.y == wanted.y && seen.width == wanted.width &&
            seen.height == wanted.height) {
            return seen;
        }
        pause(20);
    } while (Clock::now() < deadline);
    // On a timeout the last geometry seen is returned, so a failed comparison can show where the
    // window really was.
    return seen;
}

// Waits without a time limit, and gives -1 for a child ended by a signal.
int DesktopSession::runAndWait(const std::vector<std::string>& args) {
    pid_t pid = spawn(args, environmentFor(m_display), "");
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DesktopSession::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    if (runAndWait(all) != 0) throw std::runtime_error("xdotool failed");
}

// Each call overwrites the same file, and keepShot converts whatever the latest call left there.
Screenshot DesktopSession::shoot(unsigned long window) {
    const std::string file = m_folder + "/shot.xwd";
    if (runAndWait({"xwd", "-id", std::to_string(window), "-silent", "-out", file}) != 0) {
        throw std::runtime_error("xwd failed");
    }
    return readXwd(file);
}

void DesktopSession::keepShot(const std::string& name) {
    const char* folder = std::getenv("ZAVROSK_TEST_SCREENS");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    runAndWait(
        {"convert", "xwd:" + m_folder + "/shot.xwd", std::string(folder) + "/" + name + ".png"});
}

// Sends the message a window manager sends for its close button, so the program can shut down in
// its own way instead of being killed.
void DesktopSession::close(unsigned long window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy(m_x), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy(m_x), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy(m_x), window, False, NoEventMask, &event);
    // Xlib buffers requests; without the flush the message could wait here until some later call.
    XFlush(dpy(m_x));
}

}  // namespace integration
