// The side duties of the match hub (IngameController.h): danger-zone visuals, looting gauges,
// the low-HP verdict, damage and heal texts, voices, the newbie-resurrection relay, the power-up
// effect and the idle voices.
#include <string>

#include "client/Game/IngameController.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/System/Strings.h"
#include "platform/engine/Engine.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/PlayerGrowth.h"
#include "sim/combat/PlayerOps.h"
#include "sim/enums/EnumTraits.h"
#include "sim/flow/ItemSystems.h"
#include "tables/BuffTables.h"
#include "tables/Tables.h"

using lockstep::EntityRef;
using lockstep::FP;

namespace {


}  // namespace

// ---- danger zone -----------------------------------------------------------------------------

void IngameController::UpdateDangerZone(const Sim::Frame& frame) {
    // Passes the zone on through shader globals, which MapFloor reads in its late update to draw
    // the tint. A missing singleton switches the tint off, so it doesn't linger once the zone is
    // gone.
    const Sim::DangerZone* zone = frame.TryGetSingleton<Sim::DangerZone>();
    if (!zone) {
        engine::Material::SetGlobalFloat("_DangerZoneEnabled", 0);
        return;
    }
    // In the last phase the mask is scaled to the current radius and the method returns before
    // touching the globals, so they keep the values written earlier.
    if (zone->IsLastPhase()) {
        const float r = lockstepview::ToDisplayFloat(zone->Radius);
        if (engine::Transform* mask = DangerZoneLastMask.Get()) mask->SetLocalScale({r, r, r});
        return;
    }
    if (PlayingHellfireEffect(zone->Phase)) {
        if (engine::ParticleSystem* ps = hellFireParticleSystem_.Get()) {
            ps->shape.radius = lockstepview::ToDisplayFloat(zone->Radius);
            // The rate follows the radius, ten per unit: a radius of 20 gives 20 / 10 * 100 = 200,
            // and a shrinking zone emits less.
            ps->emissionRate = ps->shape.radius / 10.0f * 100.0f;
        }
    }
    // A negative phase counts as no circle to draw: the switch goes off, while center and radius
    // keep their old values.
    if (zone->Phase >= 0) {
        engine::Material::SetGlobalFloat("_DangerZoneEnabled", 1);
        // The simulation's Y goes into the second component here; MapFloor turns it into world z
        // when it builds the ring.
        engine::Material::SetGlobalVector("_DangerZoneCenter", {lockstepview::ToDisplayFloat(zone->Position.X), lockstepview::ToDisplayFloat(zone->Position.Y), 0, 0});
        engine::Material::SetGlobalFloat("_DangerZoneRadius", lockstepview::ToDisplayFloat(zone->Radius));
    } else {
        engine::Material::SetGlobalFloat("_DangerZoneEnabled", 0);
    }
}

void IngameController::MoveHellfire(const Sim::DangerZone& zone) {
    // The simulation's Y becomes world z, shifted by -0.55: a zone at (3, 4) puts the fire at (3,
    // 0, 3.45).
    if (engine::GameObject* fire = hellFire_.Get())
        fire->GetTransform().SetPosition({lockstepview::ToDisplayFloat(zone.Position.X), 0, lockstepview::ToDisplayFloat(zone.Position.Y) - 0.55f});
}

void IngameController::PlaceLastMask(const Sim::DangerZone& zone) {
    if (engine::GameObject* group = DangerZoneLastMaskGroup.Get())
        group->GetTransform().SetLocalPosition({lockstepview::ToDisplayFloat(zone.Position.X), 0, lockstepview::ToDisplayFloat(zone.Position.Y)});
    // The starting size comes from RadiusStart: 100 gives 100 * 0.78 * 0.5 = 39. In the last phase
    // UpdateDangerZone later rescales the mask from the current Radius, while DangerZoneLast is
    // left at this size.
    const float s = lockstepview::ToDisplayFloat(zone.RadiusStart) * 0.78f * 0.5f;
    if (engine::Transform* mask = DangerZoneLastMask.Get()) mask->SetLocalScale({s, s, s});
    if (engine::Transform* last = DangerZoneLast.Get()) last->SetLocalScale({s, s, s});
}

// Works from the zone carried by the event, not from a frame's singleton. Starting the fire ends
// the handler, so the mask branch is reached only when no fire was started here.
void IngameController::OnDangerZoneChangedPhase(const Sim::EventDangerZoneChangedPhase& e) {
    const Sim::DangerZone& zone = e.DangerZone;
    MoveHellfire(zone);
    engine::ParticleSystem* ps = hellFireParticleSystem_.Get();
    if (PlayingHellfireEffect(zone.Phase) && ps && !ps->IsPlaying()) {
        ps->Play();
        return;
    }
    engine::GameObject* group = DangerZoneLastMaskGroup.Get();
    // The mask is placed only when the group goes from hidden to shown, so a repeated event in the
    // last phase doesn't throw its scale back to the starting size.
    if (zone.IsLastPhase() && group && !group->ActiveInHierarchy()) {
        group->SetActive(true);
        PlaceLastMask(zone);
    }
}

void IngameController::OnNewRoundBegin() {
    Sim::Frame* f = Verified();
    // Without a verified frame or a zone in it, the visuals stay as they are.
    const Sim::DangerZone* zone = f ? f->TryGetSingleton<Sim::DangerZone>() : nullptr;
    if (!zone) return;
    MoveHellfire(*zone);
    engine::ParticleSystem* ps = hellFireParticleSystem_.Get();
    if (PlayingHellfireEffect(zone->Phase) && ps && !ps->IsPlaying()) ps->Play();
    if (engine::GameObject* group = DangerZoneLastMaskGroup.Get())
        group->SetActive(zone->IsLastPhase() && !group->ActiveInHierarchy());
    PlaceLastMask(*zone);
    // Has to follow PlaceLastMask: in the last phase it replaces the scale based on RadiusStart
    // with the current radius. In the other order the mask would show its starting size until the
    // next update.
    UpdateDangerZone(*f);
}

// ---- looting gauges --------------------------------------------------------------------------

void IngameController::UpdateLooting(const Sim::Frame& frame) {
    auto& f = const_cast<Sim::Frame&>(frame);
    auto& table = LootingTable();
    if (!f.SystemIsEnabledSelf<Sim::ItemSystem>()) {
        if (!table.empty()) ClearLootingStates();
        return;
    }
    // Every known gauge is first assumed stale. The loop below takes out the items that are still
    // being looted, and whatever remains is destroyed at the end.
    removableEntityRefs_.clear();
    for (const auto& [item, state] : table) removableEntityRefs_.insert(item);

    const Sim::Character* character = f.TryGet<Sim::Character>(currentReference_);
    const Sim::Player* player = f.TryGet<Sim::Player>(currentReference_);
    // If the followed entity lacks either component, this block is skipped, nothing is taken out
    // of the set and all gauges are destroyed.
    if (character && player) {
        lockstep::HeapDictionary<EntityRef, FP> looting;
        if (static_cast<bool>(character->IsDead) || !f.TryResolveDictionary(player->Looting(), looting)) return;
        const bool hook = Sim::IsBuffExists(f, *character, Sim::CharacterBuffType::HookPassiveReady);
        looting.ForEach([&](const EntityRef& item, FP& elapsed) {
            lockstepview::EntityView* view = EntityViewUpdater ? EntityViewUpdater->TryGetView(item) : nullptr;
            const Sim::Item* it = f.TryGet<Sim::Item>(item);
            // This leaves only the lambda, so the other items still get their turn. The skipped
            // item stays in the stale set and loses its gauge below.
            if (!view || !it) return;
            // try_emplace leaves an existing entry alone, so a gauge lives on from one update to
            // the next. A state whose gauge is still null asks the registry again on each update.
            auto [pos, created] = table.try_emplace(item, LootingState{currentReference_, item, nullptr});
            LootingState& state = pos->second;
            if (!state.GaugeObject) state.GaugeObject = HudRegistry::Fetch<ILootingGauge>();
            state.Host = currentReference_;
            FP duration = it->LootingDuration;
            // The ready hook passive takes half a unit off the duration, RawOne / 2 being 0.5 in
            // fixed point. With a duration of 2 and 0.75 elapsed, the gauge shows 0.75 / 1.5 = 0.5
            // instead of 0.375.
            if (hook) duration = duration - FP::FromRaw(FP::RawOne / 2);
            if (ILootingGauge* gauge = state.GaugeObject) {
                gauge->Object().GetTransform().SetPosition(view->GetTransform().Position());
                // The hook's deduction can bring a duration of 0.5 to exactly zero, so the
                // division is guarded and the gauge shows empty.
                gauge->SetFillAmount(duration.RawValue == 0 ? 0.0f : lockstepview::ToDisplayFloat(elapsed / duration));
                const float s = it->Type == Sim::ItemType::Grimoire ? 3.0f : 1.0f;
                gauge->Object().GetTransform().SetLocalScale({s, s, s});
            }
            removableEntityRefs_.erase(item);
        });
    }
    // Walks the separate set and looks each item up again, so the table isn't being iterated while
    // its states are destroyed.
    for (const EntityRef item : removableEntityRefs_) {
        auto it = table.find(item);
        if (it != table.end()) it->second.Destroy();
    }
}

// ---- low HP ----------------------------------------------------------------------------------

void IngameController::UpdateLowHp(const Sim::Frame& frame) {
    const Sim::Character* character = frame.TryGet<Sim::Character>(currentReference_);
    const Sim::Player* player = frame.TryGet<Sim::Player>(currentReference_);
    const Sim::Health* health = frame.TryGet<Sim::Health>(currentReference_);
    // Without all three components there is nothing to judge, so the verdict falls back to not
    // low, and listeners hear of it only if it was low before.
    if (!character || !player || !health) {
        if (wasLowHp_) OnLowHpEvent.Invoke(false);
        wasLowHp_ = false;
        return;
    }
    bool low = false;
    // A dead character never counts as low, whatever its health says.
    if (!static_cast<bool>(character->IsDead)) {
        float ratio = 0;
        if (Sim::IsKnockdown(*player)) {
            const std::int32_t max = Sim::GetKnockdownHitPoint(*player);
            // A knocked-down player is measured against the knockdown hit points, without shield.
            // If either number is below 1 the ratio stays 0, which counts as low and also avoids
            // dividing by zero.
            if (health->Current >= 1 && max >= 1) ratio = static_cast<float>(health->Current) / static_cast<float>(max);
        } else {
            // Shield counts as health on both sides. Health 30 of 100 with shield 0 of 50 gives 30
            // / 150 = 0.2, which is low; a full shield gives 80 / 150 = 0.53, which is not. The
            // sums are 64-bit so that adding the shield can't overflow.
            const std::int64_t current = static_cast<std::int64_t>(health->Current) + player->Shield;
            const std::int64_t max = static_cast<std::int64_t>(health->Max) + player->MaxShield;
            if (current >= 1 && max >= 1) ratio = static_cast<float>(current) / static_cast<float>(max);
        }
        low = ratio <= 0.3f;
    }
    // Listeners are told only when the verdict changes, so wasLowHp_ must always hold the last
    // value sent.
    if (low != wasLowHp_) OnLowHpEvent.Invoke(low);
    wasLowHp_ = low;
}

// ---- texts -----------------------------------------------------------------------------------

void IngameController::ShowDamageText(EntityRef target, const std::string& text, DamageTextType textType) {
    // The view is preferred as the label's anchor. When the target has none, the position in the
    // verified frame is used, and with neither there is no text. The label is fetched only after
    // that check, so none is taken without a place to put it.
    lockstepview::EntityView* view = EntityViewUpdater ? EntityViewUpdater->TryGetView(target) : nullptr;
    const Sim::Frame* verified = Verified();
    const lockstep::Transform2D* t = verified ? verified->TryGet<lockstep::Transform2D>(target) : nullptr;
    if (!view && !t) return;
    IDamageText* label = HudRegistry::Fetch<IDamageText>();
    if (!label) return;
    if (view)
        label->Initialize(ThreeDUIRootTransform, view->GetTransform());
    else
        label->Initialize(ThreeDUIRootTransform, engine::Vector3{lockstepview::ToDisplayFloat(t->Position.X), 0, lockstepview::ToDisplayFloat(t->Position.Y)});
    label->SetText(text, textType);
}

void IngameController::OnCharacterDamaged(const Sim::EventCharacterDamaged& e) {
    // The target is tested first, so damage the followed player does to itself shows once, as hurt
    // damage. Damage between two other entities shows nothing.
    if (e.Target == currentReference_)
        ShowDamageText(e.Target, std::to_string(e.Value), DamageTextType::HurtDamage);
    else if (e.Source == currentReference_)
        ShowDamageText(e.Target, std::to_string(e.Value), DamageTextType::HitDamage);

    // The hurt voice is stricter than the text: damage without a valid source, or from the player
    // itself, shows its number but stays silent.
    if (e.Target != currentReference_ || !IsIngamePlaying()) return;
    Sim::Frame* f = Predicted();
    if (f && e.Source.IsValid() && e.Source != e.Target && f->Has<Sim::Player>(e.Target)) PlayPilotVoice(*f, e.Target, "Hurt");
}

void IngameController::OnCharacterInvincibled(const Sim::EventCharacterInvincibled& e) {
    if (e.Target == currentReference_)
        ShowDamageText(e.Target, Strings::Get("Buff_Invincible"), DamageTextType::HurtDamage);
    else if (e.Source == currentReference_)
        ShowDamageText(e.Target, Strings::Get("Buff_Invincible"), DamageTextType::HitDamage);
}

void IngameController::OnCharacterImmuned(const Sim::EventCharacterImmuned& e) {
    if (e.Target == currentReference_)
        ShowDamageText(e.Target, Strings::Get("Buff_Immune"), DamageTextType::HurtDamage);
    else if (e.Source == currentReference_)
        ShowDamageText(e.Target, Strings::Get("Buff_Immune"), DamageTextType::HitDamage);
}

void IngameController::OnCharacterHealed(const Sim::EventCharacterHealed& e) {
    bool show = e.Target == currentReference_;
    // A heal given to someone else shows only if both characters are found in the verified frame
    // and share a team. A self-heal has already passed the test above.
    if (!show && e.Source == currentReference_) {
        Sim::Frame* f = Verified();
        const Sim::Character* a = f ? f->TryGet<Sim::Character>(e.Source) : nullptr;
        const Sim::Character* b = f ? f->TryGet<Sim::Character>(e.Target) : nullptr;
        show = a && b && a->Team == b->Team;
    }
    if (show) ShowDamageText(e.Target, std::to_string(e.Value), DamageTextType::Heal);
}

void IngameController::OnPlayerShieldHealed(const Sim::EventPlayerShieldHealed& e) {
    if (e.Target == currentReference_) ShowDamageText(e.Target, std::to_string(e.Value), DamageTextType::ShieldHeal);
}

void IngameController::OnNewbieResurrection(const Sim::EventNewbieResurrection& e) {
    // Step 1 hides the move marker and step 2 brings it back together with the text. Any other
    // step returns before the relay, so subscribers see only these two.
    if (e.Step == 2) {
        HudRegistry::With<ILocalInput>([](ILocalInput& in) { in.SetVisibleMoveMarker(true); });
        ShowDamageText(e.Entity, Strings::Get("ResurrectBuff"), DamageTextType::NewbieResurrection);
    } else if (e.Step == 1) {
        HudRegistry::With<ILocalInput>([](ILocalInput& in) { in.SetVisibleMoveMarker(false); });
    } else {
        return;
    }
    OnNewbieResurrectionEvent.Invoke(e.Entity, e.Step);
}

// ---- voices ----------------------------------------------------------------------------------

void IngameController::PlayPilotVoice(const Sim::Frame& frame, EntityRef playerEntity, std::string_view suffix) {
    const Sim::Player* p = frame.TryGet<Sim::Player>(playerEntity);
    if (!p) return;
    // The voice key is the pilot's enumerator name with the suffix appended directly, so the voice
    // entries must be named in that form, ending in "Hurt", "Idle", "Skill01" or "Skill02".
    const std::string key = std::string(rk::EnumName(p->PilotType)) + std::string(suffix);
    HudRegistry::With<IVoiceController>([&](IVoiceController& v) { v.PlayVoice(key); });
}

void IngameController::OnPlayerEvent(const Sim::EventPlayerEvent& e) {
    if (e.Source != currentReference_ || !IsIngamePlaying()) return;
    Sim::Frame* f = Predicted();
    if (!f) return;
    if (e.EventType == Sim::PlayerEventType::PilotSkill1)
        PlayPilotVoice(*f, e.Source, "Skill01");
    else if (e.EventType == Sim::PlayerEventType::PilotSkill2)
        PlayPilotVoice(*f, e.Source, "Skill02");
}

void IngameController::InitializeIdleVoice() {
    // Stopping the earlier routine first keeps repeated calls from leaving several idle loops
    // running side by side.
    StopRoutine(idleVoice_);
    idleVoice_ = StartRoutine(IdleVoiceRoutine(), "IdleVoice");
}

engine::Routine IngameController::IdleVoiceRoutine() {
    co_await engine::WaitForSeconds(IdleVoiceRepeatTime);
    while (true) {
        co_await engine::WaitUntil([this] { return localGameState_ == GameState::Playing; });
        // Only while joined in a room: an offline match has no idle voices.
        Sim::Frame* f = Predicted();
        // The frame is fetched anew after the wait, since a pointer held across a co_await could
        // be out of date.
        if (TarvelManager::Exists() && TarvelManager::Instance()->JoinedInRoom() && f && f->Has<Sim::Player>(currentReference_))
            PlayPilotVoice(*f, currentReference_, "Idle");
        // This wait also runs when no voice was played; without it the loop would spin without
        // pause while the state is Playing.
        co_await engine::WaitForSeconds(IdleVoiceRepeatTime);
    }
}

// ---- power-up --------------------------------------------------------------------------------

void IngameController::OnPowerUp(const Sim::EventPowerUp& e) {
    Sim::Frame* f = Predicted();
    if (!f) return;
    const Sim::Character* mine = f->TryGet<Sim::Character>(currentReference_);
    if (!mine || !f->Has<Sim::Character>(e.Source)) return;
    // The effect shows for the followed player and for characters that aren't its enemies; the
    // enemy test is skipped for the player itself.
    if (e.Source != currentReference_ && Sim::IsEnemyTeam(*f, *mine, e.Source)) return;
    lockstepview::EntityView* view = EntityViewUpdater ? EntityViewUpdater->TryGetView(e.Source) : nullptr;
    if (!view) return;
    const auto& effects = Tables::Effect();
    const EffectTableRow* row = nullptr;
    // The table row supplies the effect's time, so without the table or this row nothing is shown.
    if (!effects || !effects->TryGetByName("Common_PowerUpBegin", row)) return;
    if (ShowPowerUpEffect) ShowPowerUpEffect(view->GetTransform(), row->Time);
}
