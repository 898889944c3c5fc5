#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The generic command-line launcher: canvas size, soft keys, zoom, debug
// output, handset font set, OpenGL, frame cap, key map and application class.
class Launch {
  public:
    static constexpr const char* MANIFEST_NAME = "META-INF/MANIFEST.MF";
    static constexpr const char* USAGE_EXAMPLE =
        "Launch -canvas 240 320 -zoom 1 -softkeys -21 -22 -font SI-SL55 -keymap SI-SL55";

    // The whole start-up, as the launcher's constructor does it. An option whose
    // values run past the end of the arguments raises
    // ArrayIndexOutOfBoundsException, and a canvas beyond CanvasLimit
    // IllegalArgumentException, before any image or window is made.
    Launch(const std::vector<std::string>& args, const std::string& command = "launch");

    // Applies the options to the host configuration; returns the class named by
    // "-MIDletClass", if any.
    static std::optional<std::string> readOptions(const std::vector<std::string>& args);
    // Raises IllegalArgumentException when the configured canvas at its
    // zoom does not fit CanvasLimit.
    static void checkCanvasSize();
    // The handset font set chosen by canvas area when "-font" names none.
    static std::string fontSetForArea(int64_t area);
    // The class named in the third field of the manifest's "MIDlet-1:" line,
    // or none when the manifest holds no such line.
    static std::optional<std::string> classFromManifest(const std::string& manifest);

    std::vector<std::string> args;
    bool PC_FULLCREEN = false;
};

}  // namespace host
