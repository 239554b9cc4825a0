/*
 * Shows dropped items and item crates: a view reacts to its entity appearing and going, fetches
 * the matching pooled model and hands it back. Item views hear the match's events through one
 * shared list that calls them in turn; several of those calls end in ReEvaluate, which asks the
 * simulation about the item for the followed player and dims or restores the look. A crate
 * subscribes on its own and keeps an opened flag that its destroyed and restored events flip. A
 * view object can serve several entities in a row, so its state is reset when an entity comes.
 */
#include "client/Game/Views/ItemViews.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <functional>
#include <string_view>

#include "client/Game/Character.h"
#include "client/Game/HudInterfaces.h"
#include "client/Game/IngameController.h"
#include "client/Game/MatchViewHub.h"
#include "client/Game/Effect/WorldEffect.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/lockstepview/Events.h"
#include "platform/tween/EngineTweens.h"
#include "sim/combat/PlayerItems.h"
#include "sim/model/Frame.h"
#include "tables/BuffTables.h"
#include "tables/ItemTables.h"
#include "tables/Tables.h"

namespace {
const lockstepview::EventOptions kItemWhileActive{.Once = false, .OnlyIfActiveAndEnabled = true, .Filter = {}};
const lockstepview::EventOptions kItemAlways{.Once = false, .OnlyIfActiveAndEnabled = false, .Filter = {}};

template <typename E, typename C>
lockstepview::Subscription On(C& self, void (C::*handler)(const E&), const lockstepview::EventOptions& options) {
    // The lambda holds a reference to self, so the owner has to dispose the subscription before it
    // goes, as ItemCrate does in OnDestroy.
    return lockstepview::Events::Subscribe<E>(self, std::function<void(const E&)>([&self, handler](const E& e) { (self.*handler)(e); }), options);
}

// Captures the object's life record and not the object, so the check can still be called after the
// object is gone.
std::function<bool()> AliveCheck(const engine::Object& o) {
    return [life = o.Life()] { return life.Alive(); };
}
}  // namespace

// ---- the events every item view hears ----------------------------------------------------------

// Subscribed once for all item views, bound to one of them (another one when that one goes),
// and walked over the live views in the order they came: a new item view (every drop
// beyond the most items the match had on the ground) joins a list instead of making six
// subscriptions. Each view hears what it heard on its own: the view events only while active and
// enabled, the controller's always (the handlers check). A handler that throws is logged and the
// other views still hear the event.
class Item::Listeners {
public:
    static void Join(Item& item) {
        auto& items = Instance().items_;
        // Appending during a walk is allowed: Walk goes by index up to the count it took at its
        // start, so the newcomer waits for the next event.
        items.push_back(&item);
        Instance().Bind();
    }
    // Takes the view off the list and, if it carried the subscriptions, moves them to another. The
    // view is removed before Bind runs, so it can't be chosen again.
    static void Leave(Item& item) {
        Listeners& l = Instance();
        const auto it = std::find(l.items_.begin(), l.items_.end(), &item);
        if (it == l.items_.end()) return;
        // During a walk the slot is emptied, not erased, to keep the later indices. With A, B, C
        // and B leaving in its own handler at index 1, an erase would shift C to 1 while the walk
        // goes on at 2 and misses it.
        if (l.walking_ > 0) {
            *it = nullptr;  // dropped after the walk
            l.holes_ = true;
        } else {
            l.items_.erase(it);
        }
        if (l.host_ == &item) l.Unbind();
        l.Bind();
    }

private:
    static Listeners& Instance() {
        static Listeners listeners;
        return listeners;
    }

    // Subscribes through the first item view that is not going (nothing when none is left).
    void Bind() {
        Item* host = nullptr;
        for (Item* item : items_)
            if (item != nullptr && !item->GetGameObject().IsPendingDestroy() && !item->GetGameObject().IsBeingDestroyed()) {
                host = item;
                break;
            }
        if (host == nullptr) {
            Unbind();
            return;
        }
        IngameController* controller = IngameController::Instance();
        // Nothing to do while bound, unless a different controller has appeared; a missing one
        // leaves the present binding alone.
        if (host_ != nullptr && (controller == nullptr || controller_.Get() == controller)) return;
        if (host_ == nullptr) {
            host_ = host;
            // The host may be inactive while other views are active, so the subscription itself
            // must not filter; Walk checks each view instead.
            const lockstepview::EventOptions always{.Once = false, .OnlyIfActiveAndEnabled = false, .Filter = {}};
            subscriptions_.push_back(lockstepview::Events::Subscribe<Sim::EventUpdateItemState>(
                *host, std::function<void(const Sim::EventUpdateItemState&)>([](const Sim::EventUpdateItemState&) { Walk(&Item::ReEvaluate); }),
                always));
            subscriptions_.push_back(lockstepview::Events::Subscribe<Sim::EventDangerZoneChangedPhase>(
                *host, std::function<void(const Sim::EventDangerZoneChangedPhase&)>([](const Sim::EventDangerZoneChangedPhase& e) {
                    // Acts on verified frames only: the shrink ends in a deactivated object, which
                    // a rolled-back prediction would not bring back.
                    if (e.FromVerifiedFrame) Walk([&e](Item& item) { item.OnDangerZoneChangedPhase(e); });
                }),
                always));
            subscriptions_.push_back(lockstepview::Events::Subscribe<Sim::EventCharacterDamaged>(
                *host, std::function<void(const Sim::EventCharacterDamaged&)>([](const Sim::EventCharacterDamaged&) { Walk(&Item::ReEvaluate); }),
                always));
            subscriptions_.push_back(lockstepview::Events::Subscribe<Sim::EventPlayerActionEvent>(
                *host, std::function<void(const Sim::EventPlayerActionEvent&)>([](const Sim::EventPlayerActionEvent& e) {
                    if (e.EventType == Sim::PlayerActionType::HumanoidPassiveActivated && e.Source == MatchViewHub::Current().CurrentReference())
                        Walk(&Item::ReEvaluate);
                }),
                always));
        }
        // The view already bound is used, not the first one found, so that controller and view
        // subscriptions share one host and end together when it leaves.
        host = host_;
        if (controller != nullptr && controller_.Get() != controller) {
            // The old controller's tokens have to be given back before the new ones overwrite
            // them.
            UnbindController();
            controller_ = controller;
            itemGain_ = controller->OnItemGain.Subscribe(
                [](lockstep::EntityRef e, Sim::ItemType t, std::int32_t level) {
                    Walk([&](Item& item) { item.OnItemGain(e, t, level); }, false);
                },
                AliveCheck(*host));
            referenceChanged_ = controller->OnCurrentReferenceChanged.Subscribe([](lockstep::EntityRef) { Walk(&Item::ReEvaluate, false); },
                                                                                AliveCheck(*host));
        }
    }
    void Unbind() {
        for (lockstepview::Subscription& s : subscriptions_) s.Dispose();
        subscriptions_.clear();
        host_ = nullptr;
        UnbindController();
    }
    void UnbindController() {
        // The reference is empty if the controller has gone; then there is nothing to unsubscribe
        // from and the old tokens are simply left behind.
        if (IngameController* controller = controller_.Get()) {
            controller->OnItemGain.Unsubscribe(itemGain_);
            controller->OnCurrentReferenceChanged.Unsubscribe(referenceChanged_);
        }
        controller_.Reset();
    }

    // The views that were there when the event came, in the order they came; the view events only
    // reach active and enabled ones.
    template <typename F>
    static void Walk(F&& f, bool onlyActive = true) {
        Listeners& l = Instance();
        const std::size_t n = l.items_.size();
        ++l.walking_;
        for (std::size_t i = 0; i < n; ++i) {
            Item* item = l.items_[i];
            if (item == nullptr || (onlyActive && !item->IsActiveAndEnabled())) continue;
            try {
                std::invoke(f, *item);
            } catch (const std::exception& ex) {
                rk::Log::Error("{}{}", rk::Log::Prefix("Item", "Listeners"), ex.what());
            }
        }
        // Walks can nest when a handler raises another event. Only the outermost one, where the
        // count falls from 1 to 0, closes the gaps; doing it in an inner walk would shift entries
        // under the outer index.
        if (--l.walking_ == 0 && l.holes_) {
            std::erase(l.items_, nullptr);
            l.holes_ = false;
        }
    }

    // Not owned, in joining order; entries may be null until the outermost walk ends.
    std::vector<Item*> items_;
    std::vector<lockstepview::Subscription> subscriptions_;
    Item* host_ = nullptr;  // the view the subscriptions are bound to (it leaves before it goes)
    engine::Ref<IngameController> controller_;
    rk::EventToken itemGain_ = 0, referenceChanged_ = 0;
    int walking_ = 0;
    bool holes_ = false;
};

// ---- Item ---------------------------------------------------------------------------------------

std::string Item::GetPrefabPath(Sim::ItemType type, std::int32_t grade) {
    // Shield with grade 2 gives "Prefabs/Item/Shield2.prefab"; the kinds without a number ignore
    // the grade, and an unlisted type gives an empty path. KeptPrefabPath repeats the three graded
    // stems, so both must change together.
    switch (type) {
        case Sim::ItemType::RobotPower: return rk::net::Format("Prefabs/Item/RobotPower{0}.prefab", grade);
        case Sim::ItemType::Shield: return rk::net::Format("Prefabs/Item/Shield{0}.prefab", grade);
        case Sim::ItemType::PilotSkillPoint: return rk::net::Format("Prefabs/Item/PlayerSkillPoint{0}.prefab", grade);
        case Sim::ItemType::HealKit: return "Prefabs/Item/HealKit.prefab";
        case Sim::ItemType::SpeedUp: return "Prefabs/Item/SpeedUp.prefab";
        case Sim::ItemType::PlayerSearch: return "Prefabs/Item/PlayerSearch.prefab";
        case Sim::ItemType::Grimoire: return "Prefabs/Item/Grimoire.prefab";
        default: return {};
    }
}

void Item::OnCreate() {
    entityView_ = GetGameObject().GetComponent<lockstepview::EntityView>();
    if (lockstepview::EntityView* view = entityView_.Get()) {
        // One view can meet several entities, hence the model is fetched per entity and not here.
        // The handlers hold this, so OnDestroy unsubscribes them.
        instantiated_ = view->OnEntityInstantiated.Subscribe([this](lockstepview::EntityView& v) { OnEntityInstantiated(v); });
        destroyed_ = view->OnEntityDestroyed.Subscribe([this](lockstepview::EntityView&) { OnEntityDestroyed(); });
    }
    Listeners::Join(*this);
}

void Item::OnDestroy() {
    if (lockstepview::EntityView* view = entityView_.Get()) {
        view->OnEntityInstantiated.Unsubscribe(instantiated_);
        view->OnEntityDestroyed.Unsubscribe(destroyed_);
    }
    Listeners::Leave(*this);
    tween::DOKill(GetTransform());
    ReleaseModel();
}

void Item::ReleaseModel() {
    // Returned when the entity goes (before the view object is destroyed or kept for the next
    // item); a model that goes down with the view object itself (the scene ends) is not moved any
    // more. Its materials and particles go with it.
    engine::GameObject* model = model_.Get();
    if (model != nullptr && !model->IsPendingDestroy() && !GetGameObject().IsPendingDestroy()) InstancePool::ReleaseSafety(model);
    model_.Reset();
    materials_.clear();
    particles_.clear();
}

void Item::OnEntityDestroyed() {
    // The shrink has to stop first: its completion would deactivate an object that may by then
    // show the next item.
    tween::DOKill(GetTransform());
    ReleaseModel();
}

const std::string& Item::KeptPrefabPath(Sim::ItemType type, std::int32_t grade) {
    // One buffer for every item view (a new view's own would start empty): the path is used at once.
    static std::string path;
    const auto graded = [grade](std::string_view stem) -> const std::string& {
        path.assign(stem);
        // Room for any grade: the longest 32-bit value, -2147483648, takes 11 characters, so the
        // conversion can't run out of space.
        char digits[12];
        path.append(digits, std::to_chars(digits, digits + sizeof digits, grade).ptr);
        path.append(".prefab");
        return path;
    };
    switch (type) {
        case Sim::ItemType::RobotPower: return graded("Prefabs/Item/RobotPower");
        case Sim::ItemType::Shield: return graded("Prefabs/Item/Shield");
        case Sim::ItemType::PilotSkillPoint: return graded("Prefabs/Item/PlayerSkillPoint");
        default: path = GetPrefabPath(type, grade); return path;
    }
}

const Sim::Frame* Item::ViewFrame() const {
    return entityView_ ? static_cast<const Sim::Frame*>(entityView_->GetFrame()) : nullptr;
}

void Item::OnEntityInstantiated(lockstepview::EntityView& view) {
    const Sim::Frame* frame = static_cast<const Sim::Frame*>(view.GetFrame());
    if (frame == nullptr) return;
    const Sim::Item* item = frame->TryGet<Sim::Item>(view.EntityRef());
    if (item == nullptr) return;
    itemType_ = item->Type;
    itemLevel_ = item->Level;
    // The previous model goes back first, which also empties the material and particle lists that
    // are filled again below.
    ReleaseModel();
    engine::GameObject* model = InstancePool::Fetch(KeptPrefabPath(itemType_, itemLevel_), InstancePool::Category::Ingame, &GetGameObject());
    if (model == nullptr) return;
    model_ = model;
    GetGameObject().ForEachComponentInChildren<engine::Renderer>(
        [this](engine::Renderer& r) {
            // Only materials with a _Color are kept, so the later code can read and write it
            // without asking.
            for (const auto& m : r.Materials())
                if (m && m->HasProperty("_Color")) materials_.push_back(m);
        },
        true);
    GetGameObject().ForEachComponentInChildren<engine::ParticleSystem>([this](engine::ParticleSystem& ps) { particles_.emplace_back(&ps); }, true);
    // A pooled model can come back as its last user left it, dimmed to 0.5 and with its particles
    // off, so the full look is set by hand.
    for (const auto& m : materials_) {
        engine::Color c = m->GetColor("_Color");
        c.a = 1;
        m->SetColor("_Color", c);
    }
    for (const auto& ps : particles_)
        if (ps) ps->GetGameObject().SetActive(true);
    // This also overwrites any scale the prefab gave to the visited children, so a model can't
    // rely on one.
    GetGameObject().ForEachComponentInChildren<engine::Transform>([](engine::Transform& t) { t.SetLocalScale({1, 1, 1}); });
    GetGameObject().ForEachComponentInChildren<engine::Animator>([](engine::Animator& a) { a.SetEnabled(true); });
    // Has to match the look just set: ApplyPickable returns early when the flag is unchanged, so a
    // stale false would leave an item that should be dimmed at its full look.
    isPickable_ = true;
    ReEvaluate();
}

// Without a controller, a frame or a followed player there is nobody to judge for, and the present
// look stays.
void Item::ReEvaluate() {
    if (!IsActiveAndEnabled()) return;  // a kept view waiting for its next item
    const MatchViewHub& hub = MatchViewHub::Current();
    const Sim::Frame* frame = ViewFrame();
    if (!hub.HasController() || frame == nullptr) return;
    const lockstep::EntityRef current = hub.CurrentReference();
    const Sim::Player* player = current.IsValid() ? frame->TryGet<Sim::Player>(current) : nullptr;
    if (player == nullptr) return;
    ApplyPickable(Sim::IsFascinatingItem(const_cast<Sim::Frame&>(*frame), *player, itemType_, itemLevel_));
}

// Switches between two looks: full alpha and scale with particles, or 0.5 for both without them.
// The early return keeps repeated events from rewriting the materials when nothing changed.
void Item::ApplyPickable(bool pickable) {
    if (pickable == isPickable_) return;
    isPickable_ = pickable;
    const float alpha = pickable ? 1.0f : 0.5f;
    for (const auto& m : materials_) {
        engine::Color c = m->GetColor("_Color");
        c.a = alpha;
        m->SetColor("_Color", c);
    }
    for (const auto& ps : particles_)
        if (ps) ps->GetGameObject().SetActive(pickable);
    const float s = pickable ? 1.0f : 0.5f;
    GetTransform().SetLocalScale({s, s, s});
}

void Item::OnItemGain(lockstep::EntityRef entity, Sim::ItemType type, std::int32_t level) {
    (void)level;
    if (!IsActiveAndEnabled() || type != itemType_ || entity != MatchViewHub::Current().CurrentReference()) return;
    if (PickAudioClip) SoundObject::PlaySoundAtPosition(PickAudioClip, GetTransform().Position(), true, MixerType::Sfx3D);
    ReEvaluate();
}

void Item::OnDangerZoneChangedPhase(const Sim::EventDangerZoneChangedPhase& e) {
    if (!e.DangerZone.IsLastPhase()) return;
    const engine::Ref<engine::GameObject> self(&GetGameObject());
    // The completion holds a reference and not this, so it does nothing if the object has gone by
    // then. InBack first swells a little past the starting scale before it shrinks to 0.
    tween::DOScale(GetTransform(), 0.0f, kShrinkSeconds).SetEase(tween::Ease::InBack).OnComplete([self] {
        if (engine::GameObject* o = self.Get()) o->SetActive(false);
    });
}

// ---- ItemCrate ----------------------------------------------------------------------------------

std::string ItemCrate::GetPrefabPath(std::int32_t objectType) {
    if (const auto& crates = Tables::ItemCrate())
        for (const ItemCrateTableRow& row : crates->Rows())
            if (row.ObjectType == objectType) return "Prefabs/Item/" + row.Model + ".prefab";
    return {};
}

void ItemCrate::OnCreate() {
    entityView_ = GetGameObject().GetComponent<lockstepview::EntityView>();
    character_ = GetGameObject().GetComponent<Character>();
    if (lockstepview::EntityView* view = entityView_.Get()) {
        instantiated_ = view->OnEntityInstantiated.Subscribe([this](lockstepview::EntityView& v) {
            const Sim::Frame* frame = static_cast<const Sim::Frame*>(v.GetFrame());
            if (frame == nullptr) return;
            if (const auto* look = frame->TryGet<Sim::ItemCrateAppearance>(v.EntityRef())) SetAppearance(look->type, look->objectType);
            // A reused view may still be marked opened from its last crate, which would make it
            // ignore the next destroyed event.
            isOpened_ = false;
        });
        destroyed_ = view->OnEntityDestroyed.Subscribe([this](lockstepview::EntityView&) { Release(); });
    }
    subscriptions_.push_back(On(*this, &ItemCrate::OnItemCrateRestored, kItemWhileActive));
    subscriptions_.push_back(On(*this, &ItemCrate::OnItemCrateDestroyed, kItemAlways));
}

void ItemCrate::OnDestroy() {
    if (lockstepview::EntityView* view = entityView_.Get()) {
        view->OnEntityInstantiated.Unsubscribe(instantiated_);
        view->OnEntityDestroyed.Unsubscribe(destroyed_);
    }
    for (lockstepview::Subscription& s : subscriptions_) s.Dispose();
    subscriptions_.clear();
}

void ItemCrate::Release() {
    engine::GameObject* model = prefabGameObj_.Get();
    InstancePool::ReleaseSafety(model);
    prefabGameObj_.Reset();
    // The animator was looked up in the model, so its reference goes too; SetAppearance finds the
    // next one.
    animator_.Reset();
}

// Only a FieldDrop crate gets its model from the table; other types go straight to the steps after
// it with whatever model reference is kept.
void ItemCrate::SetAppearance(Sim::ItemCrateType type, std::int32_t objectType) {
    if (type == Sim::ItemCrateType::FieldDrop) {
        bool known = false;
        if (const auto& crates = Tables::ItemCrate())
            for (const ItemCrateTableRow& row : crates->Rows())
                if (row.ObjectType == objectType) {
                    known = true;
                    break;
                }
        // An unlisted object type leaves everything as it was, the particle list included.
        if (!known) return;
        const std::string path = GetPrefabPath(objectType);
        Character* character = character_.Get();
        if (!path.empty()) {
            Release();
            engine::GameObject* parent = character && character->PrefabRoot ? character->PrefabRoot.Get() : &GetGameObject();
            if (engine::GameObject* model = InstancePool::Fetch(path, InstancePool::Category::Ingame, parent)) {
                prefabGameObj_ = model;
                GameObjectExtensions::SetLayerRecursivelyConditional(
                    *model, GetGameObject().Layer(), [](engine::GameObject& o) { return o.GetComponent<engine::ParticleSystem>() == nullptr; });
            }
        }
    }
    if (engine::GameObject* model = prefabGameObj_.Get()) animator_ = model->GetComponentInChildren<engine::Animator>(true);
    if (Character* character = character_.Get())
        if (IOverHeadUI* overhead = character->GetOverHeadUI()) overhead->SetSmoothFollowing(false);
    // Gathered after the new model is attached, so that its particles are among those the opened
    // crate stops.
    fxs_.clear();
    for (engine::ParticleSystem* ps : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>()) fxs_.emplace_back(ps);
}

void ItemCrate::OnItemCrateDestroyed(const Sim::EventOnItemCrateDestroyed& e) {
    // The event isn't addressed to one crate, so it is matched by entity; the opened flag drops a
    // repeat, which would play the effect and sound twice.
    if (!entityView_ || e.entity != entityView_->EntityRef() || isOpened_) return;
    isOpened_ = true;
    const engine::Vector3 at = GetTransform().Position();
    if (const auto& effects = Tables::Effect())
        if (const EffectTableRow* row = effects->GetByName("Common_ExplosionItem_Begin"))
            WorldEffect::Play("Prefabs/Effects/" + row->PrefabName, row, at);
    if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>("Audios/Game/sfx_destroy_1.ogg"))
        SoundObject::PlaySoundAtPosition(clip, at, true, MixerType::Sfx3D);
    if (engine::Animator* a = animator_.Get()) a->SetTrigger("Destroy");
    // Only emission is switched off and the objects stay active, so OnItemCrateRestored can undo
    // it over the same list.
    for (const auto& ps : fxs_)
        if (ps) ps->emissionEnabled = false;
}

void ItemCrate::OnItemCrateRestored(const Sim::EventOnItemCrateRestored& e) {
    // Only an opened crate can be restored; clearing the flag lets the next destroyed event count
    // again.
    if (!entityView_ || e.entity != entityView_->EntityRef() || !isOpened_) return;
    isOpened_ = false;
    if (engine::Animator* a = animator_.Get()) a->SetTrigger("Restore");
    for (const auto& ps : fxs_)
        if (ps) ps->emissionEnabled = true;
}
