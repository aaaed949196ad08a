// Measures the window backend as a player meets it, on SDL's dummy video driver (software
// rendering) unless another driver is chosen: time from process start to the first frame drawn
// with the game entered, processor time per frame at rest and during merges, and peak memory.
//
//   hexmerge_window_probe [--started NANOSECONDS]
//
// --started is the CLOCK_REALTIME time the caller launched the process (`date +%s%N`); without
// it the process's start time from /proc is used (10 ms steps). Processor times are the whole
// process's, the mixer's thread included. One run prints one line of figures; run it several
// times and take the medians:
//
//   for i in $(seq 11); do hexmerge_window_probe --started $(date +%s%N); done
//
// rest_cpu_ms is a frame of the game at rest (nothing changed: nothing drawn), redraw_cpu_ms a
// frame drawn whole (the software renderer's worst case: a resize, a full-screen fade),
// merge_cpu_ms the frames from the tap that completes a merge until the game is at rest again.
// The worst_*_ms figures are the slowest single frame of each animation: the loading screen's
// hold and fade, the merges, the refresh glide of every piece on the board, the panels opening
// and closing, and the guide paged through.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "board/PieceType.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/prefs/Preferences.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "engine/window/FontLookup.h"
#include "engine/window/MixerAudio.h"
#include "engine/window/WindowFrontEnd.h"
#include "rules/RulesController.h"
#include "shell/GameBoot.h"
#include "shell/Startup.h"
#include "skills/RefreshSkill.h"
#include "state/GameState.h"
#include "ui/GuidePanel.h"
#include "ui/MainScreen.h"
#include "ui/MenuPanel.h"
#include "ui/OddsPanel.h"
#include "ui/StatisticsPanel.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRestFrames = 600;
constexpr int kMerges = 6;
// Frames run after a panel opens or closes, whether or not anything is animating.
constexpr int kPanelFrames = 40;

double RealtimeSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The process's start in CLOCK_REALTIME seconds, from its start time since boot.
double ProcessStartFromProc() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        fields >> field;  // field 22 is the start time in clock ticks since boot
    }
    const double startSinceBoot = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowSinceBoot = static_cast<double>(boot.tv_sec) + boot.tv_nsec * 1e-9;
    return RealtimeSeconds() - (nowSinceBoot - startSinceBoot);
}

// The value below which `share` of the values lie (0.5: the median).
double Quantile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

double Median(std::vector<double> values) {
    return Quantile(std::move(values), 0.5);
}

bool AtRest() {
    const hexmerge::Startup* main = hexmerge::Startup::Instance;
    return main->Entered() && !main->m_loading->activeSelf() && main->m_rules->m_inputEnabled &&
           engine::RoutineScheduler::BusyCount() == 0;
}

// Runs frames until the game is at rest; answers each frame's processor time.
std::vector<double> SettleTimed() {
    std::vector<double> times;
    while (!AtRest() && times.size() < 100000) {
        const double before = CpuSeconds();
        engine::Engine::RunFrame(kDt);
        times.push_back(CpuSeconds() - before);
    }
    return times;
}

double Worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Runs `count` frames and then any until the game is at rest; answers each frame's time.
std::vector<double> RunTimed(int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const double before = CpuSeconds();
        engine::Engine::RunFrame(kDt);
        times.push_back(CpuSeconds() - before);
    }
    const std::vector<double> rest = SettleTimed();
    times.insert(times.end(), rest.begin(), rest.end());
    return times;
}

// Opens and closes each panel of the menu; answers the frames' times.
std::vector<double> PanelFrames() {
    const hexmerge::MainScreen* screen = hexmerge::MainScreen::Instance;
    std::vector<engine::GameObject*> panels{&screen->m_menuPanel->gameObject(),
                                            &screen->m_statisticsPanel->gameObject(),
                                            &screen->m_oddsPanel->gameObject()};
    std::vector<double> times;
    for (engine::GameObject* panel : panels) {
        for (const bool open : {true, false}) {
            panel->SetActive(open);
            const std::vector<double> frames = RunTimed(kPanelFrames);
            times.insert(times.end(), frames.begin(), frames.end());
        }
    }
    return times;
}

// Opens the guide, turns every page and closes it; answers the frames' times.
std::vector<double> GuideFrames() {
    hexmerge::GuidePanel* guide = hexmerge::MainScreen::Instance->m_guidePanel;
    guide->gameObject().SetActive(true);
    std::vector<double> times = RunTimed(kPanelFrames);
    for (std::size_t page = 1; page < guide->m_pages.size(); ++page) {
        guide->m_nextButton->Tap();
        const std::vector<double> frames = RunTimed(kPanelFrames);
        times.insert(times.end(), frames.begin(), frames.end());
    }
    guide->gameObject().SetActive(false);
    const std::vector<double> frames = RunTimed(kPanelFrames);
    times.insert(times.end(), frames.begin(), frames.end());
    return times;
}

// Shuffles the pieces on the board; answers the frames of their glide.
std::vector<double> RefreshFrames() {
    hexmerge::RefreshSkill refresh;
    refresh.Cast(nullptr, [](bool) {});
    return SettleTimed();
}

// An empty cell with two empty neighbours whose own neighbours are empty too.
std::vector<hexmerge::BoardCell*> MergeSpot() {
    for (hexmerge::BoardCell* cell : hexmerge::RulesController::Instance->m_cells) {
        std::vector<hexmerge::BoardCell*> spot{cell};
        bool quiet = cell->m_pieceData == nullptr;
        for (hexmerge::BoardCell* neighbour : cell->m_neighbors) {
            if (neighbour == nullptr) {
                continue;
            }
            quiet = quiet && neighbour->m_pieceData == nullptr;
            if (spot.size() < 3) {
                spot.push_back(neighbour);
            }
        }
        if (quiet && spot.size() == 3) {
            return {spot[1], spot[2], spot[0]};
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    double started = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--started") {
            started = std::stod(argv[i + 1]) * 1e-9;
        }
    }
    if (started == 0) {
        started = ProcessStartFromProc();
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    const double atMain = RealtimeSeconds() - started;
    std::string error;
    const auto font = engine::window::FindFont(&error);
    const double atFont = RealtimeSeconds() - started;
    if (!font) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::window::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.holdFrameRate = false;
    options.font = *font;
    auto window = engine::window::WindowFrontEnd::Open(options, &error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const double atWindow = RealtimeSeconds() - started;
    engine::window::InstallMixerAudio();
    const double atAudio = RealtimeSeconds() - started;
    engine::Engine::SetFrontEnd(window.get());
    hexmerge::BootOptions boot;
    boot.resources = HEXMERGE_GAME_RESOURCES;
    boot.prefs = engine::MakeMemoryPreferences();
    boot.prefs->SetInt(hexmerge::MainScreen::kNewPlayerKey, 0);
    boot.seed = 1;
    boot.languageId = 2;
    hexmerge::GameBoot::Boot(std::move(boot));  // runs and draws the first frame
    const double firstFrame = RealtimeSeconds() - started;

    const std::vector<double> loading = SettleTimed();
    std::vector<double> rest;
    for (int i = 0; i < kRestFrames; ++i) {
        const double before = CpuSeconds();
        engine::Engine::RunFrame(kDt);
        rest.push_back(CpuSeconds() - before);
    }
    std::vector<double> redrawn;
    for (int i = 0; i < kRestFrames / 2; ++i) {
        const double before = CpuSeconds();
        engine::Engine::RunFrame(kDt);
        window->Redraw();
        redrawn.push_back(CpuSeconds() - before);
    }

    hexmerge::GameState& data = hexmerge::GameState::Instance();
    const hexmerge::PieceData* lowest = data.GetPieceData(hexmerge::PieceType::Basics, 1);
    std::vector<double> merging;
    int merges = 0;
    for (int m = 0; m < kMerges; ++m) {
        const std::vector<hexmerge::BoardCell*> spot = MergeSpot();
        if (spot.empty() || lowest == nullptr) {
            break;
        }
        for (hexmerge::BoardCell* cell : spot) {
            data.SetCurrentPiece(lowest);
            cell->gameObject().GetComponent<engine::Button>()->Tap();
            const std::vector<double> frames = SettleTimed();
            merging.insert(merging.end(), frames.begin(), frames.end());
        }
        merges += spot.back()->m_pieceData != lowest ? 1 : 0;
    }

    const std::vector<double> refresh = RefreshFrames();
    const std::vector<double> panels = PanelFrames();
    const std::vector<double> guide = GuideFrames();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "main_ms=%.1f font_ms=%.1f window_ms=%.1f audio_ms=%.1f "
        "renderer=%s first_frame_ms=%.1f rest_cpu_ms=%.3f redraw_cpu_ms=%.3f "
        "merge_cpu_ms=%.3f merge_p90_ms=%.3f merge_frames=%zu merges=%d presented=%llu "
        "worst_loading_ms=%.3f worst_merge_ms=%.3f worst_refresh_ms=%.3f worst_panel_ms=%.3f "
        "worst_guide_ms=%.3f peak_rss_mb=%.1f\n",
        atMain * 1e3, atFont * 1e3, atWindow * 1e3, atAudio * 1e3, window->RendererName(),
        firstFrame * 1e3, Median(rest) * 1e3, Median(redrawn) * 1e3, Median(merging) * 1e3,
        Quantile(merging, 0.9) * 1e3, merging.size(), merges,
        static_cast<unsigned long long>(window->PresentedFrames()), Worst(loading) * 1e3,
        Worst(merging) * 1e3, Worst(refresh) * 1e3, Worst(panels) * 1e3, Worst(guide) * 1e3,
        usage.ru_maxrss / 1024.0);

    engine::Engine::SetFrontEnd(nullptr);
    hexmerge::GameBoot::Shutdown();
    engine::Audio::Reset();
    return 0;
}
