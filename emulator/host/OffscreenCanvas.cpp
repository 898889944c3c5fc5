#include "emulator/host/Emulator.h"

namespace host {

void Emulator::createOffscreenCanvasImage() {
    doubleBufferGfx = nullptr;
    doubleBufferImg = nullptr;
}

}  // namespace host
