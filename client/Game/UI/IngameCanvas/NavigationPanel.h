#pragma once
// Screen-edge indicators of important players off screen: teammates (squad rule sets) and the
// grimoire holder. NavigationPanel hands its indicators out in list order each frame (the list
// is the pool: items past the frame's last one are hidden once), so an indicator serves one
// target a frame and is never released twice; NavigationItem shows the target's state.
#include <cstdint>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "sim/model/Frame.h"

class NavigationItem final : public engine::Component {
public:
    enum class State : std::int32_t { None = 0, Dead = 1, Default = 2, InBattle = 3, Knockdown = 4, OwnGrimoire = 5 };
    static constexpr float StateChangeDuration = 0.3f;
    static constexpr engine::Color knockdownColor{1, 0, 0.125f, 1};
    static constexpr engine::Color inBattleColor{1, 0.625f, 0.125f, 1};
    static constexpr engine::Color defaultColor{0.125f, 0.625f, 1, 1};
    static constexpr engine::Color deadColor{0.4f, 0.4f, 0.4f, 1};
    static constexpr engine::Color grimoireOwnerColor{0.808f, 0.353f, 0.62f, 1};

    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::Image> ThumbnailImage;
    engine::Ref<engine::GameObject> DirectionRoot;
    engine::Ref<engine::GameObject> InBattleImageRoot;
    std::vector<engine::Ref<engine::Image>> BorderImages;

    // Turns the arrow to angle (degrees), scales the item, and returns the target's state.
    State UpdateState(Sim::Frame& frame, float angle, const Sim::Player& target, const Sim::Character& targetCharacter, float scale);
    static State GetNavigationState(Sim::Frame& frame, const Sim::Character& character, const Sim::Player& player);
    State CurrentState() const { return currentState_; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnChangedState(State state);
    State currentState_ = State::None;
};

class NavigationPanel final : public engine::Component {
public:
    engine::Ref<engine::RectTransform> NavigationRound;
    engine::Ref<engine::GameObject> navigationItemSource;

    const std::vector<engine::Ref<NavigationItem>>& NavigationItems() const { return navigationItems_; }
    engine::GameObject* PriorityGroup(NavigationItem::State state) const;
    // Scale 25 / d - 0.2 within [min, max].
    static float GetNavigationItemScaleFromDistance(float distance, float min, float max);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    NavigationItem* Take(std::size_t index);
    std::vector<engine::Ref<NavigationItem>> navigationItems_;
    std::vector<engine::Ref<engine::GameObject>> itemPriorityGroups_;
};
