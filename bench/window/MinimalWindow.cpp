// The floor the window's start is compared with: the least a program linked to the same libraries
// does to show one frame, or to write one frame as a PNG.
//
//   hexmerge_minimal_window [--started NANOSECONDS] [--screenshot FILE]
//
// It starts what the game starts (SDL's video and events, the image and font libraries), opens a
// 540 x 960 window with the software renderer on SDL's dummy driver unless another is chosen,
// fills and presents one frame and prints main_ms and first_frame_ms, the times since --started
// (the caller's CLOCK_REALTIME when it launched the process) to main and to the frame. With
// --screenshot it opens no window: it fills a frame in memory and writes it to FILE, as `hexmerge
// --screenshot` does. The other libraries the game links are touched once so the linker keeps them
// and the loader has to load them.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <sqlite3.h>
#include <unicode/uversion.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pugixml.hpp>
#include <string>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

double RealtimeSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int Screenshot(const char* file) {
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = frame != nullptr ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    if (renderer == nullptr) {
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 31, 41, 56, 255);
    SDL_RenderClear(renderer);
    const int saved = IMG_SavePNG(frame, file);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    return saved == 0 ? 0 : 1;
}

int FirstFrame(double started, double atMain) {
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 31, 41, 56, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("main_ms=%.1f first_frame_ms=%.1f\n", atMain * 1e3,
                (RealtimeSeconds() - started) * 1e3);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    double started = 0;
    const char* screenshot = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--started") {
            started = std::stod(argv[i + 1]) * 1e-9;
        } else if (option == "--screenshot") {
            screenshot = argv[i + 1];
        }
    }
    if (started == 0) {
        started = RealtimeSeconds();
    }
    const double atMain = RealtimeSeconds() - started;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    UVersionInfo icu{};
    u_getVersion(icu);
    const bool linked = sqlite3_libversion_number() > 0 && FcGetVersion() > 0 && icu[0] > 0 &&
                        Mix_Linked_Version() != nullptr &&
                        pugi::xml_document().type() == pugi::node_document;
    if (!linked) {
        std::fprintf(stderr, "a library did not answer\n");
        return 1;
    }
    const Uint32 systems =
        screenshot != nullptr ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_Init(systems) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const int status = screenshot != nullptr ? Screenshot(screenshot) : FirstFrame(started, atMain);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return status;
}
