/*
 * Starts the emulator from its command line: the Launch constructor runs the whole sequence from
 * usage text to starting the application. Options are written straight into the shared
 * HostConfiguration, then checked together, and only after that are the off-screen image and
 * window set up from them. The application class comes from the -MIDletClass option or else from
 * the manifest. Errors in the options leave the constructor as exceptions, while a missing or
 * unusable manifest is reported and ends the launch without starting an application.
 */
#include "emulator/host/Launch.h"

#include <algorithm>
#include <cstdio>

#include "base/ConsoleOutput.h"
#include "base/Errors.h"
#include "base/Text.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostFiles.h"
#include "emulator/host/CanvasLimit.h"
#include "emulator/host/Emulator.h"

using core::Bytes;
using core::DebugOutput;
using core::GLMaster;
using core::HostConfiguration;
using core::HostFiles;

namespace host {

namespace {

// The value at position i, or the launcher's failure naming the option.
const std::string& valueAt(const std::vector<std::string>& args, size_t i,
                           const std::string& option) {
    // Callers advance the position before calling, so this is the bounds check for it. As a
    // missing value throws, a position that passed here can be used again by the tests that
    // follow.
    if (i >= args.size()) {
        throw base::ArrayIndexOutOfBoundsException("option " + option + " is missing its value");
    }
    return args[i];
}

}  // namespace

// Arguments that match no option are skipped without a message, and a repeated option overrides
// the earlier one. Returns the class name, or nothing when -MIDletClass was not given.
std::optional<std::string> Launch::readOptions(const std::vector<std::string>& args) {
    std::optional<std::string> className;
    for (size_t i = 0; i < args.size(); ++i) {
        // Each test looks at the current position, which a test that consumes
        // values moves; a value that is no integer abandons its option there.
        try {
            // For "-canvas 240 320" the position ends on 320 and the loop steps past it. For
            // "-canvas 240 -zoom 2" the width is set, -zoom fails to parse as the height, and the
            // position stays on it, so the -zoom test below still picks it up.
            if (args[i] == "-canvas") {
                ++i;
                HostConfiguration::canvasWidth = base::parseInt(valueAt(args, i, "-canvas"));
                ++i;
                HostConfiguration::canvasHeight = base::parseInt(valueAt(args, i, "-canvas"));
            } else if (args[i] == "-softkeys") {
                ++i;
                HostConfiguration::leftSoftkey = base::parseInt(valueAt(args, i, "-softkeys"));
                ++i;
                HostConfiguration::rightSoftkey = base::parseInt(valueAt(args, i, "-softkeys"));
            }
        } catch (const base::NumberFormatException&) {
        }
        try {
            if (args[i] == "-zoom") {
                ++i;
                // Parsed into a local first, so a refused zoom never reaches the configuration.
                const int32_t zoom = base::parseInt(valueAt(args, i, "-zoom"));
                // A zoom below one would make the window a pixel or nothing.
                if (zoom < 1) {
                    throw base::IllegalArgumentException("option -zoom needs 1 or more, not " +
                                                         args[i]);
                }
                HostConfiguration::canvasZoom = zoom;
            }
        } catch (const base::NumberFormatException&) {
        }
        if (args[i] == "-debug") HostConfiguration::emuShowDebugInfo = true;
        if (args[i] == "-font") {
            ++i;
            HostConfiguration::emuHandsetFont = valueAt(args, i, "-font");
        }
        if (args[i] == "-3d") GLMaster::enabled = true;
        try {
            if (args[i] == "-maxFPS") {
                ++i;
                HostConfiguration::emuMaxFPS = base::parseInt(valueAt(args, i, "-maxFPS"));
            }
        } catch (const base::NumberFormatException&) {
        }
        if (args[i] == "-keymap") {
            ++i;
            const std::string& name = valueAt(args, i, "-keymap");
            HostConfiguration::emuKeyMap = name;
            // This keymap also sets both softkeys, so the order of options matters: "-softkeys -6
            // -7 -keymap SI-SL55" ends with -1 and -4, while the reverse order keeps -6 and -7. PC
            // only turns on the keyboard mode, and any other name is stored and changes no key
            // codes.
            if (name == "SI-SL55") {
                HostConfiguration::keypadUp = -59;
                HostConfiguration::keypadDown = -60;
                HostConfiguration::keypadLeft = -61;
                HostConfiguration::keypadRight = -62;
                HostConfiguration::keypadOk = -5;
                HostConfiguration::leftSoftkey = -1;
                HostConfiguration::rightSoftkey = -4;
            } else if (name == "PC") {
                HostConfiguration::emuUsePCKeyboard = true;
            }
        }
        if (args[i] == "-MIDletClass") {
            ++i;
            className = valueAt(args, i, "-MIDletClass");
        }
    }
    return className;
}

// Runs after all options are read, because canvas and zoom may come in either order and only the
// two together can be judged.
void Launch::checkCanvasSize() {
    const int32_t width = HostConfiguration::canvasWidth, height = HostConfiguration::canvasHeight;
    const int32_t zoom = HostConfiguration::canvasZoom;
    if (CanvasLimit::fits(width, height, zoom)) return;
    throw base::IllegalArgumentException(
        "canvas " + std::to_string(width) + "x" + std::to_string(height) + " at zoom " +
        std::to_string(zoom) + " is too large: the canvas times the zoom may be at most " +
        std::to_string(CanvasLimit::MAX_CANVAS_SIDE) + " pixels on each side");
}

std::string Launch::fontSetForArea(int64_t area) {
    // Tested from the largest area down, so the first match is the right one: 240x320 is 76800 and
    // gives SE-S700, 176x208 is 36608 and gives NK-6600, 128x128 is 16384 and gives NK-3300.
    if (area >= 56000) return "SE-S700";
    if (area >= 28000) return "NK-6600";
    if (area >= 18000) return "NK-6020";
    if (area >= 12000) return "NK-3300";
    return "SI-SL55";
}

// Takes the third comma-separated field of the MIDlet-1 entry: "MIDlet-1: Game, /i.png, a.Main"
// gives "a.Main". Returns nothing if the key, either comma or the name itself is missing.
std::optional<std::string> Launch::classFromManifest(const std::string& manifest) {
    size_t key = manifest.find("MIDlet-1:");
    if (key == std::string::npos) return std::nullopt;
    size_t first = manifest.find(',', key);
    if (first == std::string::npos) return std::nullopt;
    // Searching from just after the first comma lets the icon be empty, as in "Game,,a.Main".
    size_t second = manifest.find(',', first + 1);
    if (second == std::string::npos) return std::nullopt;
    size_t end = manifest.find('\r', second + 1);
    // The field stops before the next carriage return, or runs to the end of the text if there is
    // none. With the second comma at 12 and the return at 16, the length is 16 - 12 - 1 = 3.
    std::string field = manifest.substr(
        second + 1, end == std::string::npos ? std::string::npos : end - second - 1);
    std::u16string name = base::trim(base::fromUtf8(field));
    if (name.empty()) return std::nullopt;
    return base::toUtf8(name);
}

Launch::Launch(const std::vector<std::string>& arguments, const std::string& command)
    : args(arguments) {
    DebugOutput::printLine(" ");
    DebugOutput::printLine("QuillibarEmu v2.1 - Rev.5");
    DebugOutput::printLine("-------------------------");
    DebugOutput::printLine(" ");
    DebugOutput::printLine("usage:");
    DebugOutput::printLine(command + " " + USAGE_EXAMPLE);
    DebugOutput::printLine(" ");

    auto* emulator = new Emulator();  // lives until the process ends
    std::optional<std::string> className = readOptions(args);
    // Checked before anything is sized from these values; a canvas that is too large throws, and
    // no window is opened.
    checkCanvasSize();
    // A font named with -font wins; otherwise the canvas area picks one, which is why the options
    // have to be read first.
    if (HostConfiguration::emuHandsetFont.empty()) {
        // Widened before multiplying, so the product is not computed in 32 bits.
        int64_t area =
            static_cast<int64_t>(HostConfiguration::canvasWidth) * HostConfiguration::canvasHeight;
        HostConfiguration::emuHandsetFont = fontSetForArea(area);
    }

    DebugOutput::printLine("Current configuration:");
    DebugOutput::printLine("----------------------");
    DebugOutput::printLine("Canvas: " + std::to_string(HostConfiguration::canvasWidth) + "x" +
                           std::to_string(HostConfiguration::canvasHeight));
    DebugOutput::printLine("Zoom: x" + std::to_string(HostConfiguration::canvasZoom));
    DebugOutput::printLine("Softkeys: (" + std::to_string(HostConfiguration::leftSoftkey) + ")(" +
                           std::to_string(HostConfiguration::rightSoftkey) + ")");
    DebugOutput::printLine("Font: " + HostConfiguration::emuHandsetFont);
    DebugOutput::printLine("Keymap: " + HostConfiguration::emuKeyMap);
    DebugOutput::printLine(" ");

    // The configuration has to be complete by now, since the window takes its size and zoom from
    // it.
    emulator->emuInit();
    emulator->setupWindow(PC_FULLCREEN);

    // A class given on the command line starts at once and the manifest is not read.
    if (className) {
        emulator->emuStart(*className);
        return;
    }
    std::optional<Bytes> manifest;
    try {
        manifest = HostFiles::loadFile(MANIFEST_NAME);
    } catch (const base::Exception&) {
        // A load that throws is treated like one that returns nothing, and both end in the return
        // below.
        manifest.reset();
    }
    if (!manifest) {
        DebugOutput::printLine(MANIFEST_NAME);
        return;
    }
    std::optional<std::string> name =
        classFromManifest(std::string(manifest->begin(), manifest->end()));
    // The manifest is there but names no class. This goes to the error stream, and the constructor
    // returns normally with no application started.
    if (!name) {
        base::ConsoleOutput::err().writeLine(
            std::string(MANIFEST_NAME) +
            ": no usable \"MIDlet-1:\" line (expected MIDlet-1: name, icon, class)");
        return;
    }
    emulator->emuStart(*name);
}

}  // namespace host
