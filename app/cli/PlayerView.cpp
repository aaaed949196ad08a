// Reads the screen's pieces, bar, message and panels into a PlayerView.
#include "PlayerView.h"

#include <algorithm>

#include "board/BoardCell.h"
#include "board/PieceData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "rules/RulesController.h"
#include "shell/Startup.h"
#include "state/GameState.h"
#include "tables/Texts.h"
#include "ui/ItemBarIcon.h"
#include "ui/MainScreen.h"

namespace hexmerge::cli {
namespace {

// Every press name of the driver's contract.
constexpr const char* kPressNames[] = {
    "new",    "save",   "lib0",    "lib1",       "lib2",       "lib3",       "menu",  "yes",
    "no",     "ok",     "restart", "close",      "music",      "sound",      "guide", "newgame",
    "return", "statis", "weight",  "guide-next", "guide-back", "guide-close"};

// A control needs a button that is active together with all its parents, so one inside a closed
// panel is left out. The result keeps the order of kPressNames.
std::vector<std::string> ShownControls() {
    std::vector<std::string> shown;
    for (const char* name : kPressNames) {
        const engine::Button* button = FindControl(name);
        if (button != nullptr && button->gameObject().activeInHierarchy()) {
            shown.emplace_back(name);
        }
    }
    return shown;
}

// Turns a missing piece into 0, the value that stands for "none" throughout the view.
int IdOf(const PieceData* piece) {
    return piece != nullptr ? piece->m_id : 0;
}

CellView ViewOf(const BoardCell& cell) {
    CellView view;
    view.tag = cell.m_tag;
    view.piece = IdOf(cell.m_pieceData);
    // The view has room for six neighbours, so this loop relies on the cell having no more. The
    // slots keep their positions, with 0 where no cell touches.
    for (std::size_t i = 0; i < cell.m_neighbors.size(); ++i) {
        view.neighbors[i] = cell.m_neighbors[i] != nullptr ? cell.m_neighbors[i]->m_tag : 0;
    }
    return view;
}

std::vector<BarIcon> ReadBar() {
    std::vector<BarIcon> bar;
    const MainScreen* ui = MainScreen::Instance;
    if (ui == nullptr) {
        return bar;
    }
    const GameState& state = GameState::Instance();
    for (std::size_t i = 0; i < ui->m_itemIcons.size(); ++i) {
        const int item = ui->m_itemIcons[i]->m_pieceId;
        // The name is built from the icon's position and has to match the lib names in
        // kPressNames. The count is read from the game state, not from the icon.
        bar.push_back({"lib" + std::to_string(i), item, state.LibraryItemCount(item)});
    }
    return bar;
}

}  // namespace

// Searches the names gathered when the view was read, so it does not notice a control that has
// appeared or gone since.
bool PlayerView::ControlShown(const std::string& name) const {
    return std::find(controls.begin(), controls.end(), name) != controls.end();
}

bool PlayerView::PanelShown(const std::string& name) const {
    return std::find(panels.begin(), panels.end(), name) != panels.end();
}

int PlayerView::EmptyCellCount() const {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(),
                                          [](const CellView& cell) { return cell.piece == 0; }));
}

// Copies everything out as ids and names, with no pointers into the game. The view therefore stays
// valid but does not follow the game: read a new one after a tap or a frame.
PlayerView ReadPlayerView() {
    PlayerView view;
    const Startup* main = Startup::Instance;
    // The rules are dereferenced only past this test. The default view returned here has
    // `inputOpen` false and no cells.
    if (main == nullptr || !main->Entered()) {
        return view;
    }
    const RulesController& rules = *main->m_rules;
    view.inputOpen = rules.m_inputEnabled;
    view.turn = rules.m_turnNumber;
    for (const BoardCell* cell : rules.m_cells) {
        view.cells.push_back(ViewOf(*cell));
    }
    const GameState& state = GameState::Instance();
    view.score = state.m_score;
    view.current = IdOf(state.m_currentPiece);
    view.stored = IdOf(state.m_storedPiece);
    view.ready = IdOf(state.m_readyPiece);
    view.chosen = IdOf(state.m_chosenItem);
    view.bar = ReadBar();
    view.message = CurrentMessage();
    view.panels = ShownPanels();
    view.controls = ShownControls();
    return view;
}

std::optional<PieceFacts> LookUpPiece(int id) {
    // An id of 0 means no piece and skips the lookup.
    const PieceData* piece = id != 0 ? GameState::Instance().GetPieceData(id) : nullptr;
    if (piece == nullptr) {
        return std::nullopt;
    }
    PieceFacts facts;
    facts.id = piece->m_id;
    facts.kind = piece->m_type;
    facts.level = piece->m_level;
    facts.score = piece->m_score;
    facts.mergeable = piece->m_mergeable;
    // Not a stored flag: a piece counts as collectable when it has a drop id above 0.
    facts.collectable = piece->m_dropId > 0;
    facts.skillId = piece->m_skillId;
    return facts;
}

int MergedPieceId(int id, int groupSize) {
    const GameState& state = GameState::Instance();
    const PieceData* piece = state.GetPieceData(id);
    // The id is resolved first, so the merge lookup never gets a null piece, and a null result
    // from it also comes back as 0.
    return piece != nullptr ? IdOf(state.GetNextLevelPiece(piece, groupSize)) : 0;
}

std::string TextOf(int id) {
    return Texts::Instance().GetContent(id);
}

}  // namespace hexmerge::cli
