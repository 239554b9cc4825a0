#pragma once
// An edge pin of a scrolling reward strip: it points at an off-screen step worth looking at and
// shows exactly one of four looks (progress, a reward picture, a reward to claim, the last step
// reached). The season pass track and the trophy road use it.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class PinButton final : public engine::Component {
public:
    enum class Look { None, PassPoint, Bookmark, ClaimableRewardNotice, LastUnlockStepNotice };

    engine::Ref<engine::Button> Button;
    engine::Ref<engine::GameObject> PassPointImage, ClaimableRewardNoticeImage, LastUnlockStepNoticeImage;
    engine::Ref<engine::Image> BookmarkImage;

    void SetBattlePassProgression();
    void SetClaimableNotice();
    void SetLastUnlockedStepNotice();
    // The reward picture: the sprite of that name in the unit-skin atlas (none without the atlas
    // manager).
    void SetRewardImage(const std::string& path);
    Look Shown() const { return look_; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    void ShowOnly(Look look);
    Look look_ = Look::None;
};

// Builds a pin under `parent` (a round button with its four looks) and returns it.
PinButton& BuildPinButton(engine::GameObject& parent, const std::string& name, engine::Vector2 at);
