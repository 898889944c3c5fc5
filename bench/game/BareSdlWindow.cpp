// The reference the game's window is measured against: a bare SDL2 program
// that opens an 800 x 600 framed window centred on the screen and presents
// frames the way the game's window system does (an accelerated renderer where
// there is one, software otherwise; an ARGB streaming texture copied
// unscaled; the software rasteriser's threads limited as the game limits
// them), until its window is closed.
//
//   bare_sdl_window          one frame, a grey field with a black bar in rows
//                            300..339 (which the start-up benchmark looks
//                            for), presented again when the window is exposed
//   bare_sdl_window --paced  a frame that changes a little every pass (one
//                            white row moving down), as the game's do, with
//                            the game's pace (a 33 ms sleep after each pass);
//                            prints "presenting" once its first frame is on
//                            the screen
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/game/BareFrames.h"
#include "platform/sdl/SoftwareRasteriserThreads.h"

namespace {

constexpr int WIDTH = bench::BARE_WIDTH, HEIGHT = bench::BARE_HEIGHT;
constexpr Uint32 PASS_SLEEP_MS = 33;

using Frame = std::vector<uint32_t>;

template <typename PixelAt>
Frame frameOf(PixelAt pixelAt) {
    Frame pixels(static_cast<size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            pixels[static_cast<size_t>(y) * WIDTH + x] = 0xFF000000u | pixelAt(x, y);
    return pixels;
}

uint32_t* row(Frame& frame, int y) {
    return &frame[static_cast<size_t>(y) * WIDTH];
}

void present(SDL_Renderer* renderer, SDL_Texture* texture, const Frame& frame) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < HEIGHT; ++y)
        std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                    &frame[static_cast<size_t>(y) * WIDTH], WIDTH * 4);
    SDL_UnlockTexture(texture);
    SDL_Rect target{0, 0, WIDTH, HEIGHT};
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
}

bool isClose(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

void showOneFrame(SDL_Renderer* renderer, SDL_Texture* texture) {
    const Frame frame = frameOf(bench::bareFirstFramePixel);
    present(renderer, texture, frame);
    // Exposure repaints the frame, as the game's window thread does.
    for (SDL_Event event; SDL_WaitEvent(&event);) {
        if (isClose(event)) return;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            present(renderer, texture, frame);
    }
}

void presentAtThePace(SDL_Renderer* renderer, SDL_Texture* texture) {
    const Frame pattern = frameOf(bench::barePacedPixel);
    Frame frame = pattern;
    for (int64_t pass = 0;; ++pass) {
        for (SDL_Event event; SDL_PollEvent(&event);) {
            if (isClose(event)) return;
        }
        if (pass > 0) {
            const int before = bench::bareMovingRow(pass - 1);
            std::memcpy(row(frame, before), &pattern[static_cast<size_t>(before) * WIDTH],
                        WIDTH * 4);
        }
        std::fill_n(row(frame, bench::bareMovingRow(pass)), WIDTH,
                    0xFF000000u | bench::BARE_MOVING_ROW);
        present(renderer, texture, frame);
        if (pass == 0) {
            std::printf("presenting\n");
            std::fflush(stdout);
        }
        SDL_Delay(PASS_SLEEP_MS);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool paced = argc > 1 && std::strcmp(argv[1], "--paced") == 0;
    // The software rasteriser's threads as the game has them, so that the
    // game is measured against the same presentation.
    platform::limitSoftwareRasteriserThreads();
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          WIDTH, HEIGHT, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT)
                                    : nullptr;
    if (!texture) {
        std::fprintf(stderr, "bare_sdl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::printf("renderer %s\n", info.name);
    std::fflush(stdout);
    SDL_ShowWindow(window);
    if (paced)
        presentAtThePace(renderer, texture);
    else
        showOneFrame(renderer, texture);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
