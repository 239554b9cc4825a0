#pragma once
// One slot of a custom room: empty (its number) or one member (name, level, unit thumbnails,
// ready background, leader, in-match and offline marks), and the pair holder of the two-player
// layout. Every part but the root is optional: a variant without it skips it.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "protocol/records/MatchRecords.h"

class FriendlyMatchScreenUserSlot : public engine::Component {
public:
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::GameObject> EmptySlotRoot;
    engine::Ref<engine::Text> EmptyNumberText;
    engine::Ref<engine::GameObject> OccupiedSlotRoot;
    engine::Ref<engine::Image> ReadyObject;
    engine::Ref<engine::GameObject> LeaderObject, GamePlayingObject, DisconnectedObject;
    engine::Ref<engine::Text> NameText, LevelText;
    engine::Ref<engine::GameObject> LevelLockObject, AscensionLevelObject;
    engine::Ref<engine::Text> AscensionLevelText;
    engine::Ref<engine::Image> PilotIconImage, RobotIconImage;
    std::shared_ptr<engine::Sprite> ReadyBackground, NotReadyBackground;
    // The tints of the two backgrounds (white keeps the pictures as drawn).
    engine::Color ReadyTint = engine::Color::White(), NotReadyTint = engine::Color::White();
    // The rectangles whose layout differs between the solo and the two-player layout (the root
    // included).
    std::vector<engine::Ref<engine::RectTransform>> TargetRects;
    rk::UncopiedEvent<> OnClick;

    static constexpr engine::Color NameTextColor_Myself{0, 1, 0.69803923f, 1};
    static constexpr engine::Color NameTextColor_Other{0.6313726f, 0.7490196f, 1, 1};

    // The member's UID; -1 while empty.
    std::int64_t PlayerUID() const { return playerUID_; }
    // Whether the ready background is shown (the member is ready or leads the room).
    bool ShowsReadyBackground() const { return showsReady_; }
    // Shows the member, or the empty slot without one.
    void Set(const std::optional<RoomSlotInfo>& slotInfo, bool isFixedLevel, bool isFixedAscensionLevel);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::int64_t playerUID_ = -1;
    bool showsReady_ = false;
};

// The two places of one pair in the two-player grid.
class FriendlyMatchScreenTeamSlot : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Slots;

protected:
    void OnCloned(const engine::CloneMap& map) override {
        for (auto& s : Slots) s = map.Remap(s);
    }
};

// The highest pilot level (the last PilotUpgrade row's GoalLv; 1 without rows).
std::int32_t FriendlyMatchHighestPilotLevel();
