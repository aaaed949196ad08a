#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

namespace hexmerge {

// A flying icon: pops up at one point, flies to another and shrinks away. The icons live under
// one home object on the main screen and are reused once their flight has ended.
class DropAnimation {
public:
    using CompleteCallback = std::function<void()>;

    static inline engine::GameObject* m_dropAnimationHome = nullptr;
    // Every icon ever made, in creation order; an inactive one is free.
    static inline std::vector<engine::Image*> m_imageList;

    // Flies at a constant distance per frame; the callback runs once the icon has vanished.
    static void Play(const engine::Sprite* icon, engine::Vec3 startPos, engine::Vec3 targetPos,
                     CompleteCallback completeCallback);
    // Flies fast at first and slows down near the target.
    static void FlyIcon(const engine::Sprite* icon, engine::Vec3 startPos, engine::Vec3 targetPos,
                        CompleteCallback completeCallback);

    static void PlayAnimation(engine::GameObject* transform, engine::Vec3 startPos,
                              engine::Vec3 targetPos, CompleteCallback completeCallback);
    static void FlyObject(engine::GameObject* transform, engine::Vec3 startPos,
                          engine::Vec3 targetPos, CompleteCallback completeCallback);

    static void Init();
    static engine::Image* GetFreeImage();

private:
    static engine::Image* PrepareImage(const engine::Sprite* icon);
    // Stages 1 and 4 of both flights; `fly` is stage 2 and calls its argument on arrival.
    static void PlaySequence(engine::GameObject* transform, engine::Vec3 startPos,
                             std::function<void(std::function<void()>)> fly,
                             CompleteCallback completeCallback);
};

}  // namespace hexmerge
