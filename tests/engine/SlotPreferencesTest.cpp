// Tests of the one-slot preferences store: whole writes, unreadable values, refused commits.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/prefs/SlotPreferences.h"
#include "support/LoggedErrors.h"

namespace {

using engine::PreferencesBatch;
using engine::PreferencesStore;
using hexmerge::testing::LoggedErrors;

// A slot in memory that keeps every text written to it and refuses writes when told to.
struct SlotRecord {
    std::optional<std::string> stored;
    std::vector<std::string> writes;
    std::vector<std::string> keptAside;
    bool refuse = false;
};

class RecordingSlot final : public engine::StorageSlot {
public:
    explicit RecordingSlot(std::shared_ptr<SlotRecord> record) : m_record(std::move(record)) {}

    std::optional<std::string> Read() override { return m_record->stored; }
    bool Write(const std::string& text, std::string* error) override {
        if (m_record->refuse) {
            *error = "quota exceeded";
            return false;
        }
        m_record->writes.push_back(text);
        m_record->stored = text;
        return true;
    }
    std::optional<std::string> KeepAside(const std::string& text, std::string*) override {
        m_record->keptAside.push_back(text);
        return "the aside slot";
    }
    std::string Describe() const override { return "the test slot"; }

private:
    std::shared_ptr<SlotRecord> m_record;
};

std::unique_ptr<PreferencesStore> Open(const std::shared_ptr<SlotRecord>& record,
                                       std::string* setAside) {
    return engine::OpenSlotPreferences(std::make_unique<RecordingSlot>(record), setAside);
}

TEST(SlotPreferencesTest, ABatchIsOneWriteOfTheWholeStoreAndReadsBackAlike) {
    auto record = std::make_shared<SlotRecord>();
    std::string setAside;
    auto store = Open(record, &setAside);
    store->SetInt("Outside", 1);
    ASSERT_EQ(record->writes.size(), 1u) << "a write outside a batch is stored at once";
    {
        PreferencesBatch batch(*store);
        store->SetString("Board", "1,101\t2\n3\\x");
        store->SetInt("Step", -7);
        store->DeleteKey("Outside");
        EXPECT_EQ(record->writes.size(), 1u) << "nothing is written before the batch ends";
    }
    ASSERT_EQ(record->writes.size(), 2u);
    auto reopened = Open(record, &setAside);
    EXPECT_TRUE(setAside.empty());
    EXPECT_EQ(reopened->GetString("Board"), "1,101\t2\n3\\x");
    EXPECT_EQ(reopened->GetInt("Step"), -7);
    EXPECT_FALSE(reopened->HasKey("Outside"));
}

TEST(SlotPreferencesTest, AnUnreadableValueIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string header = "hexmerge-preferences 1\n";
    const std::string unreadable[] = {
        "not a store at all",    header + "i\tStep\tseven\n",    header + "s\tBoard\tcut short",
        header + "x\tKind\t1\n", header + "s\tBad\\escape\t1\n",
    };
    for (const std::string& text : unreadable) {
        auto record = std::make_shared<SlotRecord>();
        record->stored = text;
        std::string setAside;
        auto store = Open(record, &setAside);
        EXPECT_TRUE(store->Entries().empty()) << text;
        EXPECT_EQ(record->keptAside, std::vector<std::string>{text});
        EXPECT_NE(setAside.find("cannot be read"), std::string::npos) << setAside;
        EXPECT_NE(setAside.find("the aside slot"), std::string::npos) << setAside;
    }
}

TEST(SlotPreferencesTest, ARefusedCommitIsLoggedAndTheNextCommitStoresEverything) {
    auto record = std::make_shared<SlotRecord>();
    std::string setAside;
    auto store = Open(record, &setAside);
    LoggedErrors errors;
    record->refuse = true;
    {
        PreferencesBatch batch(*store);
        store->SetInt("Score", 120);
    }
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("the test slot"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("quota exceeded"), std::string::npos) << errors.lines[0];
    // The save store tells the player from this outcome, as it does for a full disk.
    EXPECT_EQ(store->LastCommit().fault, engine::WriteFault::DiskFull);
    record->refuse = false;
    store->SetInt("Step", 3);
    EXPECT_FALSE(store->LastCommit().Failed());
    auto reopened = Open(record, &setAside);
    EXPECT_EQ(reopened->GetInt("Score"), 120) << "the refused write is not lost";
    EXPECT_EQ(reopened->GetInt("Step"), 3);
}

}  // namespace
