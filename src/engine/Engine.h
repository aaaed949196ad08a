#pragma once

namespace engine {

// A presentation backend: the headless one does nothing, a window draws the scene and turns
// clicks and keys into taps.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Delivers the input gathered since the last frame (taps on buttons and the like).
    virtual void DispatchInput() {}
    // Draws the scene as it stands at the end of the frame.
    virtual void Draw() {}
};

// The frame loop. One frame, in this order:
//   1. the frame clock advances by dt (Time);
//   2. input: the front-end delivers pending taps;
//   3. start: Start of every component that became active and enabled since the last frame;
//   4. update: Update of every active and enabled component, in attachment order;
//   5. routines: every routine started before this frame's routine pass resumes once, when due;
//   6. drawing: the front-end draws.
// Taps delivered between frames (the headless driver) run at once, outside this order.
class Engine {
public:
    static void RunFrame(float dt);
    // Runs the start phase again and again until no active component waits for its Start: the
    // objects a Start activated (behind earlier ones in attachment order) start now, not in the
    // next frame. Between frames: the clock, the updates and the routines do not move.
    static void FinishStarts();
    static void SetFrontEnd(FrontEnd* frontEnd);
    // Destroys the scene and every routine and forgets every cache and subscriber of the engine
    // layer, so a test case starts from nothing.
    static void ResetAll();
};

}  // namespace engine
