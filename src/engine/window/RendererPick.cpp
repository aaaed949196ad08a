// Choosing between SDL's accelerated and software renderers for the display at hand.
#include "engine/window/RendererPick.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <array>
#include <cstring>

namespace engine::window {
namespace {

// The extensions of an X server through which OpenGL reaches a graphics processor.
constexpr std::array<const char*, 3> kDirectRenderingExtensions{"DRI3", "DRI2", "NV-GLX"};
// Searched for anywhere in the renderer string, since drivers add details around the name.
constexpr std::array<std::string_view, 3> kProcessorRasterizers{"llvmpipe", "softpipe", "swrast"};

using QueryExtension = int (*)(void* display, const char* name, int* opcode, int* event,
                               int* error);

}  // namespace

bool ReadRendererChoice(std::string_view text, RendererChoice* choice) {
    if (text == "software") {
        *choice = RendererChoice::Software;
    } else if (text == "accelerated") {
        *choice = RendererChoice::Accelerated;
    } else {
        // `choice` keeps the value it had, so a caller can set its default beforehand.
        return false;
    }
    return true;
}

bool DisplayLacksDirectRendering(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the struct the caller was built with, so it
    // must be set before the query.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // SDL's X11 driver has the library loaded already; this only finds it.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (xlib == nullptr) {
        return false;
    }
    const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
    // Without the function the answer starts as false and the && below never calls through the
    // null pointer. XQueryExtension gives 0 for an absent extension, so a single one present
    // settles the result: DRI3 missing but DRI2 found gives false.
    bool lacks = query != nullptr;
    for (const char* extension : kDirectRenderingExtensions) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        lacks = lacks && query(info.info.x11.display, extension, &opcode, &event, &error) == 0;
    }
    // Balances the SDL_LoadObject above; `query` must not be called after this.
    SDL_UnloadObject(xlib);
    return lacks;
}

bool IsProcessorRasterizer(std::string_view glRenderer) {
    for (const std::string_view name : kProcessorRasterizers) {
        if (glRenderer.find(name) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

std::string OpenGlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Six characters are compared, so "opengl", "opengles" and "opengles2" all pass. glGetString
    // needs a current context, hence the last test.
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) {
        return {};
    }
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time, so this code needs no link to an OpenGL library.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    // A std::string cannot be built from a null pointer, so a missing name becomes an empty
    // string.
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace engine::window
