#pragma once

#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace engine::window {

// Which of SDL's renderers a window draws with.
enum class RendererChoice {
    // The accelerated one where the display has a graphics processor behind it, else software.
    Automatic,
    // SDL's software renderer, presenting straight to the window without a GPU texture.
    Software,
    // OpenGL or the like, even when it runs on the processor.
    Accelerated,
};

// Reads "software" or "accelerated"; false for anything else.
bool ReadRendererChoice(std::string_view text, RendererChoice* choice);

// An X display whose server offers no direct rendering (no DRI3, DRI2 or NVIDIA GLX: Xvfb, most
// remote desktops) gives OpenGL only as a rasterizer on the processor, which draws the game
// slower than SDL's software renderer and maps far more memory. Asked before any OpenGL library
// is loaded; false where it cannot tell (not X, or no answer).
bool DisplayLacksDirectRendering(SDL_Window* window);

// OpenGL's renderer string names one of Mesa's rasterizers on the processor.
bool IsProcessorRasterizer(std::string_view glRenderer);

// The GL_RENDERER string of an OpenGL renderer's context; empty for other renderers.
std::string OpenGlRendererName(SDL_Renderer* renderer);

}  // namespace engine::window
