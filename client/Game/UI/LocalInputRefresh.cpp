// LocalInput's refresh after each frame's updates: the sticks, the heal-kit button, the level-up
// buttons, the sub-timers, the bush vignette and the aiming guide follow the predicted frame.
#include <algorithm>
#include <set>

#include "client/Game/UI/ButtonGradeEffect.h"
#include "client/Game/UI/LocalInput.h"
#include "client/Game/UI/UIEffectPrefabs.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UIEffects.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/model/Components.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "sim/model/FrameInput.h"
#include "tables/SkillTables.h"

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Takes an effect from the pool, hangs it at the parent's origin and returns it, or null when
// there is no parent or the pool gives nothing, so callers can pass an absent part straight
// through. The size goes either to the UIParticle's own scale or to the transform, not to both.
engine::GameObject* SpawnUnder(const char* path, engine::GameObject* parent, float scale, bool particleScale) {
    if (!parent) return nullptr;
    engine::GameObject* fx = InstancePool::Fetch(path, InstancePool::Category::Ingame, parent);
    if (!fx) return nullptr;
    fx->GetTransform().SetLocalPosition({0, 0, 0});
    if (particleScale) {
        if (auto* particle = fx->GetComponent<engine::UIParticle>()) particle->scale = scale;
    } else {
        fx->GetTransform().SetLocalScale({scale, scale, scale});
    }
    return fx;
}

// Grade ids without a row (nor a fallback row), logged once each.
bool FirstMissing(std::int32_t gradeId) {
    // insert().second is true just for an id not yet in the set, so a row missed by several
    // sticks, or met again after a change of skill, is logged once per run.
    static std::set<std::int32_t> logged;
    return logged.insert(gradeId).second;
}

}  // namespace

// Works in two parts: what depends on the grade id (icon, visibility, level frame) is redone when
// that id differs from the one kept in state, while cooldown, charges, input type and availability
// are renewed on each pass for a visible stick. A player without a skill for this fire state
// leaves the stick as it was.
void LocalInput::UpdateThumbstick(Sim::Frame& frame, Thumbstick& stick, ThumbstickState& state, Sim::Player& player,
                                  Sim::Character& character, bool useUpdateEffect) {
    Sim::CharacterSkill* skill = Sim::GetCharacterSkill(player, state.FireState);
    if (!skill) return;
    const ::SkillTableRow* row = Sim::GetRowWithFallback(*skill);
    if (skill->GradeID() != state.SkillID) {
        state.SkillID = skill->GradeID();
        // An id below 1 hides the stick, and the ActiveSelf test further down then ends the pass
        // before any cooldown work.
        if (skill->ID < 1) {
            stick.GetGameObject().SetActive(false);
        } else {
            stick.GetGameObject().SetActive(true);
            if (!row) {
                if (FirstMissing(skill->GradeID()))
                    rk::Log::Warning("{}no skill row for grade id {} nor its fallback", rk::Log::Prefix("LocalInput", "UpdateThumbstick"),
                                     skill->GradeID());
                // Without a row the stick stays visible but disabled, since IsSkillExists feeds
                // SetIsEnabled below.
                state.IsChargingSkill = false;
                state.IsSkillExists = false;
                stick.Input = Thumbstick::InputType::Button;
            } else {
                state.IsChargingSkill = row->ChargingTime.RawFP > 0;
                if (AtlasManager* atlases = AtlasManager::Instance())
                    stick.SetSprite(atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_SkillIcon, row->SkillThum, false));
                // Grade 0 leaves the stick disabled, except for RobotSkill2, which counts as
                // existing at any grade.
                if (skill->Grade > 0 || skill->Type == Sim::SkillType::RobotSkill2) {
                    ImageWithFrames* levelFrame = state.LevelFrame.Get();
                    // The level frame still shows the old grade here, which is how a change is
                    // noticed, so the comparison has to come before SetFrame below. A pass with
                    // useUpdateEffect false fills in the grades without effects or sound.
                    if (levelFrame && levelFrame->Frame() != skill->Grade && useUpdateEffect) {
                        const bool pilot = state.FireState == Sim::FireState::PilotSkill1 || state.FireState == Sim::FireState::PilotSkill2;
                        if (pilot) SpawnUnder(uieffects::SkillLevelUpBegin, &stick.GetGameObject(), 1, false);
                        engine::Image* origin = stick.HandleOrigin.Get();
                        if (engine::GameObject* fx = SpawnUnder(uieffects::SkillLevelUpEnd, origin ? &origin->GetGameObject() : nullptr,
                                                                pilot ? 0.8f : 0.9f, false))
                            if (auto* grade = fx->GetComponent<ButtonGradeEffect>()) grade->SetColor(skill->Grade);
                        if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>(SkillUpSoundPath))
                            if (SoundManager* sound = SoundManager::Instance()) sound->PlayPooledEffect(clip, 1, MixerType::Sfx2D);
                    }
                    if (levelFrame) levelFrame->SetFrame(skill->Grade);
                    state.IsSkillExists = true;
                } else {
                    if (ImageWithFrames* levelFrame = state.LevelFrame.Get()) levelFrame->SetFrame(0);
                    state.IsSkillExists = false;
                }
            }
        }
    }
    if (!stick.GetGameObject().ActiveSelf()) return;
    // Set again from the state on every pass because the count test below may have switched the
    // stick off in the previous one; a refilled count thus enables it again.
    stick.SetIsEnabled(state.IsSkillExists);

    if (stick.IsEnabled()) {
        // Read before SetCooldown replaces it: the ready effect below depends on seeing the step
        // from a non-zero cooldown to 0.
        const float prev = stick.Cooldown();
        float c = Clamp01(lockstepview::ToDisplayFloat(skill->Cooldown));
        float t = lockstepview::ToDisplayFloat(skill->CooldownTime);
        bool charges = false;
        if (skill->UseCount) {
            // Without a recharge time the stick is enabled just while uses are left. With one it
            // stays enabled even at a count of 0 and shows the charge display instead.
            if (skill->AutoChargingCooldownTime <= lockstep::FP(0)) {
                stick.SetIsEnabled(stick.IsEnabled() && skill->Count > 0);
            } else {
                charges = true;
                engine::Image* fill = stick.AutoChargeFillImage.Get();
                engine::Text* text = stick.AutoChargeText.Get();
                if (fill && text) {
                    const float q = lockstepview::ToDisplayFloat(skill->AutoChargingCooldown);
                    try {
                        std::size_t used = 0;
                        // The label doubles as the memory of the last count: if it reads 1 while
                        // Count is 2, a charge has come in and the effect plays. It must therefore
                        // be read before SetText below. Text that is not wholly a number, or that
                        // makes std::stol throw, merely skips the effect.
                        const std::string& shown = text->GetText();
                        const long n = shown.empty() ? 0 : std::stol(shown, &used);
                        if (!shown.empty() && used == shown.size() && n < skill->Count) {
                            engine::GameObject* base = stick.AutoChargeBase.Get();
                            SpawnUnder(uieffects::SkillReadyBegin, base, 5, true);
                        }
                    } catch (const std::exception&) {
                    }
                    // The fill grows as the recharge runs down: q = 0.25 gives 0.75 and q = 0
                    // gives 1. At q = 1 the result would be 0, an empty image, and it is drawn
                    // full instead.
                    const float f = 1 - Clamp01(q);
                    fill->SetFillAmount(f == 0 ? 1 : f);
                    text->SetText(std::to_string(skill->Count));
                    // With no charge left the stick's own cooldown shows the recharge. Once a
                    // charge arrives, c comes from the skill's cooldown again, and if that is 0
                    // the ready effect below plays.
                    if (skill->Count == 0) {
                        c = q;
                        t = lockstepview::ToDisplayFloat(skill->AutoChargingCooldownTime);
                    }
                }
            }
        }
        stick.SetCooldown(c);
        stick.SetCooldownTime(t);
        if (engine::GameObject* base = stick.AutoChargeBase.Get()) base->SetActive(charges);
        if (prev != 0 && stick.Cooldown() == 0) {
            engine::Image* origin = stick.HandleOrigin.Get();
            SpawnUnder(uieffects::SkillReadyBegin, origin ? &origin->GetGameObject() : nullptr, 10, true);
        }
        // Uses the skill's own row, without the fallback that served for the icon: a skill lacking
        // its own row is a button, as is one that does not target or whose aiming is locked.
        const ::SkillTableRow* own = Sim::GetRow(*skill);
        stick.Input = (!own || !own->Targeting || skill->IsAimingLock) ? Thumbstick::InputType::Button : Thumbstick::InputType::Stick;
    } else if (engine::GameObject* base = stick.AutoChargeBase.Get()) {
        base->SetActive(false);
    }

    // Availability is asked of a ready skill alone. Otherwise both flags go back to true, so a
    // false from an earlier frame does not linger through the cooldown.
    if (skill->IsReady()) {
        stick.SetIsAvailable(Sim::IsAvailable(frame, *skill, character));
        stick.SetIsEffectable(Sim::IsEffectable(frame, *skill, character));
    } else {
        stick.SetIsAvailable(true);
        stick.SetIsEffectable(true);
    }
}

// Fetches the guide for the aiming type, keeps it on the aim entity and reshapes it from the
// player's aiming values. The guide is given back as soon as the player stops aiming or the aim
// entity has no view position.
void LocalInput::RefreshAimingGuide(Sim::Frame& frame, Sim::Player& player, Sim::Character& character, const Sim::Input* polled,
                                    lockstep::EntityRef aim) {
    const std::optional<engine::Vector3> view = Match->ViewPosition(aim);
    if (!player.IsAiming || !view) {
        ReleaseAimingGuide();
        return;
    }
    const std::int32_t type = player.AimingGuideType;
    if (type != 0 && aimingGuideType_ != type) {
        // A type without a template shows nothing new; the old guide stays until the aim ends.
        if (const std::string path = GetAimingGuidePathByType(type); !path.empty()) {
            ReleaseAimingGuide();
            if (engine::GameObject* object = InstancePool::Fetch(path + ".prefab", InstancePool::Category::Ingame)) {
                AimingGuide* guide = object->GetComponent<AimingGuide>();
                if (!guide) {
                    rk::Log::Warning("{}{} holds no aiming guide", rk::Log::Prefix("LocalInput", "RefreshAimingGuide"), path);
                    InstancePool::Release(object);
                } else {
                    aimingGuide_ = engine::Ref<AimingGuide>(guide);
                    guide->AimingGuideType = static_cast<::AimingGuideType>(type);
                    // The type is recorded after the component has been found, so a failed fetch
                    // leaves it different from the wanted one and a later refresh can try again.
                    aimingGuideType_ = type;
                    guide->InitMeshScaleWithAimModel();
                }
            }
        }
    }
    AimingGuide* guide = aimingGuide_.Get();
    // For a dead character the guide is kept but no longer moved or redrawn.
    if (character.IsDead || !guide) return;
    guide->GetTransform().SetPosition(*view);
    // Type 0 during an aim hides the guide without releasing it, so the same object can be shown
    // again when the type returns.
    if (guide->GetGameObject().ActiveSelf() != (type != 0)) guide->GetGameObject().SetActive(type != 0);
    const Sim::CharacterSkill* skill = polled ? Sim::GetCharacterSkill(player, polled->FireState) : nullptr;
    if (!skill) return;
    // The simulation's angle is negated for the view; guide placement and range drawing below both
    // take this negated value.
    const float a = -lockstepview::ToDisplayFloat(player.AimingAngle), d = lockstepview::ToDisplayFloat(player.AimingDistance), size = lockstepview::ToDisplayFloat(player.AimingGuideSize);
    // The result of TryGetRayDistance is not tested, so r starts at 0 as the distance to use when
    // the call writes none.
    float r = 0;
    guide->TryGetRayDistance(frame, player, *skill, a, d, r);
    guide->Reposition(frame, player, *skill, a, d, size, r);
    guide->UpdateStateColor(skill->IsReady(), d, r);
    const ::SkillTableRow* row = Sim::GetRowWithFallback(*skill);
    const bool showRange = row && row->ShowMaxDistance;
    guide->EnableMaximumRange(showRange);
    if (showRange) guide->DrawMaximumRange(frame, lockstepview::ToDisplayFloat(row->DistanceMax.RawFP), a, d);
}

// Reads the predicted frame and pushes it into the HUD parts. The parts are touched just when the
// followed entity has both a player and a character and is the local player's; the resets at the
// end also run when it is not, but not when the match or frame is absent.
void LocalInput::Refresh() {
    if (!Match) return;
    Sim::Frame* f = Match->PredictedFrame();
    if (!f) return;
    const lockstep::EntityRef current = Match->CurrentReference();
    Sim::Player* player = current.IsValid() ? f->TryGet<Sim::Player>(current) : nullptr;
    Sim::Character* character = current.IsValid() ? f->TryGet<Sim::Character>(current) : nullptr;
    if (player && character && Match->IsLocalPlayer(*f, *player)) {
        // The aim entity: the followed one, or the pivot of the skill being aimed.
        lockstep::EntityRef aim = current;
        const std::int32_t slot = player->PlayerRef.Value;
        // PlayerRef is checked against the input slots first; outside them polled stays null, and
        // the marker lead, pivot and guide shape go without input.
        const Sim::Input* polled = slot >= 0 && slot < Sim::Input::MAX_COUNT ? Sim::GetPlayerInput(*f, slot) : nullptr;
        if (polled)
            if (const Sim::CharacterSkill* aimed = Sim::GetCharacterSkill(*player, polled->FireState);
                aimed && aimed->AimingPivotEntity.IsValid() && f->Has<Sim::Character>(aimed->AimingPivotEntity))
                aim = aimed->AimingPivotEntity;
        if (engine::GameObject* marker = moveMarker_.Get())
            if (const std::optional<engine::Vector3> at = Match->ViewPosition(aim)) {
                engine::Vector3 lead{0, 0, 0};
                if (polled) {
                    const lockstep::FPVector2 v = polled->MovementVector();
                    const engine::Vector3 ground{lockstepview::ToDisplayFloat(v.X), 0, lockstepview::ToDisplayFloat(v.Y)};
                    // Normalizing drops the stick's strength: a movement of (0, 0.5) gives a lead
                    // of (0, 0, MoveMarkerLead). Below 1e-5 there is no usable direction, and the
                    // marker sits on the entity itself.
                    if (ground.Magnitude() >= 1e-5f) lead = ground.Normalized() * MoveMarkerLead;
                }
                marker->GetTransform().SetPosition(*at + lead);
            }

        // A true result restarts the full delay; a false one leaves the time as it stands.
        if (Sim::UpdateNearestAimablePosition(*f, *character, nearestAutoAimablePoint)) aimablePointResetTime = aimablePointResetDelay;

        for (auto& [ref, state] : thumbstickStates_)
            if (Thumbstick* stick = ref.Get()) UpdateThumbstick(*f, *stick, state, *player, *character, showUpdateEffect_);
        if (::HealKitButton* kit = HealKitButton.Get()) kit->UpdateData(*f, *player, *character, showUpdateEffect_);

        const std::pair<engine::Button*, Sim::FireState> levelUps[] = {{Skill1LevelUpButton.Get(), Sim::FireState::PilotSkill1},
                                                                       {Skill2LevelUpButton.Get(), Sim::FireState::PilotSkill2}};
        for (const auto& [button, fireState] : levelUps) {
            if (!button) continue;
            const Sim::CharacterSkill* skill = Sim::GetCharacterSkill(*player, fireState);
            // The button needs a point to spend, a skill in the slot and a grade still below the
            // maximum.
            const bool shown = player->SkillPoints >= 1 && skill && skill->Grade < Sim::Consts::MaxSkillLevel;
            if (button->GetGameObject().ActiveSelf() != shown) button->GetGameObject().SetActive(shown);
        }

        for (const auto& [fireState, shown] : showThumbstickSubTimers_)
            if (Thumbstick* stick = GetThumbstickSubTimerByFireState(fireState))
                if (engine::Image* timer = stick->SubTimer.Get(); timer && timer->GetGameObject().ActiveSelf() != shown)
                    timer->GetGameObject().SetActive(shown);

        if (engine::Image* bush = BushEffect.Get()) {
            const Sim::Sight* sight = f->TryGet<Sim::Sight>(current);
            // While ForceVisibleTime is above 0 the player counts as outside the bush, so the
            // vignette fades out even though the bush index is still set.
            const bool inBush = sight && sight->BushIndex >= 1 && sight->ForceVisibleTime <= lockstep::FP(0);
            const float step = BushFadeSpeed * static_cast<float>(engine::Time::DeltaTime());
            if (inBush) {
                if (!bush->GetGameObject().ActiveSelf()) bush->GetGameObject().SetActive(true);
                bush->SetAlpha(std::min(1.0f, bush->Alpha() + step));
            } else if (bush->GetGameObject().ActiveSelf()) {
                bush->SetAlpha(bush->Alpha() - step);
                // A step can carry alpha below 0, say from 0.02 by 0.05 to -0.03. It is set to
                // exactly 0 so that the next fade-in starts there, and the inactive object then
                // skips this branch.
                if (bush->Alpha() <= 0) {
                    bush->SetAlpha(0);
                    bush->GetGameObject().SetActive(false);
                }
            }
        }

        RefreshAimingGuide(*f, *player, *character, polled, aim);
    }
    showUpdateEffect_ = true;
    // The flags last for one refresh: a sub-timer stays visible just as long as its flag is set
    // again before each pass.
    for (auto& entry : showThumbstickSubTimers_) entry.second = false;
}
