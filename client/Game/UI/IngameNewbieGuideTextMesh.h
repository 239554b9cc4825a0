#pragma once
// The new player's world labels in battle-royale matches (not friendly ones): one label per kind
// over the most useful item, box or robot nearby, chosen by a scan every GuideDuration seconds,
// and a low-health label on the player's own robot that also points the heal-kit button's arrow.
// Accounts with more trophies than the config value "BattleGuideCondition" switch it off at
// start. It reads the default runner's verified frame and never writes the simulation.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "client/Game/UI/NewbieGuideRules.h"
#include "platform/base/Event.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"

class HealKitButton;
class IngameNewbieGuideElementTextMesh;

class IngameNewbieGuideTextMesh final : public engine::Component {
public:
    enum class NewbieGuideType : std::int32_t { Item = 0, Object = 1, NPC = 2, Capsule = 3 };
    static constexpr std::int32_t CapsuleBoxType = 105;
    static constexpr std::int32_t BugerBoxType = 106;
    static constexpr std::int32_t ShieldRobotType = 901;
    static constexpr std::int32_t GearRobotType = 902;
    static constexpr std::int32_t BossRobotType = 903;

    engine::Ref<engine::CanvasGroup> CanvasGroup;  // own when not set
    float GuideDuration = 5;
    engine::Ref<::HealKitButton> HealKitButton;  // set in the layout
    std::map<NewbieGuideType, engine::Ref<IngameNewbieGuideElementTextMesh>> newbieGuideElements;
    float guideCooltime = 0;
    bool hasEarnedBronzeShield = false;
    bool isPlayerLowHp = false;

    // The label of that kind (made on first use) set up over the target.
    void ShowNewbieGuideMessage(NewbieGuideType type, lockstep::EntityRef target, std::string_view key, float duration);
    void HideNewbieGuideMessage(NewbieGuideType type);
    // A new label of that kind from the pool (under the scene's pool object, inactive), added to
    // the map; false when the label resource is missing.
    bool TryAddGuideElementText(NewbieGuideType type, IngameNewbieGuideElementTextMesh*& element);
    // The label of that kind, null before its first use.
    IngameNewbieGuideElementTextMesh* Element(NewbieGuideType type) const;

    // The screen point of a world position; a point behind the camera (depth along its forward 0
    // or less) is first moved in front of it by 1.01 times its depth.
    static engine::Vector3 WorldToScreenPointProjected(const engine::Camera& camera, engine::Vector3 worldPos);

    void OnItemGained(const Sim::EventOnItemGained& e);
    void OnLowHp(bool isLowHp) { isPlayerLowHp = isLowHp; }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Scan(Sim::Frame& frame, const Sim::Player& player, lockstep::FPVector2 at);
    void PlaceLabels(Sim::Frame& frame);
    // A scan's candidates and their entities, kept from scan to scan (each list is cleared
    // before it is filled), so that a scan allocates nothing once they have grown.
    std::vector<newbieguide::ItemCandidate> items_;
    std::vector<newbieguide::TypedCandidate> typed_;
    std::vector<std::int64_t> distances_;
    std::vector<lockstep::EntityRef> entities_;
    lockstepview::Subscription itemGained_;
    rk::EventToken lowHp_{};
};

// One world label ("Prefabs/Game/IngameNewbieGuideElementTextMesh", pooled): its text over a
// target, hidden again after Duration seconds (0: no timer).
class IngameNewbieGuideElementTextMesh final : public engine::Component {
public:
    static constexpr const char* Path = "Prefabs/Game/IngameNewbieGuideElementTextMesh";
    using NewbieGuideType = IngameNewbieGuideTextMesh::NewbieGuideType;

    engine::Ref<engine::Text> Text;
    float Duration = 0;
    NewbieGuideType GuideType = NewbieGuideType::Item;
    lockstep::EntityRef TargetEntityRef;

    void Setup(NewbieGuideType type, lockstep::EntityRef target, std::string_view key, float duration);
    void Hide();
    bool IsTimerRunning() const { return processCoroutine.IsRunning(); }

protected:
    void OnCloned(const engine::CloneMap& map) override { Text = map.Remap(Text); }

private:
    engine::Routine Process();
    engine::RoutineHandle processCoroutine;
    double waitForseconds = 0;  // the cached wait of Duration seconds
};
