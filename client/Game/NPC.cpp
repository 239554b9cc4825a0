/*
 * Shows one NPC entity: binding the entity view fetches a pooled model for the NPC's type, and
 * frame updates then copy walking, stun and life from the simulation to it. Simulation events add
 * the one-off parts, namely skill and shield triggers, the fight voice, the death explosion and
 * the minimap icon. Handlers tied to one NPC compare the event's entity with their own first. The
 * model belongs to the pool, so CleanupObjects has to run before the view object is destroyed or
 * bound again.
 */
#include "client/Game/NPC.h"

#include <charconv>
#include <string>
#include <string_view>

#include "client/Common/MaterialController.h"
#include "client/Game/Character.h"
#include "client/Game/Effect/WorldEffect.h"
#include "client/Game/HudInterfaces.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/GameSettings.h"
#include "client/System/Utilities/ClientUtilities.h"
#include "platform/base/Format.h"
#include "platform/base/Scratch.h"
#include "platform/engine/Engine.h"
#include "sim/combat/CharacterOps.h"
#include "sim/model/Frame.h"
#include "tables/SoundTables.h"
#include "tables/Tables.h"

std::function<std::size_t(std::size_t)>& NPC::VoicePick() {
    // The bound passed on is the last valid index, so 3 files give 0 to 2. The count must be at
    // least 1, because 0 - 1 wraps round to a huge number; PlayNPCVoice checks for an empty list
    // before it asks.
    static std::function<std::size_t(std::size_t)> pick = [](std::size_t count) { return Utilities::ChooseIndex(count - 1); };
    return pick;
}

void NPC::OnCreate() {
    isInstantiated_ = false;
    entityView_ = GetGameObject().GetComponent<lockstepview::EntityView>();
    character_ = GetGameObject().GetComponent<Character>();
    SubscribeEvents();
    if (lockstepview::EntityView* view = entityView_.Get()) {
        instantiated_ = view->OnEntityInstantiated.Subscribe([this](lockstepview::EntityView& v) { OnEntityInstantiated(v); });
        // The model goes back with the entity, before the view object is destroyed.
        destroyed_ = view->OnEntityDestroyed.Subscribe([this](lockstepview::EntityView&) { CleanupObjects(); });
    }
}

void NPC::OnDestroy() {
    // The handlers capture this, so they must not outlive the component. The reference is asked
    // again because the entity view may be gone by now.
    if (lockstepview::EntityView* view = entityView_.Get()) {
        view->OnEntityInstantiated.Unsubscribe(instantiated_);
        view->OnEntityDestroyed.Unsubscribe(destroyed_);
    }
    for (lockstepview::Subscription& s : subscriptions_) s.Dispose();
    subscriptions_.clear();
}

const Sim::Frame* NPC::ViewFrame() const {
    return entityView_ ? static_cast<const Sim::Frame*>(entityView_->GetFrame()) : nullptr;
}

void NPC::CleanupObjects() {
    engine::GameObject* object = npcObject_.Get();
    InstancePool::ReleaseSafety(object);
    npcObject_.Reset();
    // The animator is part of the model just released. Keeping the reference would let this view
    // drive a model the pool has since given to another NPC.
    animator_.Reset();
}

void NPC::OnEntityInstantiated(lockstepview::EntityView& view) {
    const Sim::Frame* frame = static_cast<const Sim::Frame*>(view.GetFrame());
    // Comes before the checks, so a view bound again gives back its old model even when the new
    // entity turns out not to be an NPC.
    CleanupObjects();
    if (frame == nullptr) return;
    const Sim::NPC* npc = frame->TryGet<Sim::NPC>(view.EntityRef());
    if (npc == nullptr || !frame->Has<Sim::Character>(view.EntityRef())) return;
    Character* character = character_.Get();
    engine::GameObject* root = character ? character->PrefabRoot.Get() : nullptr;
    engine::GameObject* model =
        InstancePool::Fetch(rk::net::Format("Prefabs/NPCs/NPC{0}.prefab", npc->Type), InstancePool::Category::Ingame, root);
    if (model == nullptr) return;
    npcObject_ = model;
    MaterialController& materials = model->GetOrAddComponent<MaterialController>();
    // A pooled model may still have the layer of its last user, so the whole tree takes this
    // view's layer.
    GameObjectExtensions::SetLayerRecursively(*model, GetGameObject().Layer());
    if (npc->Type != 903) materials.Initialize();
    animator_ = model->GetComponentInChildren<engine::Animator>(true);
    if (engine::Animator* animator = animator_.Get()) animator->SetTrigger("Initialize");
    // Called once the new model hangs under PrefabRoot, so that the character view looks at the
    // new parts.
    if (character != nullptr) character->UpdateReferences();
    isInstantiated_ = true;
}

void NPC::OnUpdate() {
    // Counts down before the checks, so the voice wait runs on even while there is no frame to
    // show.
    if (voiceCooltime_ > 0) voiceCooltime_ -= static_cast<float>(engine::Time::DeltaTime());
    const Sim::Frame* frame = ViewFrame();
    if (frame == nullptr || !isInstantiated_) return;
    const lockstep::EntityRef entity = entityView_->EntityRef();
    if (!frame->Has<Sim::NPC>(entity)) return;
    const Sim::Character* character = frame->TryGet<Sim::Character>(entity);
    if (character == nullptr) return;
    // Undoes the hiding in OnCharacterDestroy: once the frame says the NPC is not dead, the same
    // model shows again without a new fetch.
    if (engine::GameObject* model = npcObject_.Get(); !character->IsDead && model != nullptr && !model->ActiveSelf()) model->SetActive(true);
    if (engine::Animator* animator = animator_.Get()) {
        animator->SetBool("IsWalking", character->Velocity.Magnitude() > lockstep::FP::Zero);
        // IsStunned takes a non-const frame while the view only holds a const one, hence the cast.
        const bool stunned = Sim::IsStunned(const_cast<Sim::Frame&>(*frame), *character);
        if (stunned != isStunned_) {
            isStunned_ = stunned;
            animator->SetBool("IsStunned", stunned);
        }
    }
}

void NPC::OnNPCActionEvent(const Sim::EventNPCActionEvent& e) {
    const Sim::Frame* frame = ViewFrame();
    // The event may come from any NPC, so one whose source is not this view's entity is ignored.
    if (!entityView_ || e.Source != entityView_->EntityRef() || frame == nullptr || !frame->Has<Sim::NPC>(e.Source)) return;
    if (e.SkillId < kFirstNpcSkillId) return;
    if (engine::Animator* animator = animator_.Get()) {
        // "Skill<n>" with the skill's last two digits, written in place (an NPC acts often).
        char name[16] = "Skill";
        // Skill 90102 gives 102 after the first remainder and 2 after the second, so the trigger
        // is "Skill2". There is no padding, and two digits at most fit easily in the 11 characters
        // after "Skill".
        const char* end = std::to_chars(name + 5, name + sizeof name, (e.SkillId % 90000) % 100).ptr;
        animator->SetTrigger(std::string_view(name, static_cast<std::size_t>(end - name)));
    }
    PlayNPCVoice();
}

void NPC::OnNPCExtraEvent(const Sim::EventNPCExtraEvent& e) {
    if (!entityView_ || e.Source != entityView_->EntityRef() || static_cast<std::int32_t>(e.EventId) != 0) return;
    if (engine::Animator* animator = animator_.Get()) animator->SetTrigger("CanUseShield");
}

void NPC::OnNPCCampActivated(const Sim::EventNPCCampActivated& e) {
    (void)e;
    if (campActivated_) return;
    campActivated_ = true;
    const Sim::Frame* frame = ViewFrame();
    if (frame == nullptr || !entityView_) return;
    const Sim::NPC* npc = frame->TryGet<Sim::NPC>(entityView_->EntityRef());
    if (npc == nullptr) return;
    // Camp and type come from this NPC's own component in the frame; the event's fields are not
    // read.
    HudRegistry::With<IMiniMap>([&](IMiniMap& miniMap) { miniMap.UpdateNPCIcon(npc->Camp, npc->Type); });
}

void NPC::OnCharacterDestroy(const Sim::EventCharacterDestroyEvent& e) {
    if (!entityView_ || e.Target != entityView_->EntityRef()) return;
    // Started for its row's time, so it fades and goes back to the pool by itself.
    if (const auto& table = Tables::Effect())
        if (const EffectTableRow* row = table->GetByName("Common_ExplosionDead_Begin")) {
            // The prefab's path in a kept string (every NPC's death plays the effect).
            thread_local rk::KeptPool<std::string> paths;
            auto path = paths.Borrow();
            // assign keeps the capacity of the borrowed string, so later deaths on the thread can
            // usually build the path without allocating.
            path->assign("Prefabs/Effects/").append(row->PrefabName.view());
            WorldEffect::Play(*path, row, GetTransform().Position());
        }
    // Hidden rather than released: the model stays with this view until CleanupObjects, so
    // OnUpdate can show it again.
    if (engine::GameObject* model = npcObject_.Get()) model->SetActive(false);
}

void NPC::PlayNPCVoice() {
    if (voiceCooltime_ > 0) return;
    const auto& voices = Tables::Voice();
    const VoiceTableRow* row = nullptr;
    // A missing table, row or file list returns before the wait is set, so the next action tries
    // again at once.
    if (!voices || !voices->TryGetByKey("NpcFight", row) || row == nullptr || row->FileNames.empty()) return;
    const std::size_t index = VoicePick()(row->FileNames.size());
    // VoicePick can be replaced, so its answer is checked: with 3 files, an index of 5 falls back
    // to file 0.
    const std::string& name = row->FileNames[index < row->FileNames.size() ? index : 0];
    auto clip = InstancePool::GetCachedResource<engine::AudioClip>("Audios/Voices/" + GameSettings::VoiceLanguageCode() + "/" + name + ".ogg");
    if (clip) SoundObject::PlaySoundInTransform(clip, &GetGameObject(), false, true, MixerType::Voice);
    // Set even when the clip could not be loaded, so a missing file is asked for once per wait and
    // not on each action.
    voiceCooltime_ = kVoiceCooltime;
}
