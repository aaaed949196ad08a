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

// A slot in memory that keeps every text written to it and refuses reads, writes or copies
// aside when told to.
struct SlotRecord {
    // Empty optional means nothing was ever stored, which differs from an empty text.
    std::optional<std::string> stored;
    // Accepted writes in order; a refused one leaves no entry, so the size counts successful
    // commits.
    std::vector<std::string> writes;
    std::vector<std::string> keptAside;
    // The three switches are looked at on each call, so a test can flip them while a store is
    // already using the slot.
    bool refuse = false;
    bool refuseRead = false;
    bool refuseAside = false;
};

// The store owns the slot, while the record is shared with the test. That lets the test inspect
// what was written, and open a second store over the same contents as if the program had started
// again.
class RecordingSlot final : public engine::StorageSlot {
public:
    explicit RecordingSlot(std::shared_ptr<SlotRecord> record) : m_record(std::move(record)) {}

    // Finding nothing stored is a success with an empty optional; false is kept for a slot that
    // could not be read at all.
    bool Read(std::optional<std::string>* text, std::string* error) override {
        if (m_record->refuseRead) {
            *error = "SecurityError: access denied";
            return false;
        }
        *text = m_record->stored;
        return true;
    }
    bool Write(const std::string& text, std::string* error) override {
        // The refusal comes before any change, so the previously stored text survives a failed
        // write.
        if (m_record->refuse) {
            *error = "quota exceeded";
            return false;
        }
        m_record->writes.push_back(text);
        m_record->stored = text;
        return true;
    }
    // Answers the name of the place that took the copy, and nullopt on refusal. The stored text
    // itself is left alone.
    std::optional<std::string> KeepAside(const std::string& text, std::string* error) override {
        if (m_record->refuseAside) {
            *error = "quota exceeded";
            return std::nullopt;
        }
        m_record->keptAside.push_back(text);
        return "the aside slot";
    }
    std::string Describe() const override { return "the test slot"; }

private:
    std::shared_ptr<SlotRecord> m_record;
};

std::unique_ptr<PreferencesStore> Open(const std::shared_ptr<SlotRecord>& record,
                                       std::string* setAside, std::string* unusable = nullptr,
                                       bool* readFailed = nullptr) {
    engine::SlotOpening opening =
        engine::OpenSlotPreferences(std::make_unique<RecordingSlot>(record));
    *setAside = opening.setAside;
    if (unusable != nullptr) {
        *unusable = opening.unusable;
    }
    if (readFailed != nullptr) {
        *readFailed = opening.readFailed;
    }
    // The store is a member of a local object, which a return statement does not move by itself,
    // and a unique_ptr cannot be copied, so the move is spelled out.
    return std::move(opening.store);
}

TEST(SlotPreferencesTest, ABatchIsOneWriteOfTheWholeStoreAndReadsBackAlike) {
    auto record = std::make_shared<SlotRecord>();
    std::string setAside;
    auto store = Open(record, &setAside);
    store->SetInt("Outside", 1);
    ASSERT_EQ(record->writes.size(), 1u) << "a write outside a batch is stored at once";
    {
        // The batch commits when it goes out of scope, so the braces decide when the write
        // happens: three changes inside them add one write, from 1 to 2.
        PreferencesBatch batch(*store);
        // The value holds a tab, a newline and a backslash. The stored form separates its fields
        // with tabs and its records with newlines, so the value comes back intact only if these
        // are escaped.
        store->SetString("Board", "1,101\t2\n3\\x");
        store->SetInt("Step", -7);
        store->DeleteKey("Outside");
        EXPECT_EQ(record->writes.size(), 1u) << "nothing is written before the batch ends";
    }
    ASSERT_EQ(record->writes.size(), 2u);
    // The first store is still alive, but the second has just the record to read from, so it sees
    // what was written and not what the first holds in memory.
    auto reopened = Open(record, &setAside);
    EXPECT_TRUE(setAside.empty());
    EXPECT_EQ(reopened->GetString("Board"), "1,101\t2\n3\\x");
    EXPECT_EQ(reopened->GetInt("Step"), -7);
    EXPECT_FALSE(reopened->HasKey("Outside"));
}

TEST(SlotPreferencesTest, AnUnreadableValueIsKeptAsideAndTheStoreStartsEmpty) {
    // With a valid header in front, the fault lies in the record after it. The cases are a text
    // without header, a number that is not one, a record cut off before its newline, an unknown
    // kind and an unknown escape.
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
        // The copy must be the exact original text, since the store itself starts without any of
        // it.
        EXPECT_EQ(record->keptAside, std::vector<std::string>{text});
        EXPECT_NE(setAside.find("cannot be read"), std::string::npos) << setAside;
        EXPECT_NE(setAside.find("the aside slot"), std::string::npos) << setAside;
    }
}

// Starting empty on a slot that could not be read, or whose text has no copy, would write a fresh
// store over the only copy of the game with the next commit.
TEST(SlotPreferencesTest, ASlotThatCannotBeReadOrKeptAsideIsNeverWritten) {
    struct Case {
        const char* name;
        bool refuseRead;
        const char* stored;
        const char* said;
    };
    // The first text is well formed, so nothing but the refused read can make it unusable. The
    // second can be read but not decoded, and the refused copy is what rules it out.
    const Case cases[] = {
        {"unreadable", true, "hexmerge-preferences 1\ni\tStep\t3\n", "access denied"},
        {"undecodable without a copy", false, "not a store at all", "could not be copied aside"},
    };
    for (const Case& c : cases) {
        auto record = std::make_shared<SlotRecord>();
        record->stored = c.stored;
        record->refuseRead = c.refuseRead;
        record->refuseAside = true;
        std::string setAside;
        std::string unusable;
        bool readFailed = false;
        auto store = Open(record, &setAside, &unusable, &readFailed);
        EXPECT_EQ(readFailed, c.refuseRead) << c.name;
        EXPECT_NE(unusable.find(c.said), std::string::npos) << c.name << ": " << unusable;
        EXPECT_NE(unusable.find("the test slot"), std::string::npos) << c.name << ": " << unusable;
        // setAside reports a copy that was made; here there is none, and the reason goes into
        // unusable instead.
        EXPECT_TRUE(setAside.empty()) << c.name;
        // Both ways to commit are tried, a lone change and a batch, because either one could
        // overwrite the slot.
        store->SetInt("Step", 9);
        {
            PreferencesBatch batch(*store);
            store->SetString("Board", "1,101");
        }
        EXPECT_TRUE(record->writes.empty()) << c.name;
        EXPECT_EQ(record->stored, std::optional<std::string>(c.stored)) << c.name;
        EXPECT_EQ(store->GetInt("Step"), 9) << c.name << ": the game plays on in memory";
    }
}

// The copy is what the slot holds: a change that could not be committed is not in it.
TEST(SlotPreferencesTest, AKeptCopyHoldsTheCommittedEntries) {
    auto record = std::make_shared<SlotRecord>();
    std::string setAside;
    auto store = Open(record, &setAside);
    store->SetInt("Step", 3);
    record->refuse = true;
    // Refused by the slot, so the store has 4 in memory while the slot still holds 3.
    store->SetInt("Step", 4);
    std::string error;
    const auto copy = store->KeepCopy(&error);
    ASSERT_TRUE(copy.has_value()) << error;
    EXPECT_EQ(*copy, "the aside slot");
    ASSERT_EQ(record->keptAside.size(), 1u);
    // The expected text is built with the store's own encoder from Step = 3, so the test does not
    // depend on how the format spells an entry.
    EXPECT_EQ(record->keptAside[0], engine::EncodePreferences({{"Step", true, 3, {}}}));
    EXPECT_EQ(store->Describe(), "the test slot");
    record->refuseAside = true;
    EXPECT_FALSE(store->KeepCopy(&error).has_value());
    EXPECT_EQ(error, "quota exceeded");
}

TEST(SlotPreferencesTest, ARefusedCommitIsLoggedAndTheNextCommitStoresEverything) {
    auto record = std::make_shared<SlotRecord>();
    std::string setAside;
    auto store = Open(record, &setAside);
    // Has to exist before the refused commit, because it collects the errors logged while it is
    // alive.
    LoggedErrors errors;
    record->refuse = true;
    {
        // The commit runs as the batch ends, where no call can return a result, so the test looks
        // for the failure in the log and in LastCommit.
        PreferencesBatch batch(*store);
        store->SetInt("Score", 120);
    }
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("the test slot"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("quota exceeded"), std::string::npos) << errors.lines[0];
    // The save store tells the player from this outcome, as it does for a full disk.
    EXPECT_EQ(store->LastCommit().fault, engine::WriteFault::DiskFull);
    record->refuse = false;
    // Each commit writes the whole store, so this change to Step also carries the Score that was
    // refused before.
    store->SetInt("Step", 3);
    EXPECT_FALSE(store->LastCommit().Failed());
    auto reopened = Open(record, &setAside);
    EXPECT_EQ(reopened->GetInt("Score"), 120) << "the refused write is not lost";
    EXPECT_EQ(reopened->GetInt("Step"), 3);
}

}  // namespace
