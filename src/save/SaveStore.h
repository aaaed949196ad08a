#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "state/SavedGame.h"

namespace engine {
class PreferencesStore;
}

namespace hexmerge {

// The game in progress in the preferences store. Every key written through SetInt/SetString is
// remembered in the key list "SetKeyList", so that Clear deletes exactly the saved game and
// leaves the other preferences alone. On top of that it reads and writes the seven records.
//
// Each operation that writes more than one key commits them together (Clear, the lay-down of a
// fresh game in Read, Write, WriteAddStepTime), so a process killed in the middle leaves the
// save as it was before or after, never half of each. Every write is durable when it returns.
//
// A save that cannot be read (a record the writers cannot have produced) is not overwritten
// unseen: Read logs an error line naming the record, keeps a copy of the store's file beside
// it, and starts a fresh game.
class SaveStore : public engine::ComponentOf<SaveStore>, public SavedGame {
public:
    SaveStore() = default;
    SaveStore(const SaveStore&) = default;
    ~SaveStore() override;

    // Created on first use on a scene object of its own named "DataSaver", and again after its
    // scene was destroyed; the key list is loaded then.
    static SaveStore& Instance();
    static inline SaveStore* s_instance = nullptr;

    // Every key written through SetInt/SetString since the last Clear, in order of first write.
    std::vector<std::string> m_keyList;

    void SaveKeyList();
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // The key stays in the key list.
    void DeleteKey(const std::string& key);

    // The stored "Version" (0 when absent); written directly, never listed.
    int Version() const override;
    void SetVersion(int value);

    // Deletes every listed key and empties the list.
    void Clear() override;
    // Reads the whole game into the state store; lays down a fresh game when none is saved.
    void Read() override;
    // The records of a closed turn: base data, new and stored pieces, board, steps, and the best
    // score when the turn beat it.
    void Write();

    // The best score of this installation, kept outside the saved game so that a new game keeps
    // it; 0 before the first scoring turn.
    static constexpr const char* kBestScoreKey = "BestScore";
    int BestScore() const;

    // One record each. A reader takes the fresh-game values when its record is absent or empty;
    // it answers false, and takes them too, when the record cannot be read.
    void WriteBaseData();
    bool ReadBaseData();
    void WriteCurrentAndStored() override;
    bool ReadCurrentAndStored();
    void WriteBoard();
    bool ReadBoard();
    void WriteStep();
    bool ReadStep();
    // Writes "AddStepTime" and then "Step", in one commit.
    void WriteAddStepTime() override;
    bool ReadAddStepTime();
    void WriteAdvert();
    bool ReadAdvert();
    void WriteStatistics() override;
    bool ReadStatistics();

    // The first record of the save, in reading order, that cannot be read, with what is wrong
    // with it; none when every record reads.
    struct Damage {
        std::string record;
        std::string fault;
    };
    std::optional<Damage> FindDamage() const;

private:
    void WriteBestScore();
    static engine::PreferencesStore& Store();
    void LoadKeyList();
    bool IsListed(const std::string& key) const;
    void ListKey(const std::string& key);
    void LayDownFreshGame();
    void KeepDamagedSave(const Damage& damage);
    // The text of a string record: empty when absent; none when the key holds a number.
    std::optional<std::string> RecordText(const std::string& key) const;
    // Whether `key` is absent or holds a number.
    bool HoldsNumberOrNothing(const std::string& key) const;
};

}  // namespace hexmerge
