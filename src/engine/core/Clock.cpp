// The local wall clock: the system's, shifted by the time zone, or one installed for tests.
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

long UtcOffsetSeconds(std::time_t at) {
    std::tm local{};
    if (localtime_r(&at, &local) == nullptr) {
        return 0;
    }
    return local.tm_gmtoff;
}

std::shared_ptr<Clock>& InstalledClock() {
    static std::shared_ptr<Clock> s_clock;
    return s_clock;
}

}  // namespace

double SystemClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    const double utcSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    return utcSeconds +
           static_cast<double>(UtcOffsetSeconds(std::chrono::system_clock::to_time_t(now)));
}

Clock& LocalTime::Current() {
    static SystemClock s_system;
    const auto& installed = InstalledClock();
    return installed ? *installed : s_system;
}

void LocalTime::Install(std::shared_ptr<Clock> clock) {
    InstalledClock() = std::move(clock);
}

}  // namespace engine
