// The slot through which board cells reach the installed buff provider.
#include "board/IBuff.h"

namespace hexmerge {
namespace {
std::function<const BuffProvider*()>& Provider() {
    static std::function<const BuffProvider*()> provider;
    return provider;
}
}  // namespace

const BuffProvider* BuffProvider::Current() {
    const auto& provider = Provider();
    return provider ? provider() : nullptr;
}

void BuffProvider::Install(std::function<const BuffProvider*()> provider) {
    Provider() = std::move(provider);
}

}  // namespace hexmerge
