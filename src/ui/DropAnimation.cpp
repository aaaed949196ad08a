// Flying icons that pop up, fly to their target and shrink away, reused from a pool.
#include "ui/DropAnimation.h"

#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Widgets.h"
#include "motion/AcceleratingMove.h"
#include "motion/ScaleTween.h"
#include "motion/UniformMove.h"
#include "ui/MainScreen.h"

namespace hexmerge {
namespace {
constexpr int kAddSpeedFlightSpeed = 20;

// Sits on the home object so that the pool is forgotten when the scene destroys the home: a new
// scene then gets a new home and new icons.
class DropAnimationHomeGuard : public engine::ComponentOf<DropAnimationHomeGuard> {
public:
    DropAnimationHomeGuard() = default;
    DropAnimationHomeGuard(const DropAnimationHomeGuard&) = default;
    ~DropAnimationHomeGuard() override {
        // The pool is dropped only if this home is still the current one. If Init has already made
        // a newer home, the death of the old one must not empty the new list.
        if (DropAnimation::m_dropAnimationHome == &gameObject()) {
            DropAnimation::m_dropAnimationHome = nullptr;
            DropAnimation::m_imageList.clear();
        }
    }
};
}  // namespace

void DropAnimation::Play(const engine::Sprite* icon, engine::Vec3 startPos, engine::Vec3 targetPos,
                         CompleteCallback completeCallback) {
    engine::Image* image = PrepareImage(icon);
    PlayAnimation(&image->gameObject(), startPos, targetPos, std::move(completeCallback));
}

void DropAnimation::FlyIcon(const engine::Sprite* icon, engine::Vec3 startPos,
                            engine::Vec3 targetPos, CompleteCallback completeCallback) {
    engine::Image* image = PrepareImage(icon);
    FlyObject(&image->gameObject(), startPos, targetPos, std::move(completeCallback));
}

engine::Image* DropAnimation::PrepareImage(const engine::Sprite* icon) {
    // The home is made on the first flight, and again after the guard has cleared the pointer.
    if (m_dropAnimationHome == nullptr) {
        Init();
    }
    engine::Image* image = GetFreeImage();
    // The sprite has to be set before SetNativeSize, which takes the size from it; a reused icon
    // may have shown a picture of another size.
    image->sprite = icon;
    image->SetNativeSize();
    return image;
}

void DropAnimation::PlayAnimation(engine::GameObject* transform, engine::Vec3 startPos,
                                  engine::Vec3 targetPos, CompleteCallback completeCallback) {
    PlaySequence(
        transform, startPos,
        [transform, targetPos](std::function<void()> arrived) {
            // The start is read when the flight begins, after the pop-up has ended. UniformMove
            // hands its callback the moved object, which the wrapper drops because the next stage
            // already holds it.
            UniformMove::MoveOne(
                transform, transform->worldPosition(), targetPos,
                [arrived = std::move(arrived)](engine::GameObject*) { arrived(); });
        },
        std::move(completeCallback));
}

void DropAnimation::FlyObject(engine::GameObject* transform, engine::Vec3 startPos,
                              engine::Vec3 targetPos, CompleteCallback completeCallback) {
    PlaySequence(
        transform, startPos,
        [transform, targetPos](std::function<void()> arrived) {
            AcceleratingMove::MoveOne(transform, targetPos, kAddSpeedFlightSpeed,
                                      std::move(arrived));
        },
        std::move(completeCallback));
}

void DropAnimation::PlaySequence(engine::GameObject* transform, engine::Vec3 startPos,
                                 std::function<void(std::function<void()>)> fly,
                                 CompleteCallback completeCallback) {
    // Each stage starts from the completion callback of the one before: grow from 0 to 1, fly,
    // shrink from 1 to 0, then finish. The lambdas capture by value because they run after this
    // call has returned.
    transform->SetWorldPosition(startPos);
    ScaleTween::ChangeOne(transform, 0, 1, [transform, fly, completeCallback] {
        fly([transform, completeCallback] {
            ScaleTween::ChangeOne(transform, 1, 0, [transform, completeCallback] {
                // Turning the icon off is what frees it for GetFreeImage. It happens before the
                // callback, so a callback that starts another flight can already reuse this icon.
                transform->SetActive(false);
                if (completeCallback) {
                    completeCallback();
                }
            });
        });
    });
}

void DropAnimation::Init() {
    // Without a main screen the home is created with no parent.
    engine::GameObject* screen =
        MainScreen::Instance != nullptr ? &MainScreen::Instance->gameObject() : nullptr;
    m_dropAnimationHome = engine::GameObject::Create("DropAnimationHome", screen);
    m_dropAnimationHome->SetLocalPosition({0, 0, 0});
    m_dropAnimationHome->SetLocalScale(1);
    m_dropAnimationHome->AddComponent<DropAnimationHomeGuard>();
    // Entries left from an earlier home must not be handed out under the new one.
    m_imageList.clear();
}

engine::Image* DropAnimation::GetFreeImage() {
    for (engine::Image* image : m_imageList) {
        if (!image->gameObject().activeSelf()) {
            // Activated at once, which marks the icon as taken: a second request before the first
            // flight gets going picks a different one.
            image->gameObject().SetActive(true);
            return image;
        }
    }
    engine::GameObject* object = engine::GameObject::Create("DropAnimation", m_dropAnimationHome);
    object->SetLocalScale(1);
    engine::Image* image = object->AddComponent<engine::Image>();
    // A flying icon must never catch a tap meant for the cell below it.
    image->raycastTarget = false;
    // Listed while still in use; the search passes over it until its flight turns it off.
    m_imageList.push_back(image);
    return image;
}

}  // namespace hexmerge
