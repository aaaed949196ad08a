#include "shell/GameScene.h"

#include "board/Checker.h"
#include "board/CheckerPrefab.h"
#include "board/Checkerboard.h"
#include "engine/core/Math.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "rules/GameLogic.h"
#include "shell/Main.h"
#include "ui/UI.h"

namespace hexmerge {
namespace {
// The board sits a little below the middle of the portrait screen.
constexpr engine::Vec3 kBoardCentre{0, -120, 0};
constexpr engine::Color kLoadingBackground{0.12f, 0.16f, 0.22f, 1};

engine::GameObject* BuildRulesController() {
    auto* object = engine::GameObject::Create("GameLogic");
    object->SetSize({engine::kLayoutWidth, engine::kLayoutWidth});
    Checker* centre =
        BuildCheckerObject(object, "Checker", static_cast<float>(Checker::s_diameter));
    centre->gameObject().SetLocalPosition(kBoardCentre);
    auto* board = object->AddComponent<Checkerboard>();
    board->m_checkerSource = centre;
    object->AddComponent<GameLogic>();
    return object;
}

engine::GameObject* BuildMainScreen() {
    auto* object = engine::GameObject::Create("UI");
    object->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
    object->AddComponent<UI>();
    return object;
}

engine::GameObject* BuildLoadingScreen() {
    auto* object = engine::GameObject::Create("Loading");
    object->SetSize({engine::kLayoutWidth, engine::kLayoutHeight});
    auto* image = object->AddComponent<engine::Image>();
    image->color = kLoadingBackground;
    image->sprite = engine::Resources::Instance().LoadSprite("Texture_Game/UI/Loading");
    object->AddComponent<engine::CanvasGroup>();
    return object;
}
}  // namespace

Main* GameScene::Build(int languageId) {
    engine::GameObject* rules = BuildRulesController();
    engine::GameObject* screen = BuildMainScreen();
    engine::GameObject* loading = BuildLoadingScreen();
    auto* mainObject = engine::GameObject::Create("Main");
    return mainObject->AddComponent<Main>(loading, rules->GetComponent<GameLogic>(),
                                          screen->GetComponent<UI>(), languageId);
}

}  // namespace hexmerge
