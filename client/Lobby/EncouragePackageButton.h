#pragma once
// The lobby's package offer button: the first unpurchased running package with its countdown,
// hidden when none runs; a click opens the package popup. A narrow piece until the shop's button
// lands here.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

namespace C2G {
struct PConditionalInAppPackageInfo;
}

class EncouragePackageButton final : public engine::Component {
public:
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Text> TimeText;

    // Shows the offer (or hides the button) and starts its countdown.
    void Setup();
    std::int32_t ShownPackageId() const { return shopMasterId_; }

protected:
    void OnCloned(const engine::CloneMap& map) override {
        Button = map.Remap(Button);
        TimeText = map.Remap(TimeText);
    }

private:
    engine::Routine Countdown(std::int64_t endTicks);
    std::int32_t shopMasterId_ = 0;
    engine::RoutineHandle countdown_;
};
