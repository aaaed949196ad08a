// The slot through which the state store reaches the installed saved game.
#include "state/SavedGame.h"

namespace hexmerge {
namespace {
std::function<SavedGame*()>& Provider() {
    static std::function<SavedGame*()> provider;
    return provider;
}
}  // namespace

SavedGame* SavedGame::Current() {
    const auto& provider = Provider();
    return provider ? provider() : nullptr;
}

void SavedGame::Install(std::function<SavedGame*()> provider) {
    Provider() = std::move(provider);
}

}  // namespace hexmerge
