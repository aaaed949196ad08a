#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace hexmerge {

class PieceData;

// One item of the library bar: its picture and count. It reports taps and pulses while selected;
// the main screen decides what a tap means.
class PieceLibIcon : public engine::ComponentOf<PieceLibIcon> {
public:
    PieceLibIcon(engine::Image* ico, engine::Text* num, int pieceId)
        : m_ico_img(ico), m_num_txt(num), m_pieceId(pieceId) {}

    engine::Event<PieceLibIcon*> OnSelect;
    engine::Image* m_ico_img;
    engine::Text* m_num_txt;
    int m_pieceId;
    const PieceData* m_pieceData = nullptr;
    bool m_animationPlay = false;
    bool m_animationFlag = false;
    float m_animationScale = 1;

    void SetLibPieceNum(int id, int num);
    void m_Num(int value);
    void m_SelectAnimationPlay(bool value) { m_animationPlay = value; }
    engine::Vec3 m_IcoPos() const;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;
};

// The shrink-and-grow pulse of a selected item or a waiting ready piece: from 1 down to 0.8 in
// 0.2 s, back up to 1 in 0.1 s. Answers the new scale.
float AdvancePulse(float scale, bool& growing, float dt);

}  // namespace hexmerge
