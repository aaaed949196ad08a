// Measures the window backend as a player meets it, on SDL's dummy video driver (software
// rendering) unless another driver is chosen: time from process start to the first frame drawn
// with the game entered, processor time per frame at rest and during merges, and peak memory.
//
//   hexmerge_window_probe [--display] [--renderer=software|accelerated]
//   hexmerge_window_probe --first-frame-only [--started NANOSECONDS]
//
// One run prints one line of figures; run it several times and take the medians. Processor times
// are the whole process's, the mixer's thread included. The dummy driver presents nothing, so
// with --display the window opens on the display of DISPLAY instead (an X server such as Xvfb:
// bench/window/probe-xvfb.sh) with the renderer the game picks there (or the one named), and
// every frame figure is wall time, the present and the display server's work on it included
// (frame_clock=wall in the figures; processor time otherwise, frame_clock=cpu).
//
// The start is measured in the same run against its floor: the probe starts itself with
// --first-frame-only and hexmerge_minimal_window (the same libraries, one frame) in turn, five
// times each, from the same call, passing the CLOCK_REALTIME time of the launch as --started;
// main_ms, window_ms, audio_ms, first_frame_ms and font_ms are the medians of the probe's runs
// (to main, after the window, the audio, the first frame, and when the font lookup, which runs
// meanwhile as in the game, had answered), floor_main_ms and floor_first_frame_ms the medians of
// the floor's and first_frame_ratio the median of the ratios pair by pair. screenshot_ms /
// floor_screenshot_ms are the medians of five whole runs each, taken in turn, of
// `hexmerge --screenshot` and of the minimal program writing one PNG.
//
// rest_cpu_ms is a frame of the game at rest (nothing changed: nothing drawn), redraw_cpu_ms a
// frame drawn whole (the software renderer's worst case: a resize, a full-screen fade),
// merge_cpu_ms the frames from the tap that completes a merge until the game is at rest again.
// The worst_*_ms figures are the slowest single frame of each animation: the loading screen's
// hold and fade, the merges, the refresh glide of every piece on the board, the panels opening
// and closing, and the guide paged through. peak_rss_at_rest_mb is the peak before any panel
// opens, peak_rss_mb the peak of the whole run, with every panel and the guide opened;
// pictures_mb and texts_mb are the pixels the window keeps for pictures and texts at its end.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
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
constexpr int kFloorRuns = 5;

double RealtimeSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Frames are timed by the processor time of the process, or by the wall clock on a display.
bool g_wallFrames = false;

double FrameSeconds() {
    timespec now{};
    clock_gettime(g_wallFrames ? CLOCK_MONOTONIC : CLOCK_PROCESS_CPUTIME_ID, &now);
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
        const double before = FrameSeconds();
        engine::Engine::RunFrame(kDt);
        times.push_back(FrameSeconds() - before);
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
        const double before = FrameSeconds();
        engine::Engine::RunFrame(kDt);
        times.push_back(FrameSeconds() - before);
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

// Runs a program to its end; answers the wall time from just before it started, and what it
// wrote to its standard output in `out` (if given).
double RunProgram(std::vector<std::string> args, std::string* out) {
    int pipeEnds[2] = {-1, -1};
    if (pipe(pipeEnds) != 0) {
        return 0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const double before = RealtimeSeconds();
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char buffer[256];
    for (ssize_t n = 0; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        if (out != nullptr) {
            out->append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    if (failed == 0) {
        waitpid(child, &status, 0);
    }
    return RealtimeSeconds() - before;
}

std::string NowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::to_string(static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
}

// The figure `name=` of a line of figures, or 0.
double Figure(const std::string& line, const std::string& name) {
    const std::size_t at = line.find(name + "=");
    return at == std::string::npos ? 0 : std::stod(line.substr(at + name.size() + 1));
}

// The figures of a program started now with --started.
std::string RunStarted(const std::string& program, const std::vector<std::string>& options) {
    std::vector<std::string> args{program};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("--started");
    args.push_back(NowNanoseconds());
    std::string out;
    RunProgram(args, &out);
    return out;
}

struct FirstFrames {
    std::vector<double> main, font, window, audio, frame;  // milliseconds
    std::vector<double> floor, floorMain;
    std::vector<double> ratio;
};

// The probe's own start to its first frame and the floor's, in turn.
FirstFrames TimeFirstFrames() {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    FirstFrames times;
    for (int i = 0; i < kFloorRuns; ++i) {
        const std::string game = RunStarted(self, {"--first-frame-only"});
        const std::string floor = RunStarted(HEXMERGE_MINIMAL_WINDOW, {});
        times.main.push_back(Figure(game, "main_ms"));
        times.font.push_back(Figure(game, "font_ms"));
        times.window.push_back(Figure(game, "window_ms"));
        times.audio.push_back(Figure(game, "audio_ms"));
        times.frame.push_back(Figure(game, "first_frame_ms"));
        times.floor.push_back(Figure(floor, "first_frame_ms"));
        times.floorMain.push_back(Figure(floor, "main_ms"));
        times.ratio.push_back(times.floor.back() > 0 ? times.frame.back() / times.floor.back() : 0);
    }
    return times;
}

struct Screenshots {
    std::vector<double> game;
    std::vector<double> floor;
};

// Whole runs of the game's screenshot mode and of the minimal program writing a PNG, in turn.
Screenshots TimeScreenshots() {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("hexmerge-probe-" + std::to_string(getpid()) + ".png"))
                                 .string();
    Screenshots times;
    for (int i = 0; i < kFloorRuns; ++i) {
        times.game.push_back(
            RunProgram({HEXMERGE_WINDOW_GAME, "--resources", HEXMERGE_GAME_RESOURCES, "--prefs",
                        ":memory:", "--seed", "1", "--screenshot", file},
                       nullptr));
        times.floor.push_back(RunProgram({HEXMERGE_MINIMAL_WINDOW, "--screenshot", file}, nullptr));
    }
    std::filesystem::remove(file);
    return times;
}

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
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
    bool firstFrameOnly = false;
    engine::window::RendererChoice renderer = engine::window::RendererChoice::Automatic;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--started" && i + 1 < argc) {
            started = std::stod(argv[i + 1]) * 1e-9;
        } else if (option == "--first-frame-only") {
            firstFrameOnly = true;
        } else if (option == "--display") {
            g_wallFrames = true;
        } else if (option.starts_with("--renderer=") &&
                   !engine::window::ReadRendererChoice(option.substr(11), &renderer)) {
            std::fprintf(stderr, "--renderer takes software or accelerated\n");
            return 2;
        }
    }
    if (started == 0) {
        started = ProcessStartFromProc();
    }
    if (!g_wallFrames) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    const double atMain = RealtimeSeconds() - started;
    // As the game starts: the font looked up and the loading picture read meanwhile.
    std::string error;
    const std::shared_future<engine::window::FontFound> font =
        engine::window::FindFontInBackground();
    engine::window::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.holdFrameRate = false;
    options.renderer = renderer;
    options.fontSearch = font;
    options.firstPicture =
        std::filesystem::path(HEXMERGE_GAME_RESOURCES) / "Texture_Game/UI/Loading.png";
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
    if (!font.get().file) {
        std::fprintf(stderr, "%s\n", font.get().error.c_str());
        return 1;
    }
    const double atFont = RealtimeSeconds() - started;
    if (firstFrameOnly) {
        std::printf("main_ms=%.1f font_ms=%.1f window_ms=%.1f audio_ms=%.1f first_frame_ms=%.1f\n",
                    atMain * 1e3, atFont * 1e3, atWindow * 1e3, atAudio * 1e3, firstFrame * 1e3);
        engine::Engine::SetFrontEnd(nullptr);
        hexmerge::GameBoot::Shutdown();
        engine::Audio::Reset();
        return 0;
    }

    const std::vector<double> loading = SettleTimed();
    std::vector<double> rest;
    for (int i = 0; i < kRestFrames; ++i) {
        const double before = FrameSeconds();
        engine::Engine::RunFrame(kDt);
        rest.push_back(FrameSeconds() - before);
    }
    std::vector<double> redrawn;
    for (int i = 0; i < kRestFrames / 2; ++i) {
        const double before = FrameSeconds();
        engine::Engine::RunFrame(kDt);
        window->Redraw();
        redrawn.push_back(FrameSeconds() - before);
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
    const double peakAtRest = PeakRssMegabytes();
    const std::vector<double> panels = PanelFrames();
    const std::vector<double> guide = GuideFrames();

    const double peak = PeakRssMegabytes();
    const double pictures = static_cast<double>(window->PictureBytes()) / (1024.0 * 1024.0);
    const double texts = static_cast<double>(window->TextBytes()) / (1024.0 * 1024.0);

    const FirstFrames starts = TimeFirstFrames();
    const Screenshots screenshots = TimeScreenshots();
    const double screenshot = Median(screenshots.game);
    const double floorScreenshot = Median(screenshots.floor);
    std::printf(
        "main_ms=%.1f font_ms=%.1f window_ms=%.1f audio_ms=%.1f frame_clock=%s "
        "renderer=%s first_frame_ms=%.1f rest_cpu_ms=%.3f redraw_cpu_ms=%.3f "
        "merge_cpu_ms=%.3f merge_p90_ms=%.3f merge_frames=%zu merges=%d presented=%llu "
        "worst_loading_ms=%.3f worst_merge_ms=%.3f worst_refresh_ms=%.3f worst_panel_ms=%.3f "
        "worst_guide_ms=%.3f peak_rss_at_rest_mb=%.1f peak_rss_mb=%.1f pictures_mb=%.2f "
        "texts_mb=%.2f floor_main_ms=%.1f floor_first_frame_ms=%.1f first_frame_ratio=%.2f "
        "screenshot_ms=%.1f "
        "floor_screenshot_ms=%.1f screenshot_ratio=%.2f\n",
        Median(starts.main), Median(starts.font), Median(starts.window), Median(starts.audio),
        g_wallFrames ? "wall" : "cpu", window->RendererName(), Median(starts.frame),
        Median(rest) * 1e3, Median(redrawn) * 1e3, Median(merging) * 1e3,
        Quantile(merging, 0.9) * 1e3, merging.size(), merges,
        static_cast<unsigned long long>(window->PresentedFrames()), Worst(loading) * 1e3,
        Worst(merging) * 1e3, Worst(refresh) * 1e3, Worst(panels) * 1e3, Worst(guide) * 1e3,
        peakAtRest, peak, pictures, texts, Median(starts.floorMain), Median(starts.floor),
        Median(starts.ratio), screenshot * 1e3, floorScreenshot * 1e3,
        floorScreenshot > 0 ? screenshot / floorScreenshot : 0.0);

    engine::Engine::SetFrontEnd(nullptr);
    hexmerge::GameBoot::Shutdown();
    engine::Audio::Reset();
    return 0;
}
