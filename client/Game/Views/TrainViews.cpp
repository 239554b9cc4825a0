/*
 * Shows the cars of a train and the containers they carry. When its entity is bound, Train fetches
 * the car's model, fits the map's material and, for a car other than the head, warms the container
 * pool; character events then load or blow up the container. A TrainContainer comes from that pool
 * and is tied to the car's entity view by Initialize, after which it flashes on the car's damage
 * events and feeds the overhead UI each frame. Both classes listen through the same event options,
 * which skip inactive components.
 */
#include "client/Game/Views/TrainViews.h"

#include <algorithm>
#include <charconv>

#include "client/Common/MaterialController.h"
#include "client/Game/Effect/Effect.h"
#include "client/Game/EffectController.h"
#include "client/Game/HudInterfaces.h"
#include "client/Game/MatchViewHub.h"
#include "client/Game/Effect/WorldEffect.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Managers/MatchManager.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/lockstepview/Events.h"
#include "sim/model/Frame.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace {
// Once is false so that the subscription survives each event; it ends when the owner disposes it
// in OnDestroy. An inactive container hears no damage events.
const lockstepview::EventOptions kTrainWhileActive{.Once = false, .OnlyIfActiveAndEnabled = true, .Filter = {}};
}  // namespace

// Returns a reference to the stored function, so the source of the map id can be replaced by
// assignment. The default gives 0 without a match, which SetMaterials treats as no map.
std::function<std::int32_t()>& Train::MapId() {
    static std::function<std::int32_t()> id = [] {
        MatchManager* match = MatchManager::Instance();
        return match ? match->MapID() : 0;
    };
    return id;
}

std::string Train::ModelPath(bool head) {
    return std::string("Prefabs/Trains/") + (head ? "Train_01" : "TrainContainerVehicle_01") + ".prefab";
}

std::string Train::ContainerPath(std::int32_t objectType) { return rk::net::Format("Prefabs/Trains/TrainContainer_0{0}.prefab", objectType); }

void Train::OnCreate() {
    subscriptions_.push_back(lockstepview::Events::Subscribe<Sim::EventCharacterEvent>(
        *this, std::function<void(const Sim::EventCharacterEvent&)>([this](const Sim::EventCharacterEvent& e) { OnCharacterEvent(e); }),
        kTrainWhileActive));
    entityView_ = GetGameObject().GetComponent<lockstepview::EntityView>();
    if (lockstepview::EntityView* view = entityView_.Get()) {
        instantiated_ = view->OnEntityInstantiated.Subscribe([this](lockstepview::EntityView& v) {
            const Sim::Frame* frame = static_cast<const Sim::Frame*>(v.GetFrame());
            if (frame == nullptr) return;
            Init(*frame);
            if (frame->Has<Sim::ItemCrateAppearance>(v.EntityRef())) Fire("ContainerAppear");
        });
        destroyed_ = view->OnEntityDestroyed.Subscribe([this](lockstepview::EntityView&) { InstancePool::ReleaseWithChildren(&GetGameObject()); });
    }
}

void Train::OnDestroy() {
    if (lockstepview::EntityView* view = entityView_.Get()) {
        view->OnEntityInstantiated.Unsubscribe(instantiated_);
        view->OnEntityDestroyed.Unsubscribe(destroyed_);
    }
    for (lockstepview::Subscription& s : subscriptions_) s.Dispose();
    subscriptions_.clear();
}

const Sim::Frame* Train::ViewFrame() const {
    return entityView_ ? static_cast<const Sim::Frame*>(entityView_->GetFrame()) : nullptr;
}

void Train::Fire(const char* trigger) {
    if (engine::Animator* a = animator_.Get()) a->SetTrigger(trigger);
}

void Train::Init(const Sim::Frame& frame) {
    const Sim::Train* train = entityView_ ? frame.TryGet<Sim::Train>(entityView_->EntityRef()) : nullptr;
    if (train == nullptr) return;
    // The loop is started by the car with index 0 alone, so a train sounds once and not once per
    // car.
    if (train->Index == 0)
        SoundObject::PlaySoundInTransform(InstancePool::GetCachedResource<engine::AudioClip>(kRunningLoop), &GetGameObject(), true, false,
                                          MixerType::Sfx3D);
    const std::string path = ModelPath(train->Type == Sim::TrainType::Head);
    engine::GameObject* model = InstancePool::FetchUnmanaged(path, &GetGameObject());
    if (model == nullptr) {
        rk::Log::Error("Couldn't Load Asset At: {0}", path);
        return;
    }
    model_ = model;
    animator_ = model->GetComponentInChildren<engine::Animator>(true);
    SetMaterials(*model);
    // Warming comes last because it needs the bound entity view and fetches under this object; the
    // head carries no container and skips it.
    if (train->Type != Sim::TrainType::Head) WarmContainers(*train);
}

// Builds the same text as ContainerPath in a member string, whose storage is reused between calls.
// The next call overwrites the result, so a caller must not hold the reference. Type 3 gives
// "Prefabs/Trains/TrainContainer_03.prefab".
const std::string& Train::KeptContainerPath(std::int32_t objectType) {
    containerPath_.assign("Prefabs/Trains/TrainContainer_0");
    // The longest 32-bit value, -2147483648, takes 11 characters, so to_chars cannot run out of
    // room here. It writes no terminating zero, hence the append by range.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, objectType).ptr;
    containerPath_.append(digits, end);
    containerPath_.append(".prefab");
    return containerPath_;
}

// Needs a live entityView_, which is dereferenced unchecked; both callers test it first. The
// container is initialized on every fetch because a pooled one may still point at another car's
// view.
engine::GameObject* Train::FetchContainer(std::int32_t objectType) {
    engine::GameObject* container = InstancePool::Fetch(KeptContainerPath(objectType), InstancePool::Category::Ingame, &GetGameObject());
    if (container == nullptr) return nullptr;
    container->GetOrAddComponent<TrainContainer>().Initialize(*entityView_);
    SetMaterials(*container);
    return container;
}

void Train::WarmContainers(const Sim::Train& train) {
    // Car n (counted from 1 behind the locomotive) makes sure the pool of each grade holds n
    // prepared containers, so that every car of the train can be loaded at once without a copy
    // made mid-match: it takes n (idle ones first, new ones for the rest), then gives them back.
    const auto& table = Tables::Train();
    if (!table || !entityView_) return;
    // An index of 0 or below still warms one container per grade.
    const std::size_t need = static_cast<std::size_t>(std::max<std::int32_t>(1, train.Index));
    std::vector<std::int32_t> grades;
    // Several rows may share a grade, so each grade is gathered once. Rows with grades 1, 1, 2 on
    // the car with index 3 give two grades and six fetches.
    for (const TrainTableRow& row : table->Rows())
        if (std::find(grades.begin(), grades.end(), row.Grade) == grades.end()) grades.push_back(row.Grade);
    std::vector<engine::Ref<engine::GameObject>> held;
    for (const std::int32_t grade : grades)
        for (std::size_t i = 0; i < need; ++i)
            if (engine::GameObject* container = FetchContainer(grade)) held.emplace_back(container);
    // Releasing waits until every fetch is done; giving each back inside the loop would let the
    // pool hand out the same container again and never grow to the needed number.
    for (engine::Ref<engine::GameObject>& container : held) InstancePool::Release(container.Get());
}

std::shared_ptr<engine::Material> Train::MaterialForScene(const std::string& sceneName) const {
    if (sceneName.find("Hellywood") != std::string::npos) return HellywoodMaterial;
    if (sceneName.find("WildWaste") != std::string::npos) return WildWasteMaterial;
    return nullptr;
}

// Replaces the material on each skinned mesh of the model, inactive ones included, if the map's
// scene name contains one of the two known names. On other maps the prefab keeps its own
// materials.
void Train::SetMaterials(engine::GameObject& model) {
    const std::int32_t mapId = MapId()();
    if (mapId < 1) return;
    const auto& maps = Tables::Map();
    const MapTableRow* row = maps ? (*maps)[mapId] : nullptr;
    if (row == nullptr) return;
    const bool known = row->SceneName.find("Hellywood") != std::string::npos || row->SceneName.find("WildWaste") != std::string::npos;
    if (!known) return;
    const std::shared_ptr<engine::Material> material = MaterialForScene(row->SceneName);
    if (!material) return;  // the template has no material for this map
    for (engine::SkinnedMeshRenderer* mesh : model.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) mesh->SetSharedMaterial(material);
}

void Train::OnCharacterEvent(const Sim::EventCharacterEvent& e) {
    const Sim::Frame* frame = ViewFrame();
    if (!entityView_ || e.Target != entityView_->EntityRef() || frame == nullptr) return;
    if (e.EventType == Sim::CharacterEventType::DestroyContainer) {
        engine::GameObject* container = container_.Get();
        // A car without a loaded container stops here, so a repeated destroy event brings no
        // second explosion or animation.
        if (container == nullptr || container->GetComponent<TrainContainer>() == nullptr) return;
        WorldEffect::Play(kExplosion, nullptr, GetTransform().Position());
        InstancePool::ReleaseSafety(container);
        // The reference is dropped because the pool may lend the same object to another car, which
        // this car must not then release.
        container_.Reset();
        StartRoutine(DelayedCleanUpEffect(), "Train.DelayedCleanUpEffect");
        Fire("ContainerDisappear");
    } else if (e.EventType == Sim::CharacterEventType::CreateContainer) {
        const Sim::ItemCrateAppearance* look = frame->TryGet<Sim::ItemCrateAppearance>(e.Target);
        // The appearance gives the container's type, so it must already be in the frame when the
        // create event is handled.
        if (!frame->Has<Sim::Character>(e.Target) || look == nullptr) return;
        if (engine::GameObject* container = FetchContainer(look->objectType)) container_ = container;
        Fire("ContainerAppear");
    }
}

engine::Routine Train::DelayedCleanUpEffect() {
    co_await engine::NextFrame();
    CleanupEffects();
}

// Goes through the effects under this car from last to first. The list is a copy, so moving or
// destroying effects does not disturb the walk. Effects without an id are left alone.
void Train::CleanupEffects() {
    std::vector<Effect*> effects = GetGameObject().GetComponentsInChildren<Effect>();
    EffectController* controller = EffectController::Instance();
    for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
        Effect* effect = *it;
        if (!effect->EffectId) continue;
        // An effect meant to outlive its parent moves to the controller and keeps its world
        // position. Without a controller there is nowhere to move it, so it falls to the next
        // branch and is destroyed directly.
        if (effect->KeepOnParentDestroyed && controller != nullptr) {
            // The controller gets the first try, since it may be tracking the effect by id and
            // type; EffectDestroy is the fallback when it reports no removal.
            effect->GetTransform().SetParent(&controller->GetTransform(), true);
        } else if (controller == nullptr || !controller->TryRemoveEffect(*effect->EffectId, effect->EffectType)) {
            effect->EffectDestroy();
        }
    }
}

// ---- TrainContainer -----------------------------------------------------------------------------

void TrainContainer::OnCreate() {
    subscriptions_.push_back(lockstepview::Events::Subscribe<Sim::EventCharacterDamaged>(
        *this, std::function<void(const Sim::EventCharacterDamaged&)>([this](const Sim::EventCharacterDamaged& e) { OnCharacterDamaged(e); }),
        kTrainWhileActive));
}

void TrainContainer::OnDestroy() {
    for (lockstepview::Subscription& s : subscriptions_) s.Dispose();
    subscriptions_.clear();
    CleanupObjects();
}

void TrainContainer::Initialize(lockstepview::EntityView& entityView) {
    MaterialController& materials = GetGameObject().GetOrAddComponent<MaterialController>();
    materialController_ = &materials;
    entityView_ = &entityView;
    // The flash's colour record made now, set and put back at once (the colours stay as they
    // are): the controller keeps it through every return to the pool, so no flash of a load
    // needs new storage.
    materials.SetRGB("_Flash", RGBColor::Black);
    materials.ResetColor();
}

// A null result leaves the container without an overhead UI; the damage flash works regardless.
void TrainContainer::OnEnable() {
    overHeadUi_ = HudRegistry::Fetch<IOverHeadUI>(nullptr);
    if (overHeadUi_ == nullptr) return;
    overHeadUi_->Initialize(GetTransform(), kOverheadHeight, false);
    overHeadUi_->SetSmoothFollowing(false);
}

void TrainContainer::CleanupObjects() {
    if (MaterialController* m = materialController_.Get()) m->Restore();
    HudRegistry::Release(overHeadUi_);
}

// The car's entity must still have its Character in the predicted frame; otherwise both the flash
// timer and the UI stand still.
void TrainContainer::OnUpdate() {
    const MatchViewHub& hub = MatchViewHub::Current();
    if (!hub.IsIngamePlaying() || !entityView_) return;
    const Sim::Frame* frame = hub.PredictedFrame();
    const lockstep::EntityRef car = entityView_->EntityRef();
    if (frame == nullptr || !frame->Has<Sim::Character>(car)) return;
    if (MaterialController* m = materialController_.Get()) {
        // The colour is set before the time is taken off, so even a very short remainder shows for
        // one frame: 0.01 s left with a 0.016 s frame is drawn grey, drops to -0.006, and the next
        // update sets black.
        if (flashing_ > 0) {
            m->SetRGB("_Flash", RGBColor(0.5f, 0.5f, 0.5f));
            flashing_ -= static_cast<float>(engine::Time::DeltaTime());
        } else {
            m->SetRGB("_Flash", RGBColor::Black);
        }
    }
    if (overHeadUi_ != nullptr) overHeadUi_->UpdateData(*frame, car);
}

void TrainContainer::OnCharacterDamaged(const Sim::EventCharacterDamaged& e) {
    // The event reaches every listening container, so the target is compared with this one's car.
    // A hit during a flash restarts the full time and does not add to it.
    if (entityView_ && e.Target == entityView_->EntityRef()) flashing_ = kFlashSeconds;
}
