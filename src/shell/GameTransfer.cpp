// Export and import of the game through the menu.
#include "shell/GameTransfer.h"

#include <cmath>
#include <ctime>

#include "board/SavedCell.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "rules/RulesController.h"
#include "save/GameFile.h"
#include "save/SaveRecords.h"
#include "save/SaveStore.h"
#include "state/GameState.h"
#include "tables/TextIds.h"
#include "tables/Texts.h"
#include "ui/MainScreen.h"
#include "ui/MessageBox.h"

namespace hexmerge {
namespace {

// Built on first use, so a front end can install its platform at any moment of start-up. Until it
// does, both functions are empty and the menu's entries test for that before calling them.
GameTransfer::Platform& InstalledPlatform() {
    static GameTransfer::Platform s_platform;
    return s_platform;
}

// Null both before the main screen exists and when the screen has no box. Tell then drops its
// message, while OfferImport goes on without asking.
MessageBox* Box() {
    return MainScreen::Instance != nullptr ? MainScreen::Instance->m_messageBox : nullptr;
}

std::string Text(int id) {
    return Texts::Instance().GetContent(id);
}

void Tell(const std::string& content) {
    if (MessageBox* box = Box()) {
        box->ShowMessage1(content, {}, Text(kOkText));
    }
}

// The default branch answers for Damaged, but it would also catch None, so callers check for a
// fault before asking for its text.
int RefusalText(GameFile::Fault fault) {
    switch (fault) {
        case GameFile::Fault::Foreign:
            return kImportForeignText;
        case GameFile::Fault::Newer:
            return kImportNewerText;
        default:
            return kImportDamagedText;
    }
}

// The file's records may name pieces that this build's piece table lacks (a file of a build with
// other tables): the save would then be set aside at once, so such a file is refused instead.
std::string UnknownPieceIn(const std::vector<engine::PreferencesStore::Entry>& records) {
    const GameState& state = GameState::Instance();
    // Ids from all three kinds of record are gathered first and looked up together afterwards. A
    // record that does not parse adds no ids.
    std::vector<int> ids;
    for (const auto& entry : records) {
        std::string fault;
        if (entry.key == "BaseData") {
            if (auto base = SaveRecords::ParseBaseData(entry.text, &fault)) {
                for (const auto& [id, count] : base->library) {
                    ids.push_back(id);
                }
            }
        } else if (entry.key == "NewAndSavePiece") {
            if (auto pieces = SaveRecords::ParseCurrentAndStored(entry.text, &fault)) {
                ids.push_back(pieces->newPieceId);
            }
        } else if (entry.key == "Checkerboard") {
            if (auto cells = SaveRecords::ParseBoard(entry.text, &fault)) {
                for (const SavedCell& cell : *cells) {
                    // Id 0 marks an empty cell, which has no row in the piece table and must not
                    // count as unknown.
                    if (cell.m_pieceId != 0) {
                        ids.push_back(cell.m_pieceId);
                    }
                }
            }
        }
    }
    for (const int id : ids) {
        if (state.GetPieceData(id) == nullptr) {
            // The first unknown id ends the check. The wording is a clause without a full stop
            // because OfferImport puts it after a colon in its log line.
            return "it holds piece " + std::to_string(id) + ", which the piece table does not hold";
        }
    }
    return {};
}

// The store has to hold the imported records before the controller reloads from the save. Without
// a controller only the store changes.
void Replace(const GameFile::Reading& reading) {
    GameFile::Replace(SaveStore::Instance(), reading.records);
    if (RulesController::Instance != nullptr) {
        RulesController::Instance->ReloadSavedGame();
    }
    engine::Log::Info("A game file was imported: the game plays on from it.");
    Tell(Text(kImportedText));
}

}  // namespace

void GameTransfer::SetPlatform(Platform platform) {
    InstalledPlatform() = std::move(platform);
}

std::string GameTransfer::ExportText() {
    return GameFile::Write(GameFile::RecordsOf(SaveStore::Instance()));
}

// The game's clock counts local seconds since 1970, so gmtime gives its local date.
std::string GameTransfer::SuggestedName() {
    // floor rounds downwards on both sides of 1970, where a bare cast would round towards zero:
    // 86400.7 becomes 86400, and -0.5 becomes -1 rather than 0.
    const auto seconds = static_cast<std::time_t>(std::floor(engine::LocalTime::Current().Now()));
    std::tm date{};
    gmtime_r(&seconds, &date);
    // A stamp with a four-digit year takes 8 + 1 + 6 = 15 characters and the terminator. 86400
    // seconds gives "19700102-000000".
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &date);
    return std::string("hexmerge-game-") + stamp + ".hexmerge";
}

void GameTransfer::Export() {
    const Platform& platform = InstalledPlatform();
    if (!platform.keepFile) {
        return;
    }
    std::string error;
    // The test is on the optional, not on the string, so an empty name still counts as kept. The
    // error text is read only once this test has failed.
    if (const auto kept = platform.keepFile(SuggestedName(), ExportText(), &error)) {
        engine::Log::Info("The game is exported to " + *kept + ".");
        Tell(Text(kExportedText) + "\n" + *kept);
        return;
    }
    engine::Log::Error("The game cannot be exported: " + error + ".");
    Tell(Text(kExportFailedText) + "\n" + error);
}

void GameTransfer::ChooseImport() {
    // Nothing comes back from this call: the chosen file arrives later through OfferImport or
    // RefuseUnreadableFile.
    if (const Platform& platform = InstalledPlatform(); platform.chooseFile) {
        platform.chooseFile();
    }
}

void GameTransfer::OfferImport(const std::string& text) {
    GameFile::Reading reading = GameFile::Read(text, GameState::Instance().m_version);
    if (reading.fault == GameFile::Fault::None) {
        // Pieces are looked up only in a file that read without fault. An unknown one turns the
        // reading into a damaged one, so the player gets the general message and the log names the
        // piece.
        if (std::string why = UnknownPieceIn(reading.records); !why.empty()) {
            reading.fault = GameFile::Fault::Damaged;
            reading.why = std::move(why);
        }
    }
    if (reading.fault != GameFile::Fault::None) {
        engine::Log::Error("The game file is not imported: " + reading.why + ".");
        Tell(Text(RefusalText(reading.fault)));
        return;
    }
    MessageBox* box = Box();
    if (box == nullptr) {
        Replace(reading);
        return;
    }
    // The callback owns the reading, because the answer can come after this function has returned.
    // On yes, Replace runs inside the box's callback and opens the same box again to confirm; on
    // no, the store stays untouched.
    box->ShowMessage2(
        Text(kImportQuestionText),
        [reading = std::move(reading)](bool yes) {
            if (yes) {
                Replace(reading);
            }
        },
        Text(kYesText), Text(kNoText));
}

void GameTransfer::RefuseUnreadableFile(const std::string& why) {
    engine::Log::Error("The game file cannot be read: " + why + ".");
    Tell(Text(kImportUnreadableText));
}

}  // namespace hexmerge
