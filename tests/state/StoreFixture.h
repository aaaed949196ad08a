#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Resources.h"
#include "shell/GameBoot.h"
#include "state/GameState.h"

namespace hexmerge::testing {

// Boots the state store alone, with every table it reads, on the test resource set, an empty
// in-memory save and a fixed seed; every singleton is reset after each case. Collects the error
// lines of the log.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::Instance().OnMessage.Add(
            [this](const std::string& text, engine::LogKind kind) {
                if (kind == engine::LogKind::Error) {
                    m_errors.push_back(text);
                }
            });
    }
    void TearDown() override { GameBoot::Shutdown(); }

    static void BootStore(const std::filesystem::path& root = HEXMERGE_TEST_RESOURCES,
                          std::uint32_t seed = 7) {
        engine::Resources::Instance().SetRoot(root);
        engine::Preferences::Install(engine::MakeMemoryPreferences());
        engine::Random::Instance().Seed(seed);
        GameBoot::InstallServices();
        GameState::Instance().Init();
    }

    static void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    GameState& Store() { return GameState::Instance(); }

    std::vector<std::string> m_errors;
};

}  // namespace hexmerge::testing
