/*
 * Marks off-screen players on the border of the screen or of a given rectangle. Late in each frame
 * the panel walks the predicted frame's players, picks those worth marking and hands them items
 * from a growing pool in walking order, so an item is not tied to one player. The item works out
 * its state and restyles itself only when that state changes; the panel then moves it under the
 * state's group and places it. Items not needed in a frame are hidden and kept.
 */
#include "client/Game/UI/IngameCanvas/NavigationPanel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/Game/IngameController.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/tween/EngineTweens.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/model/RuntimeConfig.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// PriorityGroup uses the state's number as an index into the groups made from this list, so the
// entries must follow the order of NavigationItem::State.
constexpr const char* StateNames[] = {"None", "Dead", "Default", "InBattle", "Knockdown", "OwnGrimoire"};


}  // namespace

// ---- NavigationItem -----------------------------------------------------------------------------

void NavigationItem::OnCloned(const engine::CloneMap& map) {
    // Take makes items by cloning; without the remap a clone would restyle the source's widgets
    // instead of its own.
    CanvasGroup = map.Remap(CanvasGroup);
    ThumbnailImage = map.Remap(ThumbnailImage);
    DirectionRoot = map.Remap(DirectionRoot);
    InBattleImageRoot = map.Remap(InBattleImageRoot);
    for (auto& b : BorderImages) b = map.Remap(b);
}

// The first match wins, so the order is the priority. A knocked-down owner of the grimoire shows
// as OwnGrimoire, and a player knocked down in battle as Knockdown; death outranks everything.
NavigationItem::State NavigationItem::GetNavigationState(Sim::Frame& frame, const Sim::Character& character, const Sim::Player& player) {
    if (character.IsDead) return State::Dead;
    if (Sim::IsBuffExists(frame, character, Sim::CharacterBuffType::OwnGrimoire)) return State::OwnGrimoire;
    if (player.BattleData.State == Sim::PlayerBattleState::Knockdown) return State::Knockdown;
    if (character.InBattle) return State::InBattle;
    return State::Default;
}

NavigationItem::State NavigationItem::UpdateState(Sim::Frame& frame, float angle, const Sim::Player& target,
                                                  const Sim::Character& targetCharacter, float scale) {
    // The target pilot's portrait, every call: an item serves whichever target comes its turn,
    // so a pilot without a row or an icon shows none rather than the last target's.
    if (engine::Image* portrait = ThumbnailImage.Get()) {
        const auto& pilots = Tables::Pilot();
        const PilotTableRow* row = nullptr;
        AtlasManager* atlases = AtlasManager::Instance();
        std::shared_ptr<engine::Sprite> sprite;
        if (pilots && atlases && pilots->TryGetByUnitId(static_cast<std::int32_t>(target.PilotType), row))
            sprite = atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, row->Icon, false);
        portrait->SetSprite(std::move(sprite));
    }
    if (engine::GameObject* arrow = DirectionRoot.Get()) arrow->GetTransform().SetLocalEulerAngles({0, 0, angle});
    GetTransform().SetLocalScale({scale, scale, scale});
    const State state = GetNavigationState(frame, targetCharacter, target);
    // OnChangedState kills and restarts tweens, so running it every frame would keep the colour
    // change from ever finishing. currentState_ is what this item last showed, whichever target it
    // served then.
    if (state != currentState_) {
        currentState_ = state;
        OnChangedState(state);
    }
    return state;
}

// Clears what the former state left running before it starts the new look, since an old tween
// would go on writing to the same widgets.
void NavigationItem::OnChangedState(State state) {
    if (engine::GameObject* root = InBattleImageRoot.Get()) root->SetActive(state == State::InBattle);
    engine::CanvasGroup* group = CanvasGroup.Get();
    if (group) {
        // Undoes the fade-out of Dead, so an item that is reused for a living target becomes
        // visible again.
        tween::DOKill(*group);
        group->SetAlpha(1);
    }
    if (engine::Image* portrait = ThumbnailImage.Get(); portrait && state != State::Knockdown) {
        tween::DOKill(*portrait);  // the knockdown blink stops, back at full strength
        engine::Color c = portrait->GetColor();
        c.a = 1;
        portrait->SetColor(c);
    }
    engine::Color target = defaultColor;
    switch (state) {
        case State::InBattle: target = inBattleColor; break;
        case State::OwnGrimoire: target = grimoireOwnerColor; break;
        case State::Knockdown: target = knockdownColor; break;
        case State::Dead: target = deadColor; break;
        default: break;
    }
    for (const auto& border : BorderImages)
        if (engine::Image* b = border.Get()) {
            // A state change during a colour tween would otherwise leave two tweens writing to one
            // border.
            tween::DOKill(*b);
            tween::DOColor(*b, target, StateChangeDuration);
        }
    // Blinks between the current strength and half, 0.4 s each way, without end; only the kill
    // above, on leaving Knockdown, stops it.
    if (state == State::Knockdown)
        if (engine::Image* portrait = ThumbnailImage.Get()) tween::DOFade(*portrait, 0.5f, 0.4f).SetLoops(-1, tween::LoopType::Yoyo);
    if (state == State::Dead && group) {
        // Grey, a moment, then gone; an item not in the scene just goes.
        if (GetGameObject().ActiveInHierarchy()) tween::DOFade(*group, 0, 0.5f).SetDelay(StateChangeDuration + 2.5f);
        else group->SetAlpha(0);
    }
}

// ---- NavigationPanel ----------------------------------------------------------------------------

float NavigationPanel::GetNavigationItemScaleFromDistance(float distance, float min, float max) {
    // Nearer targets get larger items. With the limits 0.65 and 0.8 used below, a distance of 25
    // or less gives 0.8, 27 gives about 0.73, and from about 29.4 on it stays at 0.65. A distance
    // of 0 divides to infinity, which the clamp turns into max.
    return std::clamp(25.0f / distance - 0.2f, min, max);
}

// Null for a state without a group; the caller then leaves the item under its present parent.
engine::GameObject* NavigationPanel::PriorityGroup(NavigationItem::State state) const {
    const auto i = static_cast<std::size_t>(state);
    return i < itemPriorityGroups_.size() ? itemPriorityGroups_[i].Get() : nullptr;
}

void NavigationPanel::OnCloned(const engine::CloneMap& map) {
    NavigationRound = map.Remap(NavigationRound);
    navigationItemSource = map.Remap(navigationItemSource);
}

void NavigationPanel::OnCreate() {
    // One full-size child per state, created in list order, so that items can be grouped by state.
    for (const char* name : StateNames) {
        engine::GameObject& group = GetGameObject().CreateChild(name);
        group.MakeRect().StretchToParent();
        itemPriorityGroups_.emplace_back(&group);
    }
}

// Returns the pooled item at this index, or clones one more when the index is just past the end.
// The caller raises the index by one per item, so the pool never needs to grow by more than one at
// a time. Null when no source is set.
NavigationItem* NavigationPanel::Take(std::size_t index) {
    if (index < navigationItems_.size()) return navigationItems_[index].Get();
    engine::GameObject* source = navigationItemSource.Get();
    if (!source) return nullptr;
    engine::GameObject& object = engine::Instantiate(*source, &GetGameObject());
    // Stays inactive until the caller has styled and placed it, so it is not seen at the source's
    // position.
    object.SetActive(false);
    auto* item = object.GetComponent<NavigationItem>();
    navigationItems_.emplace_back(item);
    return item;
}

void NavigationPanel::OnLateUpdate() {
    IngameController* hub = IngameController::Instance();
    lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
    auto* frame = runner ? dynamic_cast<Sim::Frame*>(runner->PredictedFrame()) : nullptr;
    // Counts the items handed out this frame. If the hub, frame, camera or own character is
    // missing it stays 0, and the loop at the end hides the whole pool.
    std::size_t used = 0;
    const lockstep::EntityRef own = hub ? hub->CurrentReference() : lockstep::EntityRef::None;
    const lockstep::Transform2D* ownTransform = frame ? frame->TryGet<lockstep::Transform2D>(own) : nullptr;
    engine::Camera* camera = engine::Camera::Main();
    if (frame && ownTransform && frame->Has<Sim::Character>(own) && camera) {
        const bool squad = frame->RuntimeConfig() && frame->RuntimeConfig()->IsSquadSystemRequired();
        const engine::Device& device = engine::Engine::Current().GetDevice();
        const float w = static_cast<float>(device.ScreenWidth()), h = static_cast<float>(device.ScreenHeight());
        frame->Filter<Sim::Player>().Each([&](lockstep::EntityRef e, Sim::Player* player) {
            const Sim::Character* character = frame->TryGet<Sim::Character>(e);
            const lockstep::Transform2D* t = frame->TryGet<lockstep::Transform2D>(e);
            if (!character || !t || e == own) return;
            const bool grimoire = Sim::IsBuffExists(*frame, *character, Sim::CharacterBuffType::OwnGrimoire);
            // An owner of the grimoire is marked for everyone, friend or foe; other players only
            // when the match uses squads and they are on the own team.
            if (!grimoire && !(squad && Sim::Utilities::IsTeam(*frame, own, e))) return;
            NavigationItem* item = Take(used);
            if (!item) return;
            // Counted before the on-screen test, so a target in view keeps its item reserved and
            // the items after it don't shift as it enters or leaves the view.
            ++used;
            // A point behind the camera's plane is first brought just in front of it.
            engine::Vector3 world{lockstepview::ToDisplayFloat(t->Position.X), 0, lockstepview::ToDisplayFloat(t->Position.Y)};
            const engine::Vector3 forward = camera->GetTransform().Forward();
            const engine::Vector3 rel = world - camera->GetTransform().Position();
            // Signed depth along the view direction: positive in front of the camera, negative
            // behind it.
            const float a = rel.x * forward.x + rel.y * forward.y + rel.z * forward.z;
            // A point behind the camera would project mirrored and send the item to the wrong
            // side. With a depth of -10 this adds 10.1 along forward, which leaves the point 0.1
            // in front.
            if (!(a > 0)) world = world + forward * (1.01f * std::fabs(a));
            const engine::Vector3 screen = camera->WorldToScreenPoint(world);
            if (screen.x >= 0 && screen.x <= w && screen.y >= 0 && screen.y <= h) {
                item->GetGameObject().SetActive(false);  // on screen
                return;
            }
            const float dx = lockstepview::ToDisplayFloat(t->Position.X - ownTransform->Position.X), dy = lockstepview::ToDisplayFloat(t->Position.Y - ownTransform->Position.Y);
            // Degrees from 0 to 360, taken from positions in the world and not on the screen. A
            // target straight towards +Y gives 180, one towards +X gives 90, and one towards -Y
            // gives 0, the arrow's unrotated direction.
            const float angle = (std::atan2(-dx, dy) + std::numbers::pi_v<float>) * 57.29578f;
            const float scale = GetNavigationItemScaleFromDistance(std::sqrt(dx * dx + dy * dy), 0.65f, 0.8f);
            // Called before the item is activated: a hidden item whose target turns out dead gets
            // alpha 0 at once instead of playing the delayed fade.
            const NavigationItem::State state = item->UpdateState(*frame, angle, *player, *character, scale);
            item->GetGameObject().SetActive(true);
            if (engine::GameObject* group = PriorityGroup(state)) item->GetGameObject().SetParent(group, false);
            // On the border of the rectangle centred on the panel.
            engine::Vector2 half{w / 2, h / 2};
            // The rectangle's size is in local units, so the panel's world scale brings it to the
            // units of the screen point. Without a rectangle, half the screen is used.
            if (engine::RectTransform* round = NavigationRound.Get()) {
                const engine::Vector3 s = GetTransform().LossyScale();
                half = {round->Size().x * s.x / 2, round->Size().y * s.y / 2};
            }
            const engine::Vector3 centre = GetTransform().Position();
            // Placed after the change of parent, so the new parent cannot shift it. Each axis is
            // clamped by itself: with a centre of (960, 540) and a half size of (800, 450), a
            // screen point of (2500, 300) lands at (1760, 300).
            item->GetTransform().SetPosition({std::clamp(screen.x, centre.x - half.x, centre.x + half.x),
                                              std::clamp(screen.y, centre.y - half.y, centre.y + half.y), 0});
        });
    }
    // Left over: hidden once (the list keeps them for the next frames).
    for (std::size_t i = used; i < navigationItems_.size(); ++i)
        if (NavigationItem* item = navigationItems_[i].Get(); item && item->GetGameObject().ActiveSelf()) item->GetGameObject().SetActive(false);
}
