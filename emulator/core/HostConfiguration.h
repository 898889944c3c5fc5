#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "base/ProcessState.h"

namespace core {

// How the launchers set the host up before the application starts: the
// canvas, the key codes, the keyboard mode, the handset font, debug output,
// the frame cap and pointer events. The profile, the toolkit and the game
// read it. The canvas size and zoom and the debug switch also change while
// the application runs (rotation, screen-size and zoom actions, hot keys),
// so every number and flag here is atomic; the two texts are written during
// start-up only, before other threads exist.
class HostConfiguration {
  public:
    // The profile's key and game-action codes, as the key map knows them.
    static constexpr int32_t KEY_NUM0 = 48, KEY_NUM1 = 49, KEY_NUM2 = 50, KEY_NUM3 = 51,
                             KEY_NUM4 = 52, KEY_NUM5 = 53, KEY_NUM6 = 54, KEY_NUM7 = 55,
                             KEY_NUM8 = 56, KEY_NUM9 = 57, KEY_STAR = 42, KEY_POUND = 35;
    static constexpr int32_t LEFT = 2, RIGHT = 5, DOWN = 6, FIRE = 8, GAME_A = 9, GAME_B = 10,
                             GAME_C = 11, GAME_D = 12;

    struct ProcessData {
        std::atomic<int32_t> canvasWidth{800};
        std::atomic<int32_t> canvasHeight{600};
        std::atomic<int32_t> canvasZoom{2};
        std::atomic<int32_t> keypadUp{-1};
        std::atomic<int32_t> keypadDown{-2};
        std::atomic<int32_t> keypadLeft{-3};
        std::atomic<int32_t> keypadRight{-4};
        std::atomic<int32_t> keypadOk{-5};
        std::atomic<int32_t> leftSoftkey{-6};
        std::atomic<int32_t> rightSoftkey{-7};
        std::string emuKeyMap;
        std::string emuHandsetFont;  // empty: none named
        std::atomic<bool> emuUsePCKeyboard{false};
        std::atomic<bool> emuShowDebugInfo{false};
        std::atomic<int32_t> emuMaxFPS{0};
        std::atomic<bool> emuHasPointerEvents{false};
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& canvasWidth = base::ProcessState::of<ProcessData>().canvasWidth;
    static constinit inline auto& canvasHeight = base::ProcessState::of<ProcessData>().canvasHeight;
    static constinit inline auto& canvasZoom = base::ProcessState::of<ProcessData>().canvasZoom;
    static constinit inline auto& keypadUp = base::ProcessState::of<ProcessData>().keypadUp;
    static constinit inline auto& keypadDown = base::ProcessState::of<ProcessData>().keypadDown;
    static constinit inline auto& keypadLeft = base::ProcessState::of<ProcessData>().keypadLeft;
    static constinit inline auto& keypadRight = base::ProcessState::of<ProcessData>().keypadRight;
    static constinit inline auto& keypadOk = base::ProcessState::of<ProcessData>().keypadOk;
    static constinit inline auto& leftSoftkey = base::ProcessState::of<ProcessData>().leftSoftkey;
    static constinit inline auto& rightSoftkey = base::ProcessState::of<ProcessData>().rightSoftkey;
    static constinit inline auto& emuKeyMap = base::ProcessState::of<ProcessData>().emuKeyMap;
    static constinit inline auto& emuHandsetFont =
        base::ProcessState::of<ProcessData>().emuHandsetFont;
    static constinit inline auto& emuUsePCKeyboard =
        base::ProcessState::of<ProcessData>().emuUsePCKeyboard;
    static constinit inline auto& emuShowDebugInfo =
        base::ProcessState::of<ProcessData>().emuShowDebugInfo;
    static constinit inline auto& emuMaxFPS = base::ProcessState::of<ProcessData>().emuMaxFPS;
    static constinit inline auto& emuHasPointerEvents =
        base::ProcessState::of<ProcessData>().emuHasPointerEvents;
};

}  // namespace core
