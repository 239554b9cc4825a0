/*
 * Keeps the look of one match entity in step with the simulation: alpha, tint, hit flash, shader,
 * buff effects, overhead display, ground marker and height. On each update VerifiedUpdate runs
 * first and settles visibility, buff look and currentAlpha_ from the verified frame;
 * PredictedUpdate then moves the model and marker from the predicted frame and uses that alpha.
 * The applied fields remember what the materials were last given, so unchanged values are not sent
 * again. Displays, indicators and effects are mostly borrowed from pools and must go back when the
 * entity is destroyed or the component is disabled. Simulation events start flashes, sounds and
 * extra effects.
 */
#include "client/Game/Character.h"

#include <algorithm>
#include <cmath>

#include "client/Common/LifetimeComponents.h"
#include "client/Game/CharacterController.h"
#include "client/Game/EffectController.h"
#include "client/Game/Effect/FrameReads.h"
#include "client/Game/MatchViewHub.h"
#include "client/Graphics/Rendering/MatchShaders.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using BuffType = Sim::CharacterBuffType;


// The combat library's read-only queries take a writable frame; the views only read through them.
Sim::Frame& Reading(const Sim::Frame& frame) { return const_cast<Sim::Frame&>(frame); }

float DeltaTime() { return static_cast<float>(engine::Time::DeltaTime()); }

bool IsMoveBuff(BuffType type) {
    for (BuffType t : Sim::CharacterBuff::MoveBuffs)
        if (t == type) return true;
    return false;
}

// Critically damped smoothing toward target (smooth time clamped to a tiny minimum).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    // The higher omega is, the faster the value closes in: half the smooth time gives twice the
    // rate. The caller must keep velocity between calls, as it carries the motion from one frame
    // to the next.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // The polynomial approximates e^x, so exp is close to e^-x, the decay over this time step,
    // without a call to the exponential function.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the result has passed the target, from either side. Snapping to the target and
    // clearing the velocity stops it from swinging back and forth. The deltaTime test avoids
    // dividing by zero.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
    }
    return output;
}

}  // namespace

// Copies the base and the two configured fields and nothing else. Event tokens, borrowed displays
// and effects start empty in the copy; sharing them would let two characters give back the same
// pooled object.
Character::Character(const Character& other)
    : engine::Component(other), PrefabRoot(other.PrefabRoot), BushSightCircleRange(other.BushSightCircleRange) {}

// ---- lifecycle --------------------------------------------------------------------------------

void Character::OnCreate() {
    entityView_ = GetGameObject().GetComponent<lockstepview::EntityView>();
    // The if statement is there to limit the scope of wave. Inactive objects are searched too, and
    // the first one with this name wins. Without a match waveEffect_ stays empty and the later
    // code skips the wave.
    if (engine::GameObject* wave = nullptr; true) {
        for (engine::Transform* t : GetGameObject().GetComponentsInChildren<engine::Transform>(true))
            if (t->GetGameObject().Name() == "wave_01_effect") {
                wave = &t->GetGameObject();
                break;
            }
        if (wave != nullptr) waveEffect_ = wave->GetComponentInChildren<engine::ParticleSystem>(true);
    }
    if (lockstepview::EntityView* view = entityView_.Get()) {
        subscriptions_.push_back(view->OnEntityInstantiated.Subscribe([this](lockstepview::EntityView& v) { OnEntityInstantiated(v); }));
        // The pieces go back with the entity, while the view object can still be moved: the
        // view object itself is destroyed right after.
        entityDestroyed_ = view->OnEntityDestroyed.Subscribe([this](lockstepview::EntityView&) { ReturnPooledPieces(); });
    }
    SubscribeEvents();
}

void Character::OnDestroy() {
    if (lockstepview::EntityView* view = entityView_.Get()) {
        // The tokens in subscriptions_ all belong to OnEntityInstantiated. The token for
        // OnEntityDestroyed is kept apart because it has to be handed back to a different event.
        for (rk::EventToken token : subscriptions_) view->OnEntityInstantiated.Unsubscribe(token);
        view->OnEntityDestroyed.Unsubscribe(entityDestroyed_);
    }
    subscriptions_.clear();
    entityDestroyed_ = 0;
    UnsubscribeEvents();
}

void Character::OnEnable() {
    // The wave starts silent on every enable; PredictedUpdate turns it on once the character is
    // seen in water.
    if (engine::ParticleSystem* wave = waveEffect_.Get()) LifetimeComponents::SetEmission(*wave, false);
    // Fetches an indicator just when none is held, so enabling again does not borrow a second one.
    if (!passiveRangeIndicator_) SetupSneakRangeIndicator();
}

void Character::OnUpdate() {
    VerifiedUpdate();
    PredictedUpdate();
}

void Character::OnDisable() {
    // An empty alpha makes the next VerifiedUpdate take its target at once. With the old value
    // kept, a reused view would fade from the look of its previous use.
    currentAlpha_.reset();
    StopHellfire();
    CleanupObjects();
}

void Character::CleanupObjects() {
    // The separately borrowed pieces go first. Once the object and its children are released, the
    // effects that should outlive it could no longer be moved out from under it.
    ReturnPooledPieces();
    InstancePool::ReleaseWithChildren(&GetGameObject());
}

// Undoes what the updates changed, so that the model and the pooled pieces are reused in a neutral
// state. It can run twice for one entity, on its destruction and again from OnDisable; the effect
// and indicator references are cleared on the first pass, so these are not given back twice.
void Character::ReturnPooledPieces() {
    for (auto& mc : materialControllers_) {
        MaterialController* controller = mc.Get();
        if (controller == nullptr) continue;
        for (engine::Renderer* r : controller->Renderers()) r->enabled = true;
        controller->Restore();
    }
    // Restore() has changed the materials without going through the setters, so the remembered
    // values no longer describe them.
    ForgetAppliedLook();
    CleanupEffects();
    for (auto& a : animators_)
        if (a) a->SetEnabled(true);
    DetachOverheadUI();
    // The mesh is hidden unless a sneak range is on display, so it is switched on again before the
    // indicator goes back to the pool.
    if (passiveRangeIndicatorMesh_ != nullptr) passiveRangeIndicatorMesh_->Object().SetActive(true);
    if (engine::GameObject* indicator = passiveRangeIndicator_.Get()) InstancePool::Release(indicator);
    passiveRangeIndicator_.Reset();
    // This plain pointer refers into the indicator just released and must not be kept past it.
    passiveRangeIndicatorMesh_ = nullptr;
    HudRegistry::Release(marker_);
}

void Character::CleanupEffects() {
    // Also sets the flash to black, since SetShader does both.
    SetShader(nullptr);
    velocityY_ = waterOffset_ = bushSightCircleCurrentAlpha_ = flashing_ = 0;
    flashColor_ = {0, 0, 0, 1};
    EffectController* controller = EffectController::Instance();
    for (auto& [type, ref] : commonStateEffects_) {
        Effect* effect = ref.Get();
        if (effect == nullptr) continue;
        // An effect that may outlive its parent is moved under the effect controller, where it
        // plays on after this object is gone. Without a controller it falls through to the cases
        // below.
        if (effect->KeepOnParentDestroyed && controller != nullptr) {
            effect->GetTransform().SetParent(&controller->GetTransform(), true);
        } else if (effect->EffectId && *effect->EffectId == -1) {
            effect->EffectDestroy();
        } else if (effect->EffectId && controller != nullptr) {
            // An effect with another id belongs to the controller, which has to remove it from its
            // own records. If the controller does not know it, the effect is destroyed directly.
            if (!controller->TryRemoveEffect(*effect->EffectId, effect->EffectType)) effect->EffectDestroy();
        }
    }
    commonStateEffects_.clear();
    if (engine::GameObject* root = PrefabRoot.Get()) {
        // Collects the effects before destroying them, because destroying one can change the child
        // list that is being walked.
        std::vector<Effect*> direct;
        for (engine::GameObject* child : root->Children())
            if (Effect* e = child->GetComponent<Effect>()) direct.push_back(e);
        for (Effect* e : direct) e->EffectDestroy();
    }
    // The two detection effects were fetched straight from the pool, so they are returned there
    // and not through the effect controller.
    if (engine::GameObject* fx = sneakDetectEffect_.Get()) InstancePool::Release(fx);
    if (engine::GameObject* fx = sneakGetDetectedEffect_.Get()) InstancePool::Release(fx);
    sneakDetectEffect_.Reset();
    sneakGetDetectedEffect_.Reset();
}

void Character::SetupSneakRangeIndicator() {
    engine::GameObject* root = PrefabRoot.Get();
    // Nothing is fetched while the model root is missing or inactive. OnEnable may come too early
    // for that, and OnEntityInstantiated tries again.
    if (root == nullptr || !root->ActiveInHierarchy()) return;
    // The indicator is a display of the match HUD: without its template there is none to show
    // (and no need to ask the pool, which logs each miss).
    constexpr const char* kIndicator = "Prefabs/Game/DisappearRangeIndicator";
    if (engine::PrefabRegistry::Global().Find(kIndicator) == nullptr) return;
    engine::GameObject* indicator = InstancePool::Fetch(kIndicator, InstancePool::Category::Ingame, root);
    if (indicator == nullptr) return;
    indicator->SetActive(true);
    passiveRangeIndicator_ = indicator;
    passiveRangeIndicatorMesh_ = HudRegistry::FindInChildren<IAimingCircleMesh>(*indicator);
    if (passiveRangeIndicatorMesh_ != nullptr) {
        engine::Color c = passiveRangeIndicatorMesh_->OutlineColor();
        c.a = 0.15f;
        passiveRangeIndicatorMesh_->SetColor(c);
        // Starts hidden; CommonBuffEffects shows it when the followed character has a sneak range.
        passiveRangeIndicatorMesh_->Object().SetActive(false);
    }
}

// ---- references and appearance ---------------------------------------------------------------

void Character::UpdateReferences() {
    overHeadPlaceholderSearched_ = false;  // the model may bring its own placeholder
    // Animators and material controllers are collected anew from the present model, inactive parts
    // included. The lists must be rebuilt after a model change, or the setters would keep working
    // on the old model's parts.
    animators_.clear();
    for (engine::Animator* a : GetGameObject().GetComponentsInChildren<engine::Animator>(true)) animators_.emplace_back(a);
    materialControllers_.clear();
    for (MaterialController* m : GetGameObject().GetComponentsInChildren<MaterialController>(true)) materialControllers_.emplace_back(m);
    // New materials carry none of the earlier tint, flash or shader, so the record is emptied and
    // the alpha is sent again at once. VerifiedUpdate sends alpha just when it changes and would
    // otherwise leave the new model at its own value.
    ForgetAppliedLook();
    ForceUpdateCurrentAlpha();
    const Sim::Frame* frame = entityView_ ? static_cast<const Sim::Frame*>(entityView_->GetFrame()) : nullptr;
    // Only players get a marker, and one already held is kept when the model changes.
    if (frame != nullptr && frame->Has<Sim::Player>(entityView_->EntityRef()) && !marker_) marker_ = HudRegistry::Fetch<IMarker>();
}

void Character::ForceUpdateCurrentAlpha() {
    if (currentAlpha_) SetAlpha(*currentAlpha_);
}

void Character::ClearMaterialShader() {
    for (auto& a : animators_)
        if (a) a->SetSpeed(1);
    SetShader(nullptr);
    SetFlash({0, 0, 0, 1});
}

void Character::SetAlpha(float value) {
    for (auto& mc : materialControllers_)
        if (MaterialController* m = mc.Get()) m->SetAlpha("_Color", value);
    // The overhead display, the root and the effects know just shown or hidden: at an alpha of
    // 0.01 they are still shown, at 0 they are hidden. The materials alone show the values
    // between.
    if (overHeadUi_ != nullptr) overHeadUi_->SetVisible(value > 0);
    if (engine::GameObject* root = PrefabRoot.Get()) Utilities::SetVisible(root, value > 0);
    // Every effect of the view, inactive ones too, own object first then depth first (this runs
    // every frame: walked in place, no list).
    GetGameObject().ForEachComponentInChildren<Effect>(
        [value](Effect& effect) {
            // An effect without a table row follows the character's visibility as well. One whose
            // row has FollowParentVisible off is left as it is.
            const EffectTableRow* row = effect.EffectTableData();
            if (row == nullptr || row->FollowParentVisible) Utilities::SetVisible(&effect.GetGameObject(), value > 0);
        },
        true);
}

void Character::SetRGB(RGBColor color) {
    for (auto& mc : materialControllers_)
        if (MaterialController* m = mc.Get()) m->SetRGB("_Color", color);
    appliedTint_ = color;
}

void Character::SetFlash(engine::Color color) {
    for (auto& mc : materialControllers_)
        if (MaterialController* m = mc.Get()) m->SetRGB("_Flash", RGBColor(color));
    appliedFlash_ = RGBColor(color);
}

void Character::SetShader(const engine::Shader* shader) {
    for (auto& mc : materialControllers_)
        if (MaterialController* m = mc.Get()) {
            m->SetRGB("_Flash", RGBColor::Black);
            m->SetShader(shader);
        }
    // Recording black for the flash makes VerifiedUpdate notice at its end that a running flash
    // has to be sent again.
    appliedShader_ = shader;
    appliedFlash_ = RGBColor::Black;
}

// The values are emptied and not set to a default. An empty value differs from every tint, flash
// and shader, including the null shader, so the next comparison sends the real one.
void Character::ForgetAppliedLook() {
    appliedTint_.reset();
    appliedFlash_.reset();
    appliedShader_.reset();
}

// ---- overhead display -------------------------------------------------------------------------

engine::Transform* Character::OverHeadPlaceholder() {
    // The flag is set even when nothing is found, so a model without a placeholder is searched
    // once and not on every attach. UpdateReferences clears the flag.
    if (!overHeadPlaceholderSearched_) {
        overHeadPlaceholderSearched_ = true;
        overHeadPlaceholder_.Reset();
        for (engine::Transform* t : GetGameObject().GetComponentsInChildren<engine::Transform>(true))
            if (t->GetGameObject().Name() == "OverHeadUIPlaceHolder") {
                overHeadPlaceholder_ = t;
                break;
            }
    }
    return overHeadPlaceholder_.Get();
}

void Character::AttachOverheadUI() {
    // Without a provider no display can come, whatever the frame says.
    if (overHeadUi_ != nullptr || !entityView_ || !HudRegistry::HasProvider<IOverHeadUI>()) return;
    const Sim::Frame* frame = MatchViewHub::Current().VerifiedFrame();
    if (frame == nullptr) return;
    const lockstep::EntityRef entity = entityView_->EntityRef();
    const Sim::Health* health = frame->TryGet<Sim::Health>(entity);
    if (!frame->Has<Sim::Character>(entity) || health == nullptr || !health->ShowOverHeadUi) return;
    IOverHeadUI* ui = HudRegistry::Fetch<IOverHeadUI>();
    if (ui == nullptr) return;
    const engine::Transform* placeholder = OverHeadPlaceholder();
    // The placeholder's world height serves as the offset, which is why a missing placeholder
    // needs a fixed default.
    const float offset = placeholder != nullptr ? placeholder->Position().y : kDefaultOverHeadOffset;
    const bool isPlayer = frame->Has<Sim::Player>(entity);
    overHeadUi_ = ui;
    engine::GameObject* root = PrefabRoot.Get();
    ui->Initialize(root ? root->GetTransform() : GetTransform(), offset, isPlayer);
    ui->UpdateData(*frame, entity);
    ui->SetVisible(true);
    // A new display starts right at the character; OnLocalGameStateChanged turns the smoothing on
    // at state 2.
    ui->SetSmoothFollowing(false);
}

void Character::DetachOverheadUI() {
    // VerifiedUpdate calls this every frame for a dead character, so having no display is a normal
    // case and returns at once.
    if (overHeadUi_ == nullptr) return;
    overHeadUi_->CleanUpBeforeRelease();
    HudRegistry::Release(overHeadUi_);
}

void Character::OnLocalGameStateChanged(std::int32_t state) {
    if (state == 2 && overHeadUi_ != nullptr) overHeadUi_->SetSmoothFollowing(true);
}

// ---- detection effects ------------------------------------------------------------------------

engine::GameObject* Character::DetectionEffect(engine::Ref<engine::GameObject>& slot, std::int32_t effectType) {
    // Fetched on first use and then kept in the slot, so later events just switch it on and off.
    // If a lookup fails the slot stays empty and the next call tries again.
    if (slot) return slot.Get();
    const auto& table = Tables::Effect();
    engine::GameObject* root = PrefabRoot.Get();
    if (!table || root == nullptr) return nullptr;
    const auto* prefab = EffectTableExtension::GetPrefabName(*table, static_cast<Enums::Effect>(effectType));
    if (prefab == nullptr) return nullptr;
    slot = InstancePool::Fetch("Prefabs/Effects/" + *prefab, InstancePool::Category::Ingame, root);
    return slot.Get();
}

void Character::SetSneakDetectEffect(bool active, std::int32_t frameNumber) {
    if (engine::GameObject* fx = DetectionEffect(sneakDetectEffect_, static_cast<std::int32_t>(Enums::Effect::Common_Find)))
        fx->SetActive(active);
    // The stored number is the frame up to which the effect stays on. PredictedUpdate switches it
    // off once the predicted frame has passed it, and passes -1 to clear the mark.
    detectEventFrameNumber_ = frameNumber;
}

void Character::SetSneakGetDetectedEffect(bool active, std::int32_t frameNumber) {
    if (engine::GameObject* fx = DetectionEffect(sneakGetDetectedEffect_, static_cast<std::int32_t>(Enums::Effect::Common_Discover)))
        fx->SetActive(active);
    getDetectedEventFrameNumber_ = frameNumber;
}

// ---- per-frame: verified ----------------------------------------------------------------------

void Character::VerifiedUpdate() {
    MatchViewHub& hub = MatchViewHub::Current();
    const Sim::Frame* frame = hub.VerifiedFrame();
    if (frame == nullptr || !entityView_) return;
    const lockstep::EntityRef entity = entityView_->EntityRef();
    const Sim::Character* character = frame->TryGet<Sim::Character>(entity);
    // A dead character loses its overhead display and nothing else is updated, so alpha, tint and
    // shader stay as they were at that moment.
    if (character == nullptr || character->IsDead) {
        DetachOverheadUI();
        return;
    }
    const float dt = DeltaTime();

    // Tint from the bush.
    std::optional<RGBColor> tint;
    const Sim::Sight* sight = frame->TryGet<Sim::Sight>(entity);
    // Without a Sight component the tint stays empty, and the present tint is left alone unless a
    // Sneak buff sets one below.
    if (sight != nullptr) tint = sight->BushIndex != 0 ? RGBColor::HideColor : RGBColor::White;

    // Target alpha.
    float target = 0;
    if (hub.HasController()) {
        // Visibility is judged from the followed character. That character itself is visible
        // except during a NewbieResurrection buff with a positive SubValue. Others depend on what
        // its Sight can see, and they count as visible when it has no Sight.
        const lockstep::EntityRef followed = hub.CurrentReference();
        bool visible = true;
        if (entity == followed) {
            const Sim::CharacterBuff* newbie = FrameReads::FindBuff(*frame, *character, BuffType::NewbieResurrection);
            visible = !(newbie != nullptr && newbie->SubValue > 0);
            if (overHeadUi_ != nullptr && sight != nullptr)
                overHeadUi_->SetInBush(sight->BushIndex >= 1 && sight->ForceVisibleTime <= lockstep::FP::Zero);
        } else if (const Sim::Sight* followedSight = frame->TryGet<Sim::Sight>(followed)) {
            visible = Sim::IsVisible(Reading(*frame), *followedSight, entity);
        }
        // Outside the playing states everyone is shown. Without a controller the target stays 0,
        // so the character is hidden.
        target = visible || !MatchViewHub::IsPlayingState(hub.LocalGameState()) ? 1.0f : 0.0f;
    }

    if (engine::GameObject* root = PrefabRoot.Get(); root != nullptr && !root->ActiveSelf()) root->SetActive(true);

    // Overhead display.
    const Sim::Health* health = frame->TryGet<Sim::Health>(entity);
    if (health != nullptr && health->ShowOverHeadUi) {
        AttachOverheadUI();
        if (overHeadUi_ != nullptr) overHeadUi_->UpdateData(*frame, entity);
    } else {
        DetachOverheadUI();
    }

    // Buff look: the last of these buffs decides.
    if (FrameReads::HasBuffList(*frame, *character)) {
        for (auto& a : animators_)
            if (a) a->SetSpeed(1);
        const engine::Shader* shader = nullptr;
        float speed = 1;
        const auto buffs = FrameReads::Buffs(*frame, *character);
        // Walks from the newest entry back and stops at the first type listed here. With Frozen
        // followed by Sneak in the list, Sneak decides: hide tint, normal speed and no special
        // shader, although Frozen is still present.
        for (auto it = buffs.rbegin(); it != buffs.rend(); ++it) {
            // A break inside the switch leaves just the switch, so this flag carries the decision
            // out to the loop.
            bool decided = true;
            switch (it->Type) {
                case BuffType::Sneak: tint = RGBColor::HideColor; break;
                case BuffType::Petrification:
                    speed = 0;
                    shader = MaterialController::FindShaderFromShaderCache(MatchShaders::Petrification);
                    break;
                case BuffType::ReaperWraithForm: shader = MaterialController::FindShaderFromShaderCache(MatchShaders::ReaperSkill2); break;
                case BuffType::Frozen:
                    speed = 0;
                    shader = MaterialController::FindShaderFromShaderCache(MatchShaders::Freeze);
                    break;
                default: decided = false; break;
            }
            if (decided) break;
        }
        for (auto& a : animators_)
            if (a) a->SetSpeed(speed);
        // The shader's change blacks the flash out; the flash is set again at the end.
        if (appliedShader_ != shader) SetShader(shader);
    }

    // Hit flash.
    if (flashing_ > 0) {
        // The flash holds its full colour until the timer runs out; it does not fade. Starting
        // from 1, it lasts 1 / kFlashFallPerSecond seconds. Black stands for no flash.
        flashColor_ = flashingColor_.ToColor();
        flashing_ -= kFlashFallPerSecond * dt;
    } else {
        flashColor_ = {0, 0, 0, 1};
    }

    CommonBuffEffects(*frame, *character);

    // Hellfire warning near the danger zone's edge.
    if (const Sim::DangerZone* zone = frame->TryGetSingleton<Sim::DangerZone>(); zone != nullptr && entity == hub.CurrentReference()) {
        const engine::Vector3 p = GetTransform().Position();
        // The simulation's plane is X and Y while the view's ground is x and z, so the zone's Y is
        // compared with z.
        const float dx = p.x - lockstepview::ToDisplayFloat(zone->Position.X), dz = p.z - lockstepview::ToDisplayFloat(zone->Position.Y);
        const bool outside = std::sqrt(dx * dx + dz * dz) > kHellfireRadiusShare * lockstepview::ToDisplayFloat(zone->Radius);
        if (outside && hub.IsIngamePlaying()) {
            engine::AudioSource* loop = nearbyHellfireAudio_.Get();
            // The loop is started just when none is playing. This block runs every frame, and
            // without the test it would start a new sound each time.
            if (loop == nullptr || !loop->IsPlaying()) {
                if (SoundManager* sound = SoundManager::Instance())
                    nearbyHellfireAudio_ = sound->PlayPooledEffect(
                        InstancePool::GetCachedResource<engine::AudioClip>("Audios/Game/sfx_hellfire_1.ogg"), 1, MixerType::Sfx2D, 0, true);
            }
        } else {
            StopHellfire();
        }
    }

    // Alpha: fade toward the target, or take it at once the first time.
    const std::optional<float> before = currentAlpha_;
    if (currentAlpha_) {
        const float step = kFadePerSecond * dt;
        // Moves by one step at most and stops exactly on the target: with a step of 0.2 and a
        // target of 1, 0.5 becomes 0.7 and 0.9 becomes 1.
        currentAlpha_ = *currentAlpha_ + std::clamp(target - *currentAlpha_, -step, step);
    } else {
        currentAlpha_ = target;
    }
    // SetAlpha walks all materials and effects, so it runs just on a change. On the first update
    // the old value is empty, which counts as a change.
    if (before != currentAlpha_) SetAlpha(*currentAlpha_);

    if (tint && appliedTint_ != *tint) SetRGB(*tint);
    // Has to come after the shader step, which may have set the flash to black.
    if (appliedFlash_ != RGBColor(flashColor_)) SetFlash(flashColor_);
}

void Character::StopHellfire() {
    engine::AudioSource* loop = nearbyHellfireAudio_.Get();
    if (loop != nullptr && loop->IsPlaying()) {
        // The loop was started through the sound manager, so it is ended there as well. It is
        // stopped directly when no manager is left.
        if (SoundManager* sound = SoundManager::Instance()) sound->StopLoopSound(nearbyHellfireAudio_);
        else loop->Stop();
    }
    nearbyHellfireAudio_.Reset();
}

// ---- common buff effects ------------------------------------------------------------------------

void Character::CommonBuffEffects(const Sim::Frame& frame, const Sim::Character& character) {
    // Starts by marking every effect held as due for release. The walk below takes off the marks
    // of those still needed, and what remains marked at the end is released.
    destroyPending_.clear();
    for (const auto& [type, effect] : commonStateEffects_) destroyPending_.push_back(type);
    auto keep = [&](BuffType type) { destroyPending_.erase(std::remove(destroyPending_.begin(), destroyPending_.end(), type), destroyPending_.end()); };

    // Without a buff list no effect has a reason to stay, so all are released.
    if (!FrameReads::HasBuffList(frame, character)) {
        for (BuffType type : destroyPending_) {
            if (Effect* e = commonStateEffects_[type].Get()) InstancePool::Release(&e->GetGameObject());
            commonStateEffects_.erase(type);
        }
        return;
    }
    const lockstep::EntityRef entity = entityView_->EntityRef();
    const auto& buffTable = Tables::Buff();
    const auto& effectTable = Tables::Effect();
    // 100 stands for no sneak range. With several Sneak buffs the smallest value wins.
    float sneakRange = 100.0f;
    // Speed-ups add together on top of 1, while of the slow-downs just the strongest counts. Buffs
    // of +0.25, -0.25 and -0.5 give 1.25 - 0.5 = 0.75, which shows the slow effect and not the
    // fast one.
    lockstep::FP up = lockstep::FP::One, down = lockstep::FP::Zero;
    const auto buffs = FrameReads::Buffs(frame, character);
    for (auto it = buffs.rbegin(); it != buffs.rend(); ++it) {
        const Sim::CharacterBuff& buff = *it;
        if (!buff.IsValid()) continue;
        // Read before the UseCommonEffect test, so a Sneak buff without a common effect still sets
        // the range.
        if (buff.Type == BuffType::Sneak) sneakRange = std::min(sneakRange, lockstepview::ToDisplayFloat(buff.Value));
        if (!buff.UseCommonEffect) continue;
        // A move buff counts toward the speed before the kept effects are looked at: the speed-up
        // and slow-down effects are kept under the move types 103 and 104 themselves, and a kept
        // effect must not stop its own buff from counting (the effect would go and come back on
        // alternate frames).
        if (IsMoveBuff(buff.Type)) {
            const BuffTableRow* buffRow = nullptr;
            const EffectTableRow* effectRow = nullptr;
            // A move buff counts toward the speed just when both its buff row and its effect row
            // exist.
            if (!buffTable || !buffTable->TryGetById(static_cast<std::int32_t>(buff.Type), buffRow) || buffRow == nullptr) continue;
            if (!effectTable || !effectTable->TryGetByName(buffRow->EffectName, effectRow) || effectRow == nullptr) continue;
            if (buff.SkillID == 10501 || buff.SkillID == 12501 || buff.SkillID == 20601) continue;
            switch (buff.Type) {
                case BuffType::MoveSpeedUp:
                case BuffType::MoveSpeedUp_NoCommonEffect:
                case BuffType::MoveSpeedDown_NoCommonEffect:
                case BuffType::ReaperPassiveMoveSpeedUp:
                case BuffType::RockStarSkill2MoveSpeedUp:
                case BuffType::SpeedsterPassiveEffect:
                case BuffType::SpeedUpOnHit:
                case BuffType::SpeedUpTillGetHit: up += buff.Value; break;
                // Two passives depend on the surroundings: this one counts in water, and
                // NinjaPassive counts inside a bush.
                case BuffType::MarinePassive:
                    if (character.InWater) up += buff.Value;
                    break;
                case BuffType::NinjaPassive:
                    if (const Sim::Sight* sight = frame.TryGet<Sim::Sight>(entity); sight != nullptr && sight->BushIndex >= 1) up += buff.Value;
                    break;
                case BuffType::MoveSpeedDown:
                case BuffType::MoveSpeedDown_IgnoreCleanse:
                case BuffType::LerpMoveSpeedDown:
                case BuffType::DelayedLerpMoveSpeedDown: down = std::min(down, buff.Value); break;
                default: break;
            }
            continue;
        }
        // Effects are held once per buff type, so a second buff of the same type keeps the
        // existing effect and adds none.
        if (commonStateEffects_.count(buff.Type) != 0) {
            keep(buff.Type);
            continue;
        }
        CreateBuffEffect(buff.Type);
    }

    if (engine::GameObject* indicator = passiveRangeIndicator_.Get()) {
        // Just the followed character shows its range. The scale below is set in either case, so
        // the indicator has the right size when it appears.
        const bool show = sneakRange < 100.0f && entity == MatchViewHub::Current().CurrentReference();
        if (passiveRangeIndicatorMesh_ != nullptr) passiveRangeIndicatorMesh_->Object().SetActive(show);
        indicator->GetTransform().SetLocalScale({sneakRange, sneakRange, sneakRange});
    }
    // The floor limits how far the slow-downs can pull the total, however strong the strongest one
    // is.
    const lockstep::FP speed = up + std::max(down, lockstep::FP::FromRaw(kSlowFloorRaw));
    // Keeps the effect if it is held and creates it if not, so at most one of each speed effect
    // exists.
    auto need = [&](BuffType type) {
        if (commonStateEffects_.count(type) != 0)
            keep(type);
        else
            CreateBuffEffect(type);
    };
    auto drop = [&](BuffType type) {
        // Adds the type just when it is held and not yet marked, which keeps the list free of
        // duplicates.
        if (std::find(destroyPending_.begin(), destroyPending_.end(), type) == destroyPending_.end() && commonStateEffects_.count(type) != 0)
            destroyPending_.push_back(type);
    };
    // Speed-ups and slow-downs that cancel exactly show neither effect. Fixed-point values make
    // this equality test dependable where floats would not be.
    if (speed == lockstep::FP::One) {
        drop(BuffType::MoveSpeedUp);
        drop(BuffType::MoveSpeedDown);
    } else if (speed < lockstep::FP::One) {
        need(BuffType::MoveSpeedDown);
        drop(BuffType::MoveSpeedUp);
    } else {
        need(BuffType::MoveSpeedUp);
        drop(BuffType::MoveSpeedDown);
    }

    for (BuffType type : destroyPending_) {
        auto it = commonStateEffects_.find(type);
        if (it == commonStateEffects_.end()) continue;
        // The effect may already be gone, so just a live one is released; its map entry is removed
        // in both cases.
        if (Effect* e = it->second.Get()) InstancePool::Release(&e->GetGameObject());
        commonStateEffects_.erase(it);
    }
}

// Goes from the buff type to its buff row, from there by name to the effect row, and from that
// name to the enum value the controller needs. If any stage fails, no entry is stored, so
// CommonBuffEffects tries again on the next update while the buff lasts.
void Character::CreateBuffEffect(BuffType type) {
    const auto& buffTable = Tables::Buff();
    const auto& effectTable = Tables::Effect();
    const BuffTableRow* buffRow = nullptr;
    const EffectTableRow* effectRow = nullptr;
    if (!buffTable || !buffTable->TryGetById(static_cast<std::int32_t>(type), buffRow) || buffRow == nullptr) return;
    if (!effectTable || !effectTable->TryGetByName(buffRow->EffectName, effectRow) || effectRow == nullptr) return;
    const auto& names = EffectController::CachedEffectNameToEnum();
    const auto name = names.find(effectRow->Name);
    if (name == names.end()) return;
    EffectController* controller = EffectController::Instance();
    engine::GameObject* root = PrefabRoot.Get();
    if (controller == nullptr || root == nullptr) return;
    const Sim::Frame* frame = MatchViewHub::Current().VerifiedFrame();
    const bool isPlayer = frame != nullptr && entityView_ && frame->Has<Sim::Player>(entityView_->EntityRef());
    // Players alone are scaled, by the model size that OnEntityInstantiated took from the robot
    // table, and just for effects whose row asks for it.
    const float scale = isPlayer && effectRow->ScaleWithRobotSize ? modelScale_ : 1.0f;
    Effect* effect = controller->CreateUnmanagedEffect(&root->GetTransform(), name->second, scale, std::nullopt, true, 0);
    // The effect is unmanaged, so this map is what keeps track of it. CommonBuffEffects and
    // CleanupEffects are responsible for giving it back.
    if (effect != nullptr) commonStateEffects_[type] = effect;
}

// ---- per-frame: predicted ---------------------------------------------------------------------

void Character::PredictedUpdate() {
    MatchViewHub& hub = MatchViewHub::Current();
    const Sim::Frame* frame = hub.PredictedFrame();
    if (frame == nullptr || !entityView_) return;
    const lockstep::EntityRef entity = entityView_->EntityRef();
    const Sim::Character* character = frame->TryGet<Sim::Character>(entity);
    if (character == nullptr || character->IsDead) return;
    const float dt = DeltaTime();
    const lockstep::EntityRef followed = hub.CurrentReference();

    if (character->Type == Sim::CharacterType::Normal) {
        // The effect stays on through the stored frame number and goes off on the first predicted
        // frame after it.
        if (frame->Number() > detectEventFrameNumber_ && sneakDetectEffect_) SetSneakDetectEffect(false, -1);
        if (frame->Number() > getDetectedEventFrameNumber_ && sneakGetDetectedEffect_) SetSneakGetDetectedEffect(false, -1);
    }

    // The last buff of each type read below, found in one walk over the buffs (three before).
    const Sim::CharacterBuff *jump = nullptr, *marinePassive = nullptr, *ascension = nullptr;
    const auto buffs = FrameReads::Buffs(*frame, *character);
    // Walks back from the newest entry, so the first hit for a type is its last buff. It ends
    // early once all three are found.
    for (auto it = buffs.rbegin(); it != buffs.rend() && (jump == nullptr || marinePassive == nullptr || ascension == nullptr); ++it) {
        if (jump == nullptr && it->Type == BuffType::JumpKnockback) jump = &*it;
        if (marinePassive == nullptr && it->Type == BuffType::MarinePassive) marinePassive = &*it;
        if (ascension == nullptr && it->Type == BuffType::AscensionVisualEffect) ascension = &*it;
    }

    float height = 0;
    if (character->Type == Sim::CharacterType::Normal && jump != nullptr) {
        const float subTime = lockstepview::ToDisplayFloat(jump->SubTime);
        const float remaining = jump->Time.HasValue() ? std::max(lockstepview::ToDisplayFloat(jump->Time.Value), 0.0f) : 0.0f;
        // Half a sine wave over the jump. With a SubTime of 1, the height is 0 with 1 left, the
        // full Value with 0.5 left, and back to about 0 at the end. A buff without a time counts
        // as finished, and the subTime test avoids dividing by zero.
        if (subTime > 0) height = lockstepview::ToDisplayFloat(jump->Value) * std::sin(3.14159265f * (subTime - remaining) / subTime);
    }

    const bool marine = marinePassive != nullptr;
    // The depth in water depends on the marine passive, and leaving the water sets the target back
    // to 0. waterOffset_ glides there and does not jump.
    const float sinkTarget = character->InWater ? (marine ? kMarinePassiveSink : kWaterSink) : 0.0f;
    waterOffset_ = SmoothDamp(waterOffset_, sinkTarget, velocityY_, kWaterSmoothTime, lockstepview::ToDisplayFloat(frame->DeltaTime()));

    if (engine::GameObject* root = PrefabRoot.Get()) {
        // Just y is replaced, so an x or z offset set elsewhere on the root survives.
        engine::Vector3 local = root->GetTransform().LocalPosition();
        local.y = height + waterOffset_;
        root->GetTransform().SetLocalPosition(local);
    }

    if (engine::ParticleSystem* wave = waveEffect_.Get()) {
        // The wave needs water and a viewer who can see the character; otherwise it would give
        // away a hidden one. When the followed entity has no Character, water alone decides.
        bool on = character->InWater;
        if (on)
            if (const Sim::Character* viewer = frame->TryGet<Sim::Character>(followed)) on = Sim::IsVisible(Reading(*frame), *viewer, entity);
        LifetimeComponents::SetEmission(*wave, on);
    }

    // A marker lost with its pool (a scene change took it) is fetched again.
    if (marker_.Lost()) marker_ = HudRegistry::Fetch<IMarker>();
    if (marker_) {
        engine::GameObject& markerObject = marker_->Object();
        markerObject.SetActive(true);
        markerObject.GetTransform().SetPosition(GetTransform().Position() + engine::Vector3{0, Constants::CharacterBottomMarkerHeight, 0});
        // The marker follows the fade set by VerifiedUpdate and keeps its own alpha until that has
        // a value.
        if (currentAlpha_) {
            const float depth = marine ? 0.8f : 1.8f;
            // The marker fades as the model moves up or down from the ground. At a depth limit of
            // 1.8 and an offset of 0.9 the share is 0.5 and the factor 0.4 + 0.3 = 0.7. From the
            // limit on it stays at 0.4, so the marker does not vanish through height alone.
            const float share = std::clamp(1.0f - std::fabs(height + waterOffset_) / depth, 0.0f, 1.0f);
            marker_->SetAlpha((0.4f + 0.6f * share) * *currentAlpha_);
        }
        const Sim::Character* viewer = frame->TryGet<Sim::Character>(followed);
        if (frame->Has<Sim::Player>(entity) && viewer != nullptr) {
            // The team colour is relative to the followed character, so it is worked out again
            // each frame and follows a change of viewer.
            marker_->SetTeamColor(static_cast<std::int32_t>(Sim::Utilities::GetTeamType(Reading(*frame), *viewer, *character)));
            // The shift drops the low 16 bits of the raw value: a raw 3 * 65536 gives marker 3.
            if (ascension != nullptr) marker_->SetAscensionMarker(static_cast<std::int32_t>(ascension->Value.RawValue >> 16));
        }
    }

    if (BushSightCircleRange != nullptr && frame->Has<Sim::Sight>(entity)) {
        const Sim::Sight* sight = frame->TryGet<Sim::Sight>(entity);
        if (entity == followed) {
            // In a bush the circle is switched on at once and fades in. Outside it fades out
            // first, and the object goes off when the alpha has reached 0.
            if (sight->BushIndex > 0) {
                bushSightCircleCurrentAlpha_ = std::clamp(bushSightCircleCurrentAlpha_ + kCircleFadePerSecond * dt, 0.0f, 1.0f);
                BushSightCircleRange->Object().SetActive(true);
                const float r = lockstepview::ToDisplayFloat(Sim::Consts::BushSightRadius);
                BushSightCircleRange->SetScale(r);
            } else {
                bushSightCircleCurrentAlpha_ = std::clamp(bushSightCircleCurrentAlpha_ - kCircleFadePerSecond * dt, 0.0f, 1.0f);
                if (bushSightCircleCurrentAlpha_ <= 0) BushSightCircleRange->Object().SetActive(false);
            }
            engine::Color c = BushSightCircleRange->OutlineColor();
            c.a = bushSightCircleCurrentAlpha_ * c.a;
            BushSightCircleRange->SetColor(c);
        } else {
            // Characters that are not followed lose the circle at once, without a fade, for
            // instance after the view has moved on to another one.
            BushSightCircleRange->Object().SetActive(false);
        }
    }
}

// ---- events -------------------------------------------------------------------------------------

void Character::OnCharacterEvent(const Sim::EventCharacterEvent& e) {
    // Events about other entities are dropped by the Target test, which the other handlers here
    // repeat. A hidden character, or one outside the running match, gets no effect.
    if (!entityView_ || e.Target != entityView_->EntityRef() || !IsVisible() || !MatchViewHub::Current().IsIngamePlaying()) return;
    const char* path = nullptr;
    if (e.EventType == Sim::CharacterEventType::DangerZoneHurt) path = "Prefabs/Effects/fx_common_firedamage_begin00";
    if (e.EventType == Sim::CharacterEventType::DangerZoneHurtLastPhase) path = "Prefabs/Effects/fx_common_firedamage_small_begin00";
    // Event types other than the two above leave path null and show nothing.
    if (path != nullptr) InstancePool::Fetch(path, InstancePool::Category::Ingame, &GetGameObject());
}

void Character::OnCharacterDamaged(const Sim::EventCharacterDamaged& e) {
    if (!entityView_ || e.Target != entityView_->EntityRef() || !IsVisible()) return;
    if (overHeadUi_ != nullptr) overHeadUi_->OnHit();
    flashingColor_ = e.Target == MatchViewHub::Current().CurrentReference() ? RGBColor{1, 0, 0} : RGBColor{0.8f, 0.7f, 0.6f};
    // A further hit sets the timer back to full, so quick hits extend the flash and do not add up.
    // VerifiedUpdate counts it down.
    flashing_ = 1;
}

void Character::OnBuffAdded(const Sim::EventBuffAdded& e) {
    // Just Frozen has a sound here; other buff types are ignored.
    if (!entityView_ || e.Target != entityView_->EntityRef() || e.BuffType != BuffType::Frozen) return;
    SoundObject::PlaySoundAtPosition(InstancePool::GetCachedResource<engine::AudioClip>("Audios/Common/sfx_common_buff_freeze.ogg"),
                                     GetTransform().Position(), true, MixerType::Sfx3D);
}

void Character::OnCharacterDestroy(const Sim::EventCharacterDestroyEvent& e) {
    if (!entityView_ || e.Target != entityView_->EntityRef()) return;
    CleanupEffects();
    // The marker is hidden but still held. ReturnPooledPieces gives it back later.
    if (marker_) marker_->Object().SetActive(false);
}

void Character::OnEntityInstantiated(lockstepview::EntityView& view) {
    CharacterController* controller = CharacterController::Instance();
    const Sim::Frame* frame = MatchViewHub::Current().VerifiedFrame();
    // Without the controller or a verified frame nothing is set up, neither the sneak indicator
    // nor the model scale.
    if (controller == nullptr || frame == nullptr) return;
    const lockstep::EntityRef entity = view.EntityRef();
    const Sim::Character* character = frame->TryGet<Sim::Character>(entity);
    if (character == nullptr) return;
    if (overHeadUi_ != nullptr) overHeadUi_->UpdateData(*frame, entity);
    SetupSneakRangeIndicator();
    if (character->Type == Sim::CharacterType::Normal) controller->AddCharacter(*this);
    if (const Sim::Player* player = frame->TryGet<Sim::Player>(entity)) {
        if (const auto& robots = Tables::Robot()) {
            // The robot row is found by comparing its PrefabName with the enum's name, so the two
            // spellings must agree. Without a match modelScale_ keeps the value it had.
            const std::string robotName(rk::EnumName(player->RobotType));
            for (const RobotTableRow& row : robots->Rows())
                if (row.PrefabName == robotName) {
                    modelScale_ = row.ModelSize;
                    break;
                }
        }
    }
}
