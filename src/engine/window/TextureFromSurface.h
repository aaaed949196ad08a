#pragma once

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::window {

// A texture of the surface's pixels in ARGB8888, the layout every SDL renderer takes and the
// software renderer blends fastest; null on failure.
SDL_Texture* TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);

}  // namespace engine::window
