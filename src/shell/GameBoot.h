#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class PreferencesStore;
class ManualClock;
}  // namespace engine

namespace hexmerge {

class Startup;

// Everything a front-end chooses before the game scene is created.
struct BootOptions {
    std::filesystem::path resources;                  // empty: the game's own resources
    std::unique_ptr<engine::PreferencesStore> prefs;  // null: an in-memory store
    std::optional<std::uint32_t> seed;                // none: seeded from the system
    float dt = 1.0f / 60.0f;                          // frame time of the first frame
    std::optional<double> now;  // local seconds since 1970; set: a manual clock from there
    int languageId = 1;
    // Text resources handed over in place of the files under `resources`, by resource path
    // ("Configer/Drop"): a fuzzer plays on tables it made without writing them out.
    std::map<std::string, std::string> texts;
};

// The composition root shared by the executables, the tests and the benchmarks: installs the
// engine services, builds the scene, runs its first frame and then the Start of everything that
// frame activated, so the first input after Boot meets a wired screen.
class GameBoot {
public:
    // Returns the start-up component; check Startup::StartupError for a configuration fault.
    static Startup* Boot(BootOptions options);
    // Connects the lower subsystems to the services the higher ones provide (the saved game,
    // the buffs, the skills). Boot does it; a test that builds parts of the game alone calls it.
    static void InstallServices();
    // The manual clock installed by Boot when `now` was given, else null.
    static engine::ManualClock* Clock();
    // Resets every engine and game singleton: the one reset point of the whole program.
    static void Shutdown();
};

}  // namespace hexmerge
