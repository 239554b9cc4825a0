#pragma once
// A developer tool (built only with RK_DEVELOPER_TOOLS): plays the box-opening choreography of the
// reward reveal on its own scene objects each time its object becomes active, then hides its
// object. It takes no data and no input; the scene "Scenes/Test/_Test_BoxOpen" holds one.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace engine {
class Animator;
}

class BOXOPEN_TEST final : public engine::Component {
public:
    // The box falls from this far above the top of the screen.
    static constexpr float DropAbove = 550.0f;

    engine::Ref<engine::GameObject> SpeedBackground, FireBackground, Smoke, BoxHolder;
    // The box carries a colour-flash effect (engine::UIEffect) and its UIEffect_AddModeHelper.
    engine::Ref<engine::GameObject> Box;
    engine::Ref<engine::Animator> BoxAnimator;  // with the triggers "Open1" and "Open2"
    engine::Ref<engine::GameObject> OpenEffect;

protected:
    void OnEnable() override;

private:
    engine::Routine Play();
};
