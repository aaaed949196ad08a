// Measures durable writes to the preferences store: one string alone and a batch of four.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/prefs/Preferences.h"

namespace {

// A store in its own temporary directory, removed again when the benchmark ends.
class BenchStore {
public:
    // The name and the process id keep the two benchmarks, and runs going on at the same time, out
    // of each other's directories. A failed open leaves a null store and its reason in Error(), so
    // callers test Get() first.
    explicit BenchStore(const char* name)
        : m_dir(std::filesystem::temp_directory_path() /
                ("hexmerge-bench-" + std::string(name) + "-" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same id may have left, so the store starts out
        // empty.
        std::filesystem::remove_all(m_dir);
        std::string error;
        m_store = engine::OpenDurablePreferences(m_dir / "prefs.sqlite3", &error);
        m_error = error;
    }
    ~BenchStore() {
        // The store is released before its directory is deleted from under it.
        m_store.reset();
        std::error_code ignored;
        // The error_code overload reports a failure instead of throwing, since an exception
        // leaving a destructor would end the program.
        std::filesystem::remove_all(m_dir, ignored);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    engine::PreferencesStore* Get() const { return m_store.get(); }
    const std::string& Error() const { return m_error; }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<engine::PreferencesStore> m_store;
    std::string m_error;
};

// About the size of the board record written at the end of a turn.
std::string TurnRecord() {
    std::string record;
    // The piece is 11 characters long, so the loop stops after 19 rounds at 209 and the cut brings
    // it to exactly 200.
    while (record.size() < 200) {
        record += "12,0,100,3;";
    }
    return record.substr(0, 200);
}

void BM_DurableSetString(benchmark::State& state) {
    BenchStore store("single");
    if (store.Get() == nullptr) {
        state.SkipWithError(store.Error().c_str());
        return;
    }
    // Built ahead of the loop to keep its cost out of the timing.
    const std::string record = TurnRecord();
    for (auto _ : state) {
        store.Get()->SetString("Checkerboard", record);
    }
}
BENCHMARK(BM_DurableSetString)->Unit(benchmark::kMicrosecond);

void BM_BatchOfFourSetString(benchmark::State& state) {
    BenchStore store("batch");
    if (store.Get() == nullptr) {
        state.SkipWithError(store.Error().c_str());
        return;
    }
    const std::string record = TurnRecord();
    for (auto _ : state) {
        // Lives for one iteration, so opening and ending the batch are timed along with its four
        // writes.
        engine::PreferencesBatch batch(*store.Get());
        store.Get()->SetString("BaseData", record);
        store.Get()->SetString("NewAndSavePiece", record);
        store.Get()->SetString("Checkerboard", record);
        store.Get()->SetString("Step", record);
    }
}
BENCHMARK(BM_BatchOfFourSetString)->Unit(benchmark::kMicrosecond);

}  // namespace
