// Measures a frame with a full board of tweens in flight.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "motion/AcceleratingMove.h"
#include "motion/ScaleTween.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kFrameTime = 1.0f / 60;
constexpr int kBoardCells = 37;
constexpr int kMergeGroup = 5;

// Keeps a full board of scale changes and one merge-sized list move in flight: every tween starts
// again as soon as it arrives, so each measured frame carries the same load.
struct TweenLoad {
    std::vector<GameObject*> cells;
    std::vector<GameObject*> group;
    bool groupAtHome = true;

    void Start() {
        for (int i = 0; i < kBoardCells; ++i) {
            cells.push_back(GameObject::Create("cell"));
            Pulse(cells.back(), 0, 1);
        }
        for (int i = 0; i < kMergeGroup; ++i) {
            group.push_back(GameObject::Create("piece"));
            group.back()->SetWorldPosition(Home(i));
        }
        MoveGroup();
    }

    static Vec3 Home(int i) { return Vec3{static_cast<float>(i) - 2, 2, 0}; }

    static void Pulse(GameObject* cell, float begin, float target) {
        hexmerge::ScaleTween::ChangeOne(cell, begin, target,
                                        [cell, begin, target] { Pulse(cell, target, begin); });
    }

    void MoveGroup() {
        std::vector<Vec3> targets;
        for (int i = 0; i < kMergeGroup; ++i) {
            targets.push_back(groupAtHome ? Vec3{0, -2, 0} : Home(i));
        }
        groupAtHome = !groupAtHome;
        hexmerge::AcceleratingMove::MoveList(group, targets, [this] { MoveGroup(); });
    }
};

void BM_FrameWithTweensInFlight(benchmark::State& state) {
    engine::Engine::ResetAll();
    engine::Engine::RunFrame(kFrameTime);
    TweenLoad load;
    load.Start();
    for (auto _ : state) {
        engine::Engine::RunFrame(kFrameTime);
    }
    engine::Engine::ResetAll();
}
BENCHMARK(BM_FrameWithTweensInFlight);

}  // namespace
