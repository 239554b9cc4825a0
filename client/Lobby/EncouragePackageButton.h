#pragma once
// The lobby's timed package offer button: the first offer of the account's conditional packages
// that is not bought and still running, with its countdown; hidden when there is none. It reads
// the account model every frame, so a bought or ended offer gives way to the next by itself,
// and writes its text, colour and scale only when the shown text changes. A tap opens the offer
// popup on that offer.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/Shop.h"

class EncouragePackageButton final : public engine::Component {
public:
    // Under this many seconds left the countdown turns red and grows.
    static constexpr double UrgentSeconds = 12 * 3600;
    static constexpr float UrgentScale = 1.3f;

    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Text> RemainTimeText;
    std::optional<C2G::PConditionalInAppPackageInfo> currentPackageInfo;

    // Refreshes the button at once.
    void Setup();
    // The refresh: the offer to show, the button's visibility and the countdown.
    void UpdateState();
    std::int32_t ShownPackageId() const { return currentPackageInfo ? currentPackageInfo->shopMasterID : 0; }
    // How many times the text was written (the refresh writes only on a change).
    int TextWrites() const { return textWrites_; }

protected:
    void OnCreate() override;
    void OnUpdate() override { UpdateState(); }
    void OnCloned(const engine::CloneMap& map) override {
        Button = map.Remap(Button);
        RemainTimeText = map.Remap(RemainTimeText);
    }

private:
    void OnClick();
    int textWrites_ = 0;
};
