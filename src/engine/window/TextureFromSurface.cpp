// Makes a texture of a surface's pixels in the layout every SDL renderer takes.
#include "engine/window/TextureFromSurface.h"

#include <SDL.h>

namespace engine::window {

SDL_Texture* TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return SDL_CreateTextureFromSurface(renderer, surface);
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, argb);
    SDL_FreeSurface(argb);
    return texture;
}

}  // namespace engine::window
