#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "save/BoardRecordText.h"
#include "state/SavedGame.h"

namespace engine {
class PreferencesStore;
enum class WriteFault;
}  // namespace engine

namespace hexmerge {

// The game in progress in the preferences store. Every key written through SetInt/SetString is
// remembered in the key list "SetKeyList", so that Clear deletes exactly the saved game and
// leaves the other preferences alone. On top of that it reads and writes the seven records.
//
// Each operation that writes more than one key commits them together (Clear, the lay-down of a
// fresh game in Read, Write, WriteAddStepTime), so a process killed in the middle leaves the
// save as it was before or after, never half of each. Every write is durable when it returns.
//
// A turn is one commit: the statistics counted between OpenTurn and Write join the turn's
// records, so the counts on disk always belong to the board on disk. Counts made outside a turn
// commit at once.
//
// A commit that fails (disk full, read-only file, I/O error) leaves the file as it was; the
// player is told, the game goes on in memory, and the next commit outside a turn (the end of the
// next turn, or quitting) writes the whole game again. The player is told when that works.
//
// A save that cannot be read (a record the writers cannot have produced, or a version of
// another format) is not overwritten unseen: a copy is kept where the store keeps the save
// (beside its file, or under another key of the browser's storage), an error line names the
// record and the copy, and the player is told, before the save is cleared. When no copy can be
// made, the save is left alone and the game plays on a throw-away copy until it is closed.
class SaveStore : public engine::ComponentOf<SaveStore>, public SavedGame {
public:
    SaveStore() = default;
    SaveStore(const SaveStore&) = default;
    ~SaveStore() override;

    // Created on first use on a scene object of its own named "DataSaver", and again after its
    // scene was destroyed; the key list is loaded then.
    static SaveStore& Instance();
    static inline SaveStore* s_instance = nullptr;

    // What the player must be told about the save. SetAside: the save could not be read, a copy
    // is kept and a new game starts. StorageUnreadable: the storage would not be read, so it is
    // left alone and the game is not saved. OpenElsewhere: another page holds the game; a
    // question, answered through `answered` (yes: play it here). NotSavedHere: the answer was
    // no. TakenOver: another page took the game, this one no longer saves it.
    enum class Notice {
        CannotSave,
        SavingAgain,
        PlayingWithoutSave,
        SetAside,
        StorageUnreadable,
        OpenElsewhere,
        NotSavedHere,
        TakenOver
    };
    struct SaveNotice {
        Notice kind;
        engine::WriteFault fault;  // why saving fails, for CannotSave
        std::function<void(bool)> answered = {};
    };
    // Answers whether the notice reached the player; one that did not is kept for
    // RepeatUnshownNotice. Installed by the shell, which knows the screen.
    using NoticeHandler = std::function<bool(const SaveNotice&)>;
    static void SetNoticeHandler(NoticeHandler handler);
    // The save file was set aside before the store was opened; the player is told once the
    // game reads its save.
    static void NoteFileSetAside() { s_fileSetAside = true; }
    // Shows the last notice that found no screen to show it, once one is there.
    void RepeatUnshownNotice();
    // Tells the player `notice` now, or once there is a screen to tell it on.
    void Announce(const SaveNotice& notice) { Tell(notice); }

    // Every key written through SetInt/SetString since the last Clear, in order of first write.
    std::vector<std::string> m_keyList;

    void SaveKeyList();
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // The key stays in the key list.
    void DeleteKey(const std::string& key);

    // The stored "Version" (0 when absent), all 64 bits of it; written directly, never listed.
    std::int64_t Version() const;
    void SetVersion(int value);
    // Clears the save when its version is not `version`, keeping a copy first.
    void DropOtherVersion(std::int32_t version) override;

    // Deletes every listed key and empties the list.
    void Clear() override;
    // Reads the whole game into the state store; lays down a fresh game when none is saved.
    void Read() override;
    // A tap starts a turn: the statistics it counts wait for its Write.
    void OpenTurn();
    // The records of a closed turn: base data, new and stored pieces, board, steps, the best
    // score when the turn beat it, and the statistics counted in the turn, in one commit.
    void Write();
    // The rescue: the emptied board and the spent rescue in one commit, at once, since no turn
    // closes after it to write the board.
    void WriteRescue();
    // Whatever `work` writes through this store is one commit: a restart (clearing, a fresh game
    // and its first counts), so a kill leaves the old game or the whole new one; an import.
    void InOneCommit(const std::function<void()>& work);
    // A tap that ended without closing a turn (nothing could be picked up).
    void CloseTurnUnchanged();
    // Quitting: what still waits to be saved is committed, unless a turn is in flight.
    void CommitOnQuit();
    // Whether the last commit failed and the game is kept in memory only.
    bool IsFailing() const { return m_failing; }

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
    // In a turn, marks the statistics for the turn's commit; outside one, commits them.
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
    class Commit;
    static inline NoticeHandler s_noticeHandler;
    static inline bool s_fileSetAside = false;

    void WriteBestScore();
    static engine::PreferencesStore& Store();
    void BeginCommit();
    void EndCommit();
    void CheckCommit(bool wroteEverything);
    void WriteEverything();
    void WriteStatisticsRecord();
    void Tell(const SaveNotice& notice);
    // Keeps a copy of the save before `record`, which `fault` describes, makes it be cleared;
    // without a copy the game goes on on a throw-away store, and the file stays as it is.
    void KeepCopyBeforeClearing(const std::string& record, const std::string& fault);
    void LoadKeyList();
    bool IsListed(const std::string& key) const;
    void ListKey(const std::string& key);
    void LayDownFreshGame();

    // The text of a string record: empty when absent; none when the key holds a number.
    std::optional<std::string> RecordText(const std::string& key) const;
    // Whether `key` is absent or holds a number.
    bool HoldsNumberOrNothing(const std::string& key) const;

    int m_commitDepth = 0;
    bool m_turnOpen = false;
    bool m_statisticsPending = false;
    bool m_failing = false;
    // Set by a failed commit: the next commit outside a turn writes every record.
    bool m_rewriteAll = false;
    std::optional<SaveNotice> m_unshownNotice;
    BoardRecordText m_boardRecord;
};

}  // namespace hexmerge
