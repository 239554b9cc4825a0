/*
 * Keeps engine objects in step with simulation entities by comparing two frames with a map of
 * records keyed by entity index and version. An update marks the records that still match, retires
 * the unmarked ones, creates what is missing, then moves the views. The order matters: retiring
 * comes before creating, so a changed prototype can reuse its key and an object freed in this
 * update can be taken again at once. Several tables hold plain pointers into map nodes, which
 * relies on std::map keeping its elements in place. Listeners run in the middle of this work, so
 * one flag turns away nested updates, and object references are read again after each
 * notification.
 */
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/lockstepview/EntityViewUpdater.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"

namespace lockstepview {

using lockstep::AssetRef;
using lockstep::EntityRef;
using lockstep::Frame;

namespace {

// Turns the short way round by bringing the difference into -180 to 180. From 350 to 10 the raw
// difference is -340, which becomes 20, so t = 0.5 gives 360, the same heading as 0. The result is
// not wrapped back into one turn.
float LerpDegrees(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return a + d * t;
}

// Raises a notification; a listener that throws is logged and the others have run before it.
template <typename F>
void Notify(EntityView& view, const char* what, F&& raise) {
    const EntityRef entity = view.EntityRef();  // the view may be gone afterwards
    try {
        raise();
    } catch (const std::exception& e) {
        rk::Log::Error("{}a listener of {} of entity {} failed: {}", rk::Log::Prefix("EntityViewUpdater", "UpdateViews"), what, entity.ToString(),
                       e.what());
    }
}

}  // namespace

EntityViewUpdater::~EntityViewUpdater() = default;

// Views and waiting objects go first, because the waiting ones are children of the staging object
// destroyed after them.
void EntityViewUpdater::OnDestroy() {
    DestroyAllViews();
    GetEngine().Destroy(staging_.Get());
}

// Made on first use, and again if the earlier staging object is gone, since the reference then
// reads null.
engine::GameObject& EntityViewUpdater::Staging() {
    if (engine::GameObject* s = staging_.Get()) return *s;
    // Views are made under this inactive object at the top of the updater's scene (at the origin,
    // so local and world poses agree), bound and placed there, then moved to the top of the scene:
    // their hooks see a bound view at its place.
    engine::GameObject& s = GetEngine().CreateObject("EntityViewStaging", GetGameObject().GetScene());
    s.SetActive(false);
    staging_ = &s;
    return s;
}

// Resolves a prototype to its template and remembers failures too: an entry whose Object is null
// means the error was already logged, so later calls return null quietly. The returned pointer
// stays good while the entry is in the map.
const EntityViewUpdater::Template* EntityViewUpdater::TemplateOf(const Frame& frame, EntityRef entity, AssetRef prototype) {
    if (auto it = templates_.find(prototype.Id); it != templates_.end()) return it->second.Object ? &it->second : nullptr;
    // Inserted before the checks, so that each early return below leaves an empty entry behind as
    // the remembered failure. The missing asset database is the exception.
    Template& t = templates_[prototype.Id];
    const lockstep::AssetDatabase* assets = frame.Context().Assets();
    if (!assets) {
        // A missing database may be there later, so this must not be remembered as a failure of
        // the prototype. The reference t is dead from here on.
        templates_.erase(prototype.Id);
        if (!warnedNoAssets_)
            rk::Log::Error("{}the frames have no asset database: entities get no views", rk::Log::Prefix("EntityViewUpdater", "UpdateViews"));
        warnedNoAssets_ = true;
        return nullptr;
    }
    const auto* asset = assets->Get<lockstep::EntityPrototypeAsset>(prototype);
    if (!asset) {
        rk::Log::Error("{}entity {} names prototype {} that is not in the asset database: it gets no view", rk::Log::Prefix("EntityViewUpdater", "UpdateViews"),
                       entity.ToString(), prototype.Id);
        return nullptr;
    }
    if (asset->View.empty()) return nullptr;  // an entity without a view
    engine::GameObject* object = GetEngine().GetResources().LoadPrefab(asset->View);
    if (!object) {
        rk::Log::Error("{}view template '{}' of prototype '{}' was not found: its entities get no view", rk::Log::Prefix("EntityViewUpdater", "UpdateViews"),
                       asset->View, asset->Path);
        return nullptr;
    }
    const EntityView* view = object->GetComponent<EntityView>();
    if (!view) {
        rk::Log::Error("{}view template '{}' of prototype '{}' has no EntityView on its root: its entities get no view",
                       rk::Log::Prefix("EntityViewUpdater", "UpdateViews"), asset->View, asset->Path);
        return nullptr;
    }
    t.Object = object;
    t.Bind = view->BindBehaviour;
    // Keyed by view path, not by prototype: two prototypes naming the same path get the same list
    // and can take each other's retired objects. The transparent comparison lets the search run
    // without building a string.
    auto idle = idle_.find(std::string_view(asset->View));
    if (idle == idle_.end()) idle = idle_.emplace(asset->View, IdleList{}).first;
    t.Idle = &idle->second;
    return &t;
}

// Compares one frame with the records for templates of the given bind. An entity whose view still
// fits gets its record marked Seen; one without such a view is queued in wanted_. Nothing is
// created or destroyed here, so no listener runs during the walk.
void EntityViewUpdater::Collect(EntityViewBindBehaviour bind) {
    const Frame* frame = GetFrame(bind);
    if (!frame) return;
    const std::int32_t linkType = frame->Context().Components().IndexOf<lockstep::EntityPrototypeLink>();
    if (linkType < 0) {
        if (!warnedNoLink_)
            rk::Log::Warning("{}the frames do not register EntityPrototypeLink: entities get no views", rk::Log::Prefix("EntityViewUpdater", "UpdateViews"));
        warnedNoLink_ = true;
        return;
    }
    const lockstep::ComponentStore& store = frame->Store(linkType);
    const auto& present = store.Present();
    for (std::size_t w = 0; w < present.size(); ++w) {
        // Visits the set bits from lowest to highest, clearing the lowest each round. With w = 1
        // and bits = 1010 in binary, the first index is 64 + 1 = 65, then bits is 1000 and the
        // next is 67.
        for (std::uint64_t bits = present[w]; bits != 0; bits &= bits - 1) {
            const auto index = static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
            const EntityRef e = frame->EntityAt(index);
            // An entity about to be destroyed counts as gone already: its record stays unmarked
            // and is retired in this update.
            if (!e.IsValid() || frame->IsDestroyPending(e)) continue;
            const AssetRef prototype = reinterpret_cast<const lockstep::EntityPrototypeLink*>(store.Get(index))->Prototype;
            const auto slot = static_cast<std::size_t>(e.Index);
            if (slot >= claimedPass_.size()) {
                claimedPass_.resize(slot + 1, 0);
                claimedVersion_.resize(slot + 1, 0);
                slotTemplates_.resize(slot + 1);
                slotRecords_.resize(slot + 1, {nullptr, nullptr});
            }
            SlotTemplate& known = slotTemplates_[slot];
            // Known is needed beside the id because a fresh slot holds prototype 0, which alone
            // would look like a remembered answer.
            if (!known.Known || known.Prototype != prototype.Id) {
                TemplateOf(*frame, e, prototype);  // looks the prototype up (and logs) the first time
                const auto found = templates_.find(prototype.Id);
                known.Prototype = prototype.Id;
                known.Known = found != templates_.end();  // no entry: no asset database yet, asked again
                known.Entry = known.Known ? &found->second : nullptr;
            }
            // Object is tested on each pass, not just at lookup, because the template object can
            // disappear while its entry stays.
            const Template* t = known.Entry != nullptr && known.Entry->Object ? known.Entry : nullptr;
            // Entities of the other bind are left to the other Collect call, which reads the frame
            // that decides their life.
            if (!t || t->Bind != bind) continue;
            // The verified frame's entity of this ref came first.
            if (claimedPass_[slot] == pass_ && claimedVersion_[slot] == e.Version) continue;
            claimedPass_[slot] = pass_;
            claimedVersion_[slot] = e.Version;
            // The slot's view of this bind is the map's entry of this ref when its version agrees.
            Record* record = slotRecords_[slot][BindSlot(bind)];
            // All of these must hold to keep the view. The slot may now hold a newer entity
            // version, the same ref may carry another prototype after a re-simulation, or the
            // object may be gone. On a mismatch the old record stays unmarked, so it is retired
            // before the replacement is created.
            if (record != nullptr && record->Version == e.Version && record->Prototype == prototype && record->Object)
                record->Seen = true;
            else
                wanted_.push_back({e, prototype, t});
        }
    }
}

void EntityViewUpdater::UpdateViews(float tickFraction) {
    if (updating_) {
        rk::Log::Warning("{}called from a view notification; ignored", rk::Log::Prefix("EntityViewUpdater", "UpdateViews"));
        return;
    }
    updating_ = true;
    // Clears the flag on each way out, including an exception; otherwise all later updates would
    // be ignored.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updating_};

    // This also clears the marks of the previous update. Forgotten records raise no
    // OnEntityDestroyed, since they do not pass through Retire.
    for (auto it = views_.begin(); it != views_.end();) {
        // A view object destroyed by someone else is forgotten (its entity gets a new one).
        if (!it->second.Object || !it->second.View) {
            it = Forget(it);
            continue;
        }
        it->second.Seen = false;
        ++it;
    }
    wanted_.clear();
    // Zero is what new slots are filled with, so it must not be a live pass number: a fresh slot
    // would look claimed.
    if (++pass_ == 0) {  // wrapped: forget every claim
        std::fill(claimedPass_.begin(), claimedPass_.end(), 0u);
        pass_ = 1;
    }
    // Verified runs first so that its claim wins when both frames hold the same ref with
    // prototypes of different binds. The map has room for one record per ref.
    Collect(EntityViewBindBehaviour::Verified);
    Collect(EntityViewBindBehaviour::NonVerified);

    for (auto it = views_.begin(); it != views_.end();) {
        if (it->second.Seen) {
            ++it;
            continue;
        }
        // Moved out before Forget, which wipes the node. The record has therefore left the map
        // when OnEntityDestroyed runs, and TryGetView no longer finds this entity.
        Record record = std::move(it->second);
        it = Forget(it);
        Retire(record, true);
    }
    // The two Collect calls each append in index order, so the joined list needs sorting to create
    // in entity order across both binds.
    std::sort(wanted_.begin(), wanted_.end(), [](const Wanted& a, const Wanted& b) {
        return a.Entity.Index != b.Entity.Index ? a.Entity.Index < b.Entity.Index : a.Entity.Version < b.Entity.Version;
    });
    for (const Wanted& w : wanted_) Create(w);

    // NaN would pass through clamp unchanged and spoil the positions, so non-finite values show
    // the latest tick instead.
    const float fraction = std::clamp(std::isfinite(tickFraction) ? tickFraction : 1.0f, 0.0f, 1.0f);
    // The order follows BindSlot: index 0 is NonVerified, index 1 is Verified.
    const FollowFrame from[2] = {FollowFrameOf(EntityViewBindBehaviour::NonVerified), FollowFrameOf(EntityViewBindBehaviour::Verified)};
    for (auto& [key, record] : views_) Follow(record, fraction, from[BindSlot(record.Bind)]);
}

// Drops a record from the map and keeps its emptied node for a later Create, which saves an
// allocation. Returns the next iterator so that callers can go on with their loop.
EntityViewUpdater::Views::iterator EntityViewUpdater::Forget(Views::iterator it) {
    const auto slot = static_cast<std::size_t>(it->first.first);
    if (slot < slotRecords_.size()) {
        Record*& held = slotRecords_[slot][BindSlot(it->second.Bind)];
        // Cleared only if the slot still points at this record; it may already belong to another
        // one.
        if (held == &it->second) held = nullptr;
    }
    // Taken before extract, because afterwards the old iterator no longer leads through the map.
    const auto next = std::next(it);
    auto node = views_.extract(it);
    // Resetting here lets go of the object references and the old pose, so the spare node carries
    // nothing over.
    node.mapped() = Record{};
    freeNodes_.push_back(std::move(node));
    return next;
}

// Takes the most recently retired object first. Entries that died, are being destroyed or lost
// their EntityView are dropped from the list on the way.
engine::GameObject* EntityViewUpdater::TakeIdle(IdleList* list, const engine::GameObject& original) {
    if (list == nullptr) return nullptr;
    IdleList& idle = *list;
    while (!idle.empty()) {
        engine::GameObject* object = idle.back().Get();
        idle.pop_back();
        if (object == nullptr || object->IsPendingDestroy() || object->IsBeingDestroyed() || object->GetComponent<EntityView>() == nullptr) continue;
        engine::Transform& to = object->GetTransform();
        const engine::Transform& from = original.GetTransform();
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        // The object still sits under the inactive staging object, so its own flag takes effect
        // only once Create moves it out.
        object->SetActive(original.ActiveSelf());
        return object;
    }
    return nullptr;
}

std::size_t EntityViewUpdater::IdleCount() const {
    std::size_t n = 0;
    for (const auto& [view, idle] : idle_)
        for (const auto& ref : idle)
            if (ref) ++n;
    return n;
}

// Binds, records and places the view while it is still under the staging object, and only then
// releases it into the scene. Moving the release earlier would let hooks see an unbound view.
void EntityViewUpdater::Create(const Wanted& wanted) {
    engine::GameObject* original = wanted.From->Object.Get();
    if (!original) return;
    engine::GameObject* reused = TakeIdle(wanted.From->Idle, *original);
    engine::GameObject& copy = reused != nullptr ? *reused : GetEngine().Instantiate(*original, &Staging(), false);
    EntityView* view = copy.GetComponent<EntityView>();
    if (!view) {  // the template lost its EntityView after it was checked
        GetEngine().DestroyImmediate(&copy);
        return;
    }
    view->entity_ = wanted.Entity;
    view->prototype_ = wanted.Prototype;
    view->updater_ = this;
    const Key key{wanted.Entity.Index, wanted.Entity.Version};
    Views::iterator at;
    if (freeNodes_.empty()) {
        at = views_.try_emplace(key).first;
    } else {
        auto node = std::move(freeNodes_.back());
        freeNodes_.pop_back();
        // A key can be changed only while the node is outside the map.
        node.key() = key;
        auto inserted = views_.insert(std::move(node));
        at = inserted.position;
        // If the key was already present, insert hands the node back and the position names the
        // existing entry, which is then overwritten below.
        if (!inserted.inserted) freeNodes_.push_back(std::move(inserted.node));
    }
    Record& record = at->second;
    const auto slot = static_cast<std::size_t>(wanted.Entity.Index);
    if (slotRecords_.size() <= slot) slotRecords_.resize(slot + 1, {nullptr, nullptr});
    // An entry that was already present may be listed under the other bind, so both places are
    // cleared before the new one is set.
    for (Record*& held : slotRecords_[slot])
        if (held == &record) held = nullptr;
    record = Record{};
    record.Object = &copy;
    record.View = view;
    record.Prototype = wanted.Prototype;
    record.Bind = wanted.From->Bind;
    record.Idle = wanted.From->Idle;
    record.Version = wanted.Entity.Version;
    record.Seen = true;
    slotRecords_[slot][BindSlot(record.Bind)] = &record;
    // The record has no pose yet, so this sets Previous and Current to the same pose; the Follow
    // at the end of the update then leaves the view in place whatever the fraction.
    Follow(record, 1.0f, FollowFrameOf(record.Bind));
    copy.SetParent(nullptr, false);  // to the top of the scene: the hooks of the view run now
    if (!record.View) return;        // a hook destroyed it; the next update forgets it
    view->bound_ = true;
    Notify(*view, "OnEntityInstantiated", [view] { view->OnEntityInstantiated(*view); });
}

// Expects a record already taken out of the map. With keep false the object is destroyed even if
// its template reuses objects.
void EntityViewUpdater::Retire(Record& record, bool keep) {
    if (EntityView* view = record.View.Get()) {
        Notify(*view, "OnEntityDestroyed", [view] { view->OnEntityDestroyed(*view); });
        // The reference is read again because a listener may have destroyed the view.
        if (EntityView* still = record.View.Get()) still->bound_ = false;
    }
    engine::GameObject* object = record.Object.Get();
    EntityView* view = record.View.Get();
    if (keep && record.Idle != nullptr && object != nullptr && view != nullptr && view->ReuseObject && !object->IsPendingDestroy() &&
        !object->IsBeingDestroyed()) {
        object->SetParent(&Staging(), false);  // inactive from here: the view's OnDisable hooks run
        // The OnDisable hooks may have destroyed the object or its view, so both are checked again
        // before the object joins the waiting list. If the check fails, control falls through to
        // the destroy below.
        if (EntityView* still = record.View.Get(); still != nullptr && record.Object && !object->IsPendingDestroy()) {
            still->entity_ = {};
            still->prototype_ = {};
            record.Idle->emplace_back(object);
            return;
        }
    }
    GetEngine().Destroy(record.Object.Get());
}

EntityViewUpdater::FollowFrame EntityViewUpdater::FollowFrameOf(EntityViewBindBehaviour bind) const {
    FollowFrame f;
    f.Frame = GetFrame(bind);
    if (f.Frame) f.TransformType = f.Frame->Context().Components().IndexOf<lockstep::Transform2D>();
    return f;
}

// Shifts the pose history by tick and places the object between Previous and Current. When the
// frame, the component or the entity is absent it returns early and the object stays where it was
// last put.
void EntityViewUpdater::Follow(Record& record, float fraction, const FollowFrame& from) {
    EntityView* view = record.View.Get();
    engine::GameObject* object = record.Object.Get();
    if (!view || !object || !view->FollowTransform) return;
    const Frame* frame = from.Frame;
    if (!frame || from.TransformType < 0 || !frame->Exists(view->entity_)) return;
    const lockstep::ComponentStore& store = frame->Store(from.TransformType);
    if (!store.Has(view->entity_.Index)) return;
    const auto* t = reinterpret_cast<const lockstep::Transform2D*>(store.Get(view->entity_.Index));
    // Simulation Y becomes Z on the ground plane. The factor is 180/π with the sign turned, so a
    // rotation of π/2 becomes a yaw of about -90 degrees.
    const Pose now{lockstepview::ToDisplayFloat(t->Position.X), lockstepview::ToDisplayFloat(t->Position.Y), -57.29578f * lockstepview::ToDisplayFloat(t->Rotation)};
    const std::int32_t tick = frame->Number();
    if (!record.HasPose || tick < record.Tick) {
        record.Previous = record.Current = now;  // first pose, or the frames went back: no glide
    } else if (tick > record.Tick) {
        // Previous is the last pose seen, not that of the tick just before: going from tick 10 to
        // 13 in one update glides from the pose of 10 to that of 13.
        record.Previous = record.Current;
        record.Current = now;
    } else {
        record.Current = now;  // the same tick again (re-simulated, or between ticks)
    }
    record.HasPose = true;
    record.Tick = tick;
    const Pose& a = record.Previous;
    const Pose& b = record.Current;
    engine::Transform& transform = object->GetTransform();
    // The simulation gives no height, so the object keeps its own.
    const float y = transform.Position().y;
    // With X going from 2 to 3 and a fraction of 0.25, the object stands at 2.25.
    transform.SetPosition({a.X + (b.X - a.X) * fraction, y, a.Z + (b.Z - a.Z) * fraction});
    const float yaw = LerpDegrees(a.Yaw, b.Yaw, fraction);
    // Comparing bits instead of floats means a NaN yaw matches itself; 0 and -0 count as
    // different, which costs one more conversion.
    if (!record.HasTurn || std::bit_cast<std::uint32_t>(yaw) != record.TurnYawBits) {
        record.Turn = engine::Quaternion::Euler(0.0f, yaw, 0.0f);
        record.TurnYawBits = std::bit_cast<std::uint32_t>(yaw);
        record.HasTurn = true;
    }
    // Set even when the turn is reused, so a rotation given to the object elsewhere is replaced.
    transform.SetRotation(record.Turn);
}

// The version must match too, so a ref to an earlier entity of the same index finds nothing. Null
// also comes back when the record remains but its view object is gone.
EntityView* EntityViewUpdater::TryGetView(EntityRef entity) const {
    auto it = views_.find(Key{entity.Index, entity.Version});
    return it == views_.end() ? nullptr : it->second.View.Get();
}

void EntityViewUpdater::DestroyAllViews() {
    if (updating_) {
        rk::Log::Warning("{}called from a view notification; ignored", rk::Log::Prefix("EntityViewUpdater", "DestroyAllViews"));
        return;
    }
    updating_ = true;
    // Moved to a local map so that listeners called from Retire find no views through the updater,
    // while the loop runs over records that nothing else can reach.
    std::map<Key, Record> views = std::move(views_);
    views_.clear();
    slotRecords_.clear();
    for (auto& [key, record] : views) Retire(record, false);
    for (auto& [view, idle] : idle_) {
        for (auto& ref : idle) GetEngine().Destroy(ref.Get());
        idle.clear();
    }
    updating_ = false;
}

}  // namespace lockstepview
