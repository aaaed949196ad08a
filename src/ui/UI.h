#pragma once

#include "engine/scene/Component.h"

namespace hexmerge {

// The main screen controller. It registers itself when it starts.
class UI : public engine::ComponentOf<UI> {
public:
    static inline UI* Instance = nullptr;
    ~UI() override;

protected:
    void Start() override;
};

}  // namespace hexmerge
