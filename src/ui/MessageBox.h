#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class CloneMap;
class GameObject;
class Text;
}  // namespace engine

namespace hexmerge {

// The modal message: a text with one button or a yes/no pair. The box hides itself before it
// reports the answer, so the callback may open the next message at once. A new message replaces
// an open one, whose callback is then never called.
class MessageBox : public engine::ComponentOf<MessageBox> {
public:
    using YesOrNoCallback = std::function<void(bool)>;
    using OkCallback = std::function<void()>;

    engine::Text* m_content = nullptr;
    // Each button has a child "Text" holding its label.
    engine::Button* m_yesButton = nullptr;
    engine::Button* m_noButton = nullptr;
    engine::Button* m_okButton = nullptr;

    YesOrNoCallback Callback_YesOrNo;
    OkCallback Callback_OK;

    // `Callback` may be empty: the box then simply closes.
    void ShowMessage1(const std::string& content, OkCallback Callback,
                      const std::string& okButtonText);
    void ShowMessage2(const std::string& content, YesOrNoCallback Callback,
                      const std::string& yesButtonText, const std::string& noButtonText);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    void OnYesOrNo(bool answer);
    void OnOk();
};

// The message box, hidden, as a full-screen child of `parent`.
MessageBox* BuildMessageBox(engine::GameObject* parent);

}  // namespace hexmerge
