#pragma once
// Small widgets of the lobby and the other out-of-match screens: the reward slot in one of six
// claim states, the battle-token counter, a help button with its bubble, the league unlock view
// holder and the linked-account connect button (which has no effect).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "client/System/Utilities/UtilitiesItem.h"
#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/enums/ProtocolEnums.h"

class ItemReward final : public engine::Component {
public:
    enum class ClaimableState : std::int32_t {
        Uninitialized = -2,
        LockedByPremiumPass = -1,
        Locked = 0,
        Unlocked = 1,
        Claimable = 2,
        BeenClaimed = 3,
    };
    struct ThumbnailGroup {
        engine::Ref<engine::GameObject> groupRoot;
        engine::Ref<engine::Image> background, thumbnail, frame;
    };

    engine::Ref<engine::Image> RewardImage;  // never read
    engine::Ref<engine::Image> CurrencyIcon;
    engine::Ref<engine::Image> RewardBackground;
    engine::Ref<engine::GameObject> ClaimableEffectLayer;
    engine::Ref<engine::GameObject> ItemThumbnailTransform;
    engine::Ref<engine::Text> RewardCountText, ItemNameText;
    engine::Ref<engine::GameObject> Check;
    engine::Ref<engine::GameObject> InfoMark;
    engine::Color BlendingColor_Claimed{0.5f, 0.5f, 0.5f, 1};

    // Builds the thumbnail groups from the children of ItemThumbnailTransform (once).
    void Initialize();
    void SetData(std::int32_t itemId, std::int64_t count);
    const std::shared_ptr<const Utilities::Item::ItemUIDisplayData>& DisplayData() const { return displayData_; }
    void SetDisplayData(std::shared_ptr<const Utilities::Item::ItemUIDisplayData> record) { UpdateDisplayData(std::move(record)); }
    void UpdateDisplayData(std::shared_ptr<const Utilities::Item::ItemUIDisplayData> record);
    ClaimableState State() const { return state_; }
    void SetState(ClaimableState value);

    const std::map<RewardType, ThumbnailGroup>& ThumbnailGroups() const { return thumbnailGroups_; }
    // The group shown for the current record (its type's, else the Invalid group), or null.
    const ThumbnailGroup* CurrentGroup() const;
    // How often the claimable layer's animation was restarted (tests).
    std::int32_t ClaimableRestarts() const { return claimableRestarts_; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    void ApplyInfoMark();
    void ApplyTint();
    std::shared_ptr<const Utilities::Item::ItemUIDisplayData> displayData_;
    ClaimableState state_ = ClaimableState::Uninitialized;
    std::map<RewardType, ThumbnailGroup> thumbnailGroups_;
    bool isInitialized_ = false;
    std::int32_t claimableRestarts_ = 0;
};

// The battle-token counter: "value / max", the value in colour once it reaches the maximum.
class ChargedBattleTokenText final : public engine::Component {
public:
    engine::Ref<engine::Text> Text;  // the text on the same object when not set
    std::int32_t prevValue = 0;

    // The counter's text for a value and maximum.
    static std::string Format(std::int32_t value, std::int32_t max);

protected:
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { Text = map.Remap(Text); }

private:
    bool looked_ = false;
};

// A button that toggles its help bubble.
class HelpButton final : public engine::Component {
public:
    engine::Ref<engine::GameObject> Bubble;  // holds a GuideBubble

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override { Bubble = map.Remap(Bubble); }
};

// The view references of a league unlock line; no behaviour of its own.
class LeagueUnlockList final : public engine::Component {
public:
    engine::Ref<engine::Image> UnitImage;
    engine::Ref<engine::Text> PreTrophyText, NewTrophyText;

protected:
    void OnCloned(const engine::CloneMap& map) override {
        UnitImage = map.Remap(UnitImage);
        PreTrophyText = map.Remap(PreTrophyText);
        NewTrophyText = map.Remap(NewTrophyText);
    }
};

// The linked-account connect button: its refresh and click do nothing, so it has no effect.
class DunmothConnectButton final : public engine::Component {
public:
    engine::Ref<engine::Button> DunmothConnectBtn;
    engine::Ref<engine::Text> ConnectText;  // not used

    void RefreshDunmothConnectButton() {}
    void OnClickDunmothConnectBtn() {}

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override {
        DunmothConnectBtn = map.Remap(DunmothConnectBtn);
        ConnectText = map.Remap(ConnectText);
    }

private:
    rk::EventToken connected_ = 0;
};
