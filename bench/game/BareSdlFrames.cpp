// The reference for the game's own CPU time in a window: nothing but SDL
// presenting 800 x 600 frames through a streaming texture, with the game's
// pace (a 33 ms sleep after each pass). It prints "presenting" once its first
// frame is on the screen and ends when its window is closed.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr Uint32 SLEEP_MS = 33;

}  // namespace

int main(int, char**) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT)
                                    : nullptr;
    if (!texture) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);

    // A picture that changes a little every frame, as the game's do.
    std::vector<uint32_t> frame(static_cast<size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            frame[static_cast<size_t>(y) * WIDTH + x] = 0xFF000000u | uint32_t(x * 3 << 8) | y;

    bool announced = false;
    for (int pass = 0;; ++pass) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT ||
                (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
                SDL_DestroyTexture(texture);
                SDL_DestroyRenderer(renderer);
                SDL_DestroyWindow(window);
                SDL_Quit();
                return 0;
            }
        }
        const int band = pass % HEIGHT;
        std::memset(&frame[static_cast<size_t>(band) * WIDTH], 0xFF, WIDTH * 4);
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            for (int y = 0; y < HEIGHT; ++y)
                std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                            &frame[static_cast<size_t>(y) * WIDTH], WIDTH * 4);
            SDL_UnlockTexture(texture);
        }
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (!announced) {
            std::printf("presenting\n");
            std::fflush(stdout);
            announced = true;
        }
        SDL_Delay(SLEEP_MS);
    }
}
