#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// A timed routine: a C++20 coroutine resumed by the frame loop. Its first step runs inside the
// call that starts it (`Component::StartRoutine`); at every `co_await NextFrame{}` it pauses until
// the routine pass of the next frame; at `co_await WaitSeconds{s}` until the first frame whose game
// time is at least `s` seconds later.
//
// Write routines as free or static functions taking their inputs by value: a lambda coroutine
// that captures would outlive its captures.
class Routine {
public:
    struct promise_type {
        double resumeAt = 0;  // game time before which the routine is not resumed
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    void Destroy() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    Handle m_handle{};
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().resumeAt = 0; }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Identifies a started routine; 0 is "no routine". A handle stays unique for the whole process.
using RoutineHandle = std::uint64_t;

// Runs the routines of all hosts. The frame loop calls ResumeAll once per frame. A host is whatever
// owns its routines (a scene component): the scheduler only tells hosts apart, so it holds each
// by its address alone and knows nothing of the scene.
class RoutineScheduler {
public:
    static RoutineHandle Start(const void* host, Routine routine);
    // Stops one routine; unknown or finished handles are ignored. A stopped routine's frame is
    // destroyed, never resumed again. Safe to call from inside any routine, including itself.
    static void Stop(RoutineHandle handle);
    static void StopAll(const void* host);
    static bool IsRunning(RoutineHandle handle);
    static std::size_t RunningCount();
    // A background routine (a clock that never ends) does not count as activity for BusyCount.
    static void MarkBackground(RoutineHandle handle);
    // The number of running routines that are not background ones: animations in flight.
    static std::size_t BusyCount();
    // Resumes, once, every routine that was started before this pass and is due.
    static void ResumeAll();
    // Destroys every routine (between test cases).
    static void Reset();
};

}  // namespace engine
