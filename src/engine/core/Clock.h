#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Local date and time, as seconds (with fractions) since 1970-01-01 00:00:00 local time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// The real wall clock, shifted by the local time zone's offset.
class SystemClock final : public Clock {
public:
    double Now() const override;
};

// A clock that only moves when told to; the headless driver and the tests use it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0) : m_now(start) {}
    double Now() const override { return m_now; }
    void Set(double now) { m_now = now; }
    void Advance(double seconds) { m_now += seconds; }

private:
    double m_now;
};

// The process-wide clock: the system clock unless one is installed.
class LocalTime {
public:
    static Clock& Current();
    // Installs a clock for the whole process; nullptr restores the system clock.
    static void Install(std::shared_ptr<Clock> clock);
};

}  // namespace engine
