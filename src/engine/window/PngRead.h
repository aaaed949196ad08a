// Reading 8-bit RGB and RGBA PNG files straight into the window's byte order.
#pragma once

#include <string>

struct SDL_Surface;

namespace engine::window {

// The pixels of an 8-bit RGB or RGBA PNG file without a transparent colour, decoded directly
// into B, G, R, A bytes (opaque files get A = 255): the same bytes SDL's reader and a conversion
// give, in one pass instead of two. Null for any other file, or one that cannot be read: the
// caller reads those the general way, which also says what is wrong. `hasAlpha` tells whether
// the file has an alpha channel. Safe on any thread.
SDL_Surface* ReadPngAsBgra(const std::string& file, bool* hasAlpha);

}  // namespace engine::window
