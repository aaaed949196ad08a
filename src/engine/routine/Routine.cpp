// The scheduler of timed routines: starting them, resuming them each frame or after a wait.
#include "engine/routine/Routine.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/time/Time.h"

namespace engine {
namespace {

// Accumulated float frame times may land a hair below a wait's end.
constexpr double kWaitTolerance = 1e-6;

struct Entry {
    RoutineHandle id = 0;
    Routine::Handle coroutine{};
    const void* host = nullptr;
    std::int64_t startFrame = 0;
    bool running = false;  // its step is on the call stack right now
    bool stopped = false;  // stop requested while running; destroyed when it yields
    bool background = false;
};

// Most routines end within a few frames, many inside the call that starts them: their entries
// are kept for the next ones rather than freed, and found by their handle, which grows in start
// order, with a binary search instead of a map that would allocate for each.
struct SchedulerState {
    std::vector<std::unique_ptr<Entry>> entries;  // in start order, so by growing handle
    std::vector<std::unique_ptr<Entry>> spare;    // finished, for routines to come
    RoutineHandle lastId = 0;
    int passDepth = 0;
    bool needsCompaction = false;
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

// The entry of a routine that has not finished, or null.
Entry* Find(RoutineHandle handle) {
    auto& entries = State().entries;
    const auto it = std::lower_bound(
        entries.begin(), entries.end(), handle,
        [](const std::unique_ptr<Entry>& entry, RoutineHandle id) { return entry->id < id; });
    return it != entries.end() && (*it)->id == handle && (*it)->coroutine ? it->get() : nullptr;
}

void Finish(Entry& entry) {
    SchedulerState& state = State();
    if (entry.coroutine) {
        entry.coroutine.destroy();
        entry.coroutine = {};
    }
    state.needsCompaction = true;
}

void Compact() {
    SchedulerState& state = State();
    if (state.passDepth > 0 || !state.needsCompaction) {
        return;
    }
    std::size_t kept = 0;
    for (std::unique_ptr<Entry>& entry : state.entries) {
        if (entry->coroutine) {
            state.entries[kept++] = std::move(entry);
        } else {
            state.spare.push_back(std::move(entry));
        }
    }
    state.entries.resize(kept);
    state.needsCompaction = false;
}

// Runs one step of the routine; finishes it when it ended, failed or was stopped meanwhile.
void Step(Entry& entry) {
    entry.running = true;
    entry.coroutine.resume();
    entry.running = false;
    std::exception_ptr error = entry.coroutine.promise().error;
    if (entry.stopped || entry.coroutine.done()) {
        Finish(entry);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

bool IsDue(const Entry& entry, std::int64_t frame) {
    return entry.coroutine && !entry.running && !entry.stopped && entry.startFrame < frame &&
           Time::time() + kWaitTolerance >= entry.coroutine.promise().resumeAt;
}

}  // namespace

RoutineHandle RoutineScheduler::Start(const void* host, Routine routine) {
    SchedulerState& state = State();
    Routine::Handle coroutine = routine.Release();
    if (!coroutine) {
        return 0;
    }
    std::unique_ptr<Entry> entry;
    if (state.spare.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(state.spare.back());
        state.spare.pop_back();
        *entry = Entry{};
    }
    entry->id = ++state.lastId;
    entry->coroutine = coroutine;
    entry->host = host;
    entry->startFrame = Time::frameCount();
    Entry* raw = entry.get();
    state.entries.push_back(std::move(entry));
    const RoutineHandle id = raw->id;
    ++state.passDepth;  // keep `raw` alive: no compaction while the first step runs
    try {
        Step(*raw);
    } catch (...) {
        --state.passDepth;
        throw;
    }
    --state.passDepth;
    Compact();
    return id;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* found = Find(handle);
    if (found == nullptr) {
        return;
    }
    Entry& entry = *found;
    if (entry.running) {
        entry.stopped = true;
        return;
    }
    Finish(entry);
    Compact();
}

void RoutineScheduler::StopAll(const void* host) {
    SchedulerState& state = State();
    std::vector<RoutineHandle> ids;
    for (const auto& entry : state.entries) {
        if (entry->coroutine && entry->host == host) {
            ids.push_back(entry->id);
        }
    }
    for (RoutineHandle id : ids) {
        Stop(id);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
    const Entry* entry = Find(handle);
    return entry != nullptr && !entry->stopped;
}

std::size_t RoutineScheduler::RunningCount() {
    std::size_t count = 0;
    for (const auto& entry : State().entries) {
        if (entry->coroutine && !entry->stopped) {
            ++count;
        }
    }
    return count;
}

void RoutineScheduler::MarkBackground(RoutineHandle handle) {
    if (Entry* entry = Find(handle)) {
        entry->background = true;
    }
}

std::size_t RoutineScheduler::BusyCount() {
    std::size_t count = 0;
    for (const auto& entry : State().entries) {
        if (entry->coroutine && !entry->stopped && !entry->background) {
            ++count;
        }
    }
    return count;
}

void RoutineScheduler::ResumeAll() {
    SchedulerState& state = State();
    const std::int64_t frame = Time::frameCount();
    ++state.passDepth;
    try {
        // Routines started during the pass are appended and skipped by their start frame.
        for (std::size_t i = 0; i < state.entries.size(); ++i) {
            Entry& entry = *state.entries[i];
            if (IsDue(entry, frame)) {
                Step(entry);
            }
        }
    } catch (...) {
        --state.passDepth;
        Compact();
        throw;
    }
    --state.passDepth;
    Compact();
}

void RoutineScheduler::Reset() {
    SchedulerState& state = State();
    for (auto& entry : state.entries) {
        if (entry->coroutine && !entry->running) {
            entry->coroutine.destroy();
        }
        entry->coroutine = {};
    }
    state.entries.clear();
    state.spare.clear();
    state.needsCompaction = false;
}

}  // namespace engine

namespace engine {

void WaitSeconds::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().resumeAt = Time::time() + seconds;
}

}  // namespace engine
