#pragma once
// The soft restart ("Restart"): over three frames it closes the connections, ends every match
// runner, drops every pending task continuation, destroys every global manager but the object
// pool, clears the per-run state and loads the boot scene "CI".
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class RestartSceneController final : public engine::Component {
public:
    // Ends every lock-step runner at once (the runner seam's ShutdownAll installs itself here).
    static inline std::function<void()> ShutdownAllRunners;
    // The frame of the routine that runs (1-3; 0 before it starts).
    int Frame() const { return frame_; }

protected:
    void OnStart() override;

private:
    engine::Routine RestartRoutine();
    int frame_ = 0;
};
