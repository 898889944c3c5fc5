#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace integration {

struct Geometry {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// A picture read back from the X server: 0xRRGGBB pixels, rows top to bottom.
struct Screenshot {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A private Xvfb server of a given size, a working folder, and the host
// executable started in it with its output captured to a file.
class DesktopSession {
  public:
    // serverOptions: further Xvfb arguments.
    DesktopSession(int32_t screenWidth, int32_t screenHeight,
                   const std::vector<std::string>& serverOptions = {});
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    const std::string& folder() const { return m_folder; }
    // The X display name of the private server (":N").
    const std::string& display() const { return m_display; }

    // Starts launch-test with the arguments in the folder.
    void start(const std::vector<std::string>& args);
    // How the program's standard output is set up: into the output file
    // with its errors, or closed, as some desktop launchers start programs
    // (the output file then holds only the errors).
    enum class StandardOutput { Captured, Closed };

    // Starts another executable with the arguments in the folder.
    void startProgram(const std::string& program, const std::vector<std::string>& args,
                      StandardOutput standardOutput = StandardOutput::Captured);
    // Waits until the output holds the line; false after the timeout.
    bool waitForLine(const std::string& line, int timeoutMs = 5000);
    std::vector<std::string> outputLines() const;
    // The whole output so far, one line after another, for failure messages.
    std::string output() const;
    // The exit code once the process has ended within the timeout.
    std::optional<int> waitForExit(int timeoutMs);
    // The program started last, and the X server's process.
    pid_t programPid() const { return m_host; }
    pid_t serverPid() const { return m_server; }

    // The host's top-level window (waits for it to be mapped); 0 when none.
    unsigned long window(int timeoutMs = 5000);
    Geometry geometry(unsigned long window);
    // Whether the window exists and is mapped.
    bool viewable(unsigned long window);
    // Waits until the window has the geometry; the last geometry seen otherwise.
    Geometry waitForGeometry(unsigned long window, const Geometry& wanted, int timeoutMs = 5000);
    // Runs xdotool with the arguments against this server and waits for it.
    void xdotool(const std::vector<std::string>& args);
    // A screenshot of the window taken with xwd.
    Screenshot shoot(unsigned long window);
    // Keeps the last screenshot as NAME.png in the folder that
    // ZAVROSK_TEST_SCREENS names, for a person to look at; nothing without it.
    void keepShot(const std::string& name);
    // Asks the window to close, as a window manager's close button does.
    void close(unsigned long window);

  private:
    int runAndWait(const std::vector<std::string>& args);

    pid_t m_server = -1;
    std::string m_display;
    std::string m_folder;
    pid_t m_host = -1;
    std::optional<int> m_hostExit;
    void* m_x = nullptr;  // Display*
};

}  // namespace integration
