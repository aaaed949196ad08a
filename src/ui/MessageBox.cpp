// The modal message with one button or a yes/no pair.
#include "ui/MessageBox.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "ui/WidgetFactory.h"

namespace hexmerge {

// One set of buttons and one content text serve every message, so each call sets everything the
// previous one may have left: visibility, label, content and both callbacks.
void MessageBox::ShowMessage1(const std::string& content, OkCallback Callback,
                              const std::string& okButtonText) {
    // Dropping the other kind's callback leaves at most one set, so an answer meant for a replaced
    // message cannot be reported later.
    Callback_YesOrNo = nullptr;
    Callback_OK = std::move(Callback);
    m_yesButton->gameObject().SetActive(false);
    m_noButton->gameObject().SetActive(false);
    m_okButton->gameObject().SetActive(true);
    gameObject().SetActive(true);
    WidgetFactory::LabelOf(m_okButton)->text = okButtonText;
    m_content->text = content;
}

// An empty `Callback` is accepted here too: either button then just closes the box.
void MessageBox::ShowMessage2(const std::string& content, YesOrNoCallback Callback,
                              const std::string& yesButtonText, const std::string& noButtonText) {
    Callback_YesOrNo = std::move(Callback);
    Callback_OK = nullptr;
    m_yesButton->gameObject().SetActive(true);
    m_noButton->gameObject().SetActive(true);
    m_okButton->gameObject().SetActive(false);
    gameObject().SetActive(true);
    WidgetFactory::LabelOf(m_yesButton)->text = yesButtonText;
    WidgetFactory::LabelOf(m_noButton)->text = noButtonText;
    m_content->text = content;
}

// Only the widget pointers are mapped; the two callbacks are left untouched.
void MessageBox::RemapReferences(const engine::CloneMap& map) {
    m_content = map.Map(m_content);
    m_yesButton = map.Map(m_yesButton);
    m_noButton = map.Map(m_noButton);
    m_okButton = map.Map(m_okButton);
}

// The handlers are attached once and look up the stored callback at the moment of the tap. Showing
// a message therefore only replaces the callback and adds no further handlers.
void MessageBox::Awake() {
    m_yesButton->onClick.Add([this] { OnYesOrNo(true); });
    m_noButton->onClick.Add([this] { OnYesOrNo(false); });
    m_okButton->onClick.Add([this] { OnOk(); });
}

// The callback is taken out before it runs: it may open the next message, which replaces it.
void MessageBox::OnYesOrNo(bool answer) {
    // Hiding must come first: done after the callback, it would close the message that the
    // callback had just opened.
    gameObject().SetActive(false);
    // The local copy keeps the running callable alive even if ShowMessage1 or ShowMessage2 assigns
    // the member meanwhile.
    if (YesOrNoCallback callback = Callback_YesOrNo) {
        callback(answer);
    }
}

void MessageBox::OnOk() {
    gameObject().SetActive(false);
    if (OkCallback callback = Callback_OK) {
        callback();
    }
}

namespace {
constexpr engine::Vec2 kFrameAt{0, 60};
constexpr engine::Vec2 kFrameSize{860, 620};
constexpr engine::Vec2 kContentAt{0, 70};
constexpr engine::Vec2 kContentSize{760, 360};
constexpr engine::Vec2 kButtonSize{300, 120};
constexpr float kButtonRow = -200;
// The pair spans -330 to -30 and 30 to 330, leaving 60 between the buttons inside a frame 860
// wide.
constexpr float kPairOffset = 180;
}  // namespace

// The fields are filled after AddComponent and Awake uses the buttons unchecked, so the root has
// to stay inactive until this returns.
MessageBox* BuildMessageBox(engine::GameObject* parent) {
    engine::GameObject* root = WidgetFactory::CreateModalPanel("MessageBox", parent);
    engine::GameObject* frame = WidgetFactory::AddFrame(root, kFrameAt, kFrameSize);
    auto* box = root->AddComponent<MessageBox>();
    box->m_content = WidgetFactory::AddText(frame, "Content", kContentAt, kContentSize,
                                            WidgetStyle::kBodyFontSize, WidgetStyle::kInkColor);
    box->m_yesButton = WidgetFactory::AddButton(frame, "Yes_btn", {-kPairOffset, kButtonRow},
                                                kButtonSize, WidgetStyle::kConfirmColor, 0);
    box->m_noButton = WidgetFactory::AddButton(frame, "No_btn", {kPairOffset, kButtonRow},
                                               kButtonSize, WidgetStyle::kDeclineColor, 0);
    // Centred, this button covers -150 to 150 and overlaps both buttons of the pair, which is why
    // the ShowMessage methods always switch one set off when they switch the other on.
    box->m_okButton = WidgetFactory::AddButton(frame, "Ok_btn", {0, kButtonRow}, kButtonSize,
                                               WidgetStyle::kNeutralColor, 0);
    return box;
}

}  // namespace hexmerge
