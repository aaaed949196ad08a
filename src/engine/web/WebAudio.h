#pragma once

namespace engine::web {

// Installs the page's Web Audio (web/view.js) as the engine's audio backend. The browser lets
// sound start only after the player's first tap or key; what plays before that is heard from
// then on.
void InstallWebAudio();

}  // namespace engine::web
