/*
 * Keeps a character's overhead display at its target's screen point and sets its gauge, colour and
 * visibility from the simulation frame. Initialize comes first: it stores the target and, for a
 * player, fetches the player group from the pool. UpdateData then refreshes the contents, while
 * OnLateUpdate moves the display. The entity the match currently follows is shared input: it
 * decides the team colour, what is seen, and when smoothing gives way to a snap.
 * CleanUpBeforeRelease hands the group back.
 */
#include "client/Game/UI/OverHeadUI.h"

#include <limits>

#include "client/Game/UI/WorldDisplayMatch.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "sim/combat/CharacterOps.h"

void ScreenFollow::Follow(engine::Transform& self, const engine::Transform* target, bool smooth) {
    if (WorldDisplayMatch* m = WorldDisplayMatch::Current()) {
        const lockstep::EntityRef now = m->CurrentReference();
        // On the first call there is no earlier entity to compare with, so the caller's choice of
        // smoothing stands.
        if (referenceSeen && now != reference) smooth = false;  // the followed entity changed: snap
        reference = now;
        referenceSeen = true;
    }
    engine::Camera* cam = engine::Camera::Main();
    if (target == nullptr || cam == nullptr) return;
    const engine::Vector3 screen = cam->WorldToScreenPoint(target->Position());
    // The screen point's depth is dropped, which keeps the display at z 0.
    const engine::Vector3 goal{screen.x, screen.y, 0};
    if (!smooth) {
        // Clearing the speed makes the next smoothed step start from rest instead of carrying on
        // the motion from before the jump.
        velocity = {};
        self.SetPosition(goal);
        return;
    }
    self.SetPosition(engine::SmoothDamp(self.Position(), goal, velocity, SmoothTime, std::numeric_limits<float>::infinity(),
                                        static_cast<float>(engine::Time::DeltaTime())));
}

// The followed entity itself is tested first, since the team test alone would make it Team. On
// false, type and scale keep the caller's values, so the result must be checked before they are
// used.
bool OverHeadTeamType(const Sim::Frame& frame, lockstep::EntityRef entity, const Sim::Character& character,
                      HPGauge::HealthType& type, float& scale) {
    WorldDisplayMatch* m = WorldDisplayMatch::Current();
    const lockstep::EntityRef reference = m ? m->CurrentReference() : lockstep::EntityRef{};
    if (reference == lockstep::EntityRef{}) return false;
    if (reference == entity) {
        type = HPGauge::HealthType::Own;
        scale = OverHeadUI::OwnScale;
        return true;
    }
    const Sim::Character* followed = frame.TryGet<Sim::Character>(reference);
    type = followed == nullptr || Sim::IsEnemyTeam(*followed, character.Team) ? HPGauge::HealthType::Enemy : HPGauge::HealthType::Team;
    scale = 1;
    return true;
}

void OverHeadUI::Initialize(engine::Transform& followObject, float offsetY, bool isPlayerExclusiveUI) {
    if (WorldDisplayMatch* m = WorldDisplayMatch::Current())
        if (engine::Transform* root = m->ThreeDUIRoot()) GetGameObject().SetParent(&root->GetGameObject(), false);
    // Stored before the checks below, so the display follows its target even when the handle or
    // gauge is absent.
    FollowObject = &followObject;
    engine::GameObject* handle = Handle.Get();
    HPGauge* gauge = HpGauge.Get();
    if (handle == nullptr || gauge == nullptr) return;
    // The height goes on the handle because Follow overwrites this object's own position.
    handle->GetTransform().SetLocalPosition({0, offsetY, 0});
    handle->SetActive(true);
    gauge->GetTransform().SetLocalScale({1, 1, 1});
    Snap();
    // A group still attached is kept; fetching again would leave the first one without an owner
    // here.
    if (!isPlayerExclusiveUI || Group) return;
    engine::Vector3 p = handle->GetTransform().LocalPosition();
    p.x = PlayerHandleX;
    handle->GetTransform().SetLocalPosition(p);
    engine::GameObject* go = InstancePool::Fetch(PlayerExclusiveOverHeadUIGroup::Path, InstancePool::Category::Ingame, handle);
    PlayerExclusiveOverHeadUIGroup* group = go ? go->GetComponent<PlayerExclusiveOverHeadUIGroup>() : nullptr;
    if (group == nullptr) return;
    Group = group;
    // The group works on this display's gauge, so both refer to the same one.
    group->HpGauge = gauge;
    if (engine::GameObject* bush = group->BushNoticeIcon.Get()) bush->SetActive(false);
}

void OverHeadUI::UpdateData(const lockstep::Frame& lsFrame, lockstep::EntityRef entity) {
    // The cast is unchecked: callers must pass a Sim::Frame.
    const auto& frame = static_cast<const Sim::Frame&>(lsFrame);
    HPGauge* gauge = HpGauge.Get();
    const Sim::Character* character = frame.TryGet<Sim::Character>(entity);
    if (gauge == nullptr || character == nullptr) return;
    const Sim::Player* player = frame.TryGet<Sim::Player>(entity);
    gauge->Setup(frame, entity);
    const Sim::Health* health = frame.TryGet<Sim::Health>(entity);
    const Sim::Character* followed = WorldDisplayMatch::FollowedCharacter(frame);
    engine::GameObject* handle = Handle.Get();
    // Players with health end in this branch and skip SetGaugeCommon, so their team sprite and
    // scale are not set from here.
    if (player != nullptr && health != nullptr) {
        if (followed != nullptr && handle != nullptr) {
            // The buff is read from the followed character, not from the displayed one, so while
            // its SubValue is 1 or more the players' displays are hidden whoever they belong to.
            // Without a followed character the handle keeps its state.
            const Sim::CharacterBuff* newbie = worldreads::Buff(frame, *followed, Sim::CharacterBuffType::NewbieResurrection);
            const bool shown = !(newbie != nullptr && newbie->SubValue >= 1) && worldreads::Sees(frame, *followed, entity) &&
                               player->BattleData.State != Sim::PlayerBattleState::PreKnockdown;
            handle->SetActive(shown);
        }
        if (PlayerExclusiveOverHeadUIGroup* group = Group.Get()) group->UpdateData(frame, entity);
        return;
    }
    // Objects stay shown even when the followed character cannot see them; other characters need
    // to be seen.
    if (followed != nullptr && handle != nullptr)
        handle->SetActive(worldreads::Sees(frame, *followed, entity) || character->Type == Sim::CharacterType::Object);
    SetGaugeCommon(frame, entity, *character);
}

void OverHeadUI::SetGaugeCommon(const Sim::Frame& frame, lockstep::EntityRef entity, const Sim::Character& character) {
    HPGauge* gauge = HpGauge.Get();
    if (const Sim::Health* health = frame.TryGet<Sim::Health>(entity); health != nullptr && gauge != nullptr) {
        const Sim::Player* player = frame.TryGet<Sim::Player>(entity);
        gauge->SetGaugeValue(health->Current, health->Max, player ? player->Shield : 0, false, true, true);
    }
    // Runs without health as well, so the colour still follows the team when there is no value to
    // show.
    SetTeam(frame, character, entity);
}

void OverHeadUI::SetTeam(const Sim::Frame& frame, const Sim::Character& character, lockstep::EntityRef entity) {
    HPGauge::HealthType type{};
    float scale = 1;
    // Without a current reference the last sprite and scale stay.
    if (!OverHeadTeamType(frame, entity, character, type, scale)) return;
    if (HPGauge* gauge = HpGauge.Get()) gauge->SetGaugeSprite(type);
    GetTransform().SetLocalScale({scale, scale, scale});
}

// Lasts only until UpdateData next decides the visibility, as both switch the same handle.
void OverHeadUI::SetVisible(bool visible) {
    if (engine::GameObject* h = Handle.Get()) h->SetActive(visible);
}

// Objects and monsters have no group, so this and the two calls below do nothing for them.
void OverHeadUI::SetInBush(bool inBush) {
    if (PlayerExclusiveOverHeadUIGroup* g = Group.Get()) g->SetInBush(inBush);
}

void OverHeadUI::OnHit() {
    if (PlayerExclusiveOverHeadUIGroup* g = Group.Get()) g->OnHit();
}

void OverHeadUI::ShowNoticeImage(PlayerExclusiveOverHeadUIGroup::NoticeType type) {
    if (PlayerExclusiveOverHeadUIGroup* g = Group.Get()) g->ShowNoticeImage(type);
}

void OverHeadUI::SetGaugeSprite(HPGauge::HealthType type) {
    if (HPGauge* gauge = HpGauge.Get()) gauge->SetGaugeSprite(type);
}

// The group is cleaned while still held, then released, then forgotten. Without the reset,
// Initialize would take the old group for an attached one and fetch none.
void OverHeadUI::CleanUpBeforeRelease() {
    PlayerExclusiveOverHeadUIGroup* g = Group.Get();
    if (g == nullptr) return;
    g->CleanUp();
    InstancePool::Release(&g->GetGameObject());
    Group.Reset();
}

void OverHeadUI::Snap() { follow_.Follow(GetTransform(), FollowObject.Get(), false); }

// Runs late so that the target has already moved this frame; following earlier would trail it.
void OverHeadUI::OnLateUpdate() { follow_.Follow(GetTransform(), FollowObject.Get(), SmoothFollowing); }

void OverHeadUI::OnCloned(const engine::CloneMap& map) {
    Group = map.Remap(Group);
    Handle = map.Remap(Handle);
    HpGauge = map.Remap(HpGauge);
    FollowObject = map.Remap(FollowObject);
    // The clone starts with no speed and no remembered entity, so its first Follow is not judged
    // by the source's history.
    follow_ = {};
}
