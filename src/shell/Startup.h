#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace hexmerge {

class RulesController;
class MainScreen;

// The start-up component: keeps the game behind the loading screen, initialises the store with
// every table and the saved game, enters the game and fades the loading screen out.
class Startup : public engine::ComponentOf<Startup> {
public:
    static inline Startup* Instance = nullptr;

    Startup(engine::GameObject* loading, RulesController* rules, MainScreen* ui, int languageId);
    ~Startup() override;

    engine::GameObject* m_loading;
    RulesController* m_rules;
    MainScreen* m_mainScreen;
    int m_languageId = 1;

    void EnterGame();

    // Why start-up stopped (a configuration fault), or empty once the game was entered.
    const std::string& StartupError() const { return m_startupError; }
    bool Entered() const { return m_entered; }

protected:
    void Awake() override;
    void Start() override;

private:
    static engine::Routine FadeLoading(engine::CanvasGroup* group, engine::GameObject* loading);

    std::string m_startupError;
    bool m_entered = false;
};

}  // namespace hexmerge
