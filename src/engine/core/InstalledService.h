#pragma once

#include <functional>
#include <utility>

namespace engine {

// A process-wide slot through which a lower layer reaches a service that a higher layer
// provides. The provider is asked anew on every use, so a service made again after a reset is
// found. An interface derives from InstalledService<Interface> (or <const Interface>) to get
// its Current() and Install().
template <typename Service>
class InstalledService {
public:
    // What the installed provider answers, or null when none is installed.
    static Service* Current() {
        const auto& provider = Provider();
        return provider ? provider() : nullptr;
    }
    static void Install(std::function<Service*()> provider) { Provider() = std::move(provider); }

private:
    static std::function<Service*()>& Provider() {
        static std::function<Service*()> provider;
        return provider;
    }
};

}  // namespace engine
