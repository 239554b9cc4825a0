#pragma once
// The entity view updater: keeps one engine object per simulation entity that has a view.
//
// An entity has a view when it carries the kit's EntityPrototypeLink and its prototype names a
// view template ("view" in the prototype asset): the resource path of a prefab whose root holds
// an EntityView. The template's BindBehaviour chooses the frame that decides the view's life and
// that the view reads: a verified view exists while its entity exists in the verified frame, any
// other view while its entity exists in the predicted frame. So a predicted entity that a
// re-simulation drops loses its view, and an EntityRef that a re-simulation gives to an entity of
// another prototype gets a new view in place of the old one.
//
// UpdateViews, once per engine frame after the runner's update, in this order:
//   1. views whose entity left their frame (or changed prototype) raise OnEntityDestroyed, in
//      entity order, and their objects are destroyed at the end of the engine frame (those of a
//      template that reuses its objects wait inactive under the updater instead);
//   2. new views are made from their templates (entity order), or take a waiting object of
//      their template (one that any prototype naming that template left), bound and placed
//      before any hook of theirs runs, then raise OnEntityInstantiated;
//   3. views that follow their entity are moved to its Transform2D, interpolated between the
//      last two ticks that the view saw by the fraction of the current tick.
// The frames come from a FrameSource asked at each call; the updater keeps no Frame*.
// A view template that is missing or carries no EntityView is an error logged once per
// prototype; its entities get no view and nothing else changes.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstep/Frame.h"
#include "platform/lockstep/SessionRunner.h"
#include "platform/lockstepview/EntityView.h"

namespace lockstepview {

// Where the updater and its views take the frames from, asked at each call.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual const lockstep::Frame* VerifiedFrame() const = 0;
    virtual const lockstep::Frame* PredictedFrame() const = 0;
};

// The frames of a session runner (null before its start and after its shutdown).
class SessionRunnerFrames final : public FrameSource {
public:
    explicit SessionRunnerFrames(lockstep::SessionRunner& runner) : runner_(&runner) {}
    const lockstep::Frame* VerifiedFrame() const override { return runner_->Verified(); }
    const lockstep::Frame* PredictedFrame() const override { return runner_->Predicted(); }

private:
    lockstep::SessionRunner* runner_;
};

class EntityViewUpdater : public engine::Component {
public:
    EntityViewUpdater() = default;
    EntityViewUpdater(const EntityViewUpdater&) = delete;  // one per match; not part of templates
    ~EntityViewUpdater() override;

    // The frames to show (not owned; it must outlive its use here). Null: no frames, so the next
    // update destroys every view.
    void SetFrameSource(const FrameSource* source) { source_ = source; }
    const FrameSource* GetFrameSource() const { return source_; }
    const lockstep::Frame* VerifiedFrame() const { return source_ ? source_->VerifiedFrame() : nullptr; }
    const lockstep::Frame* PredictedFrame() const { return source_ ? source_->PredictedFrame() : nullptr; }
    const lockstep::Frame* GetFrame(EntityViewBindBehaviour bind) const {
        return bind == EntityViewBindBehaviour::Verified ? VerifiedFrame() : PredictedFrame();
    }

    // Brings the views up to the frames (see above). tickFraction: how much of the current tick
    // has passed, 0 to 1 (clamped); 1 shows the latest tick as it is.
    void UpdateViews(float tickFraction = 1.0f);

    // The view of an entity (exactly this EntityRef), or null.
    EntityView* TryGetView(lockstep::EntityRef entity) const;
    bool TryGetView(lockstep::EntityRef entity, EntityView*& out) const {
        out = TryGetView(entity);
        return out != nullptr;
    }
    std::size_t ViewCount() const { return views_.size(); }
    // The retired view objects waiting to be reused (diagnostics for tests).
    std::size_t IdleCount() const;

    // Every view raises OnEntityDestroyed (entity order) and is destroyed, and so is every
    // waiting one; also done when the updater is destroyed.
    void DestroyAllViews();

protected:
    void OnDestroy() override;

private:
    using Key = std::pair<std::int32_t, std::int32_t>;  // entity index, version
    struct Pose {
        float X = 0, Z = 0, Yaw = 0;
    };
    using IdleList = std::vector<engine::Ref<engine::GameObject>>;
    struct Template {
        engine::Ref<engine::GameObject> Object;  // null: the prototype has no usable view
        EntityViewBindBehaviour Bind = EntityViewBindBehaviour::NonVerified;
        // The retired objects of this template, shared by every prototype naming it.
        IdleList* Idle = nullptr;
    };
    struct Record {
        engine::Ref<engine::GameObject> Object;
        engine::Ref<EntityView> View;
        lockstep::AssetRef Prototype;
        EntityViewBindBehaviour Bind = EntityViewBindBehaviour::NonVerified;
        IdleList* Idle = nullptr;  // where the object waits when its template reuses objects
        std::int32_t Version = 0;  // the entity's (its index is the slot's)
        bool Seen = false;
        bool HasPose = false;
        std::int32_t Tick = 0;
        Pose Previous, Current;
        // The last turn given to the object and the yaw it was made from (bit for bit): a
        // view that did not turn reuses it.
        bool HasTurn = false;
        std::uint32_t TurnYawBits = 0;
        engine::Quaternion Turn;
    };
    // The template an entity slot's prototype was last found to have (the map's entry, whose
    // place never changes), so each update looks a prototype up only when its slot's changes.
    struct SlotTemplate {
        std::int64_t Prototype = 0;
        const Template* Entry = nullptr;
        bool Known = false;
    };
    struct Wanted {
        lockstep::EntityRef Entity;
        lockstep::AssetRef Prototype;
        const Template* From;
    };

    // What Follow reads of a frame, found once per update.
    struct FollowFrame {
        const lockstep::Frame* Frame = nullptr;
        std::int32_t TransformType = -1;
    };
    using Views = std::map<Key, Record>;

    const Template* TemplateOf(const lockstep::Frame& frame, lockstep::EntityRef entity, lockstep::AssetRef prototype);
    void Collect(EntityViewBindBehaviour bind);
    void Create(const Wanted& wanted);
    // A waiting object of the template, reset to the template's root pose and active flag; null
    // when none waits.
    engine::GameObject* TakeIdle(IdleList* idle, const engine::GameObject& original);
    // Raises OnEntityDestroyed; then keeps the object to reuse (keep, and its template reuses
    // objects) or destroys it.
    void Retire(Record& record, bool keep);
    FollowFrame FollowFrameOf(EntityViewBindBehaviour bind) const;
    void Follow(Record& record, float fraction, const FollowFrame& from);
    Views::iterator Forget(Views::iterator it);
    static std::size_t BindSlot(EntityViewBindBehaviour bind) { return bind == EntityViewBindBehaviour::Verified ? 1 : 0; }
    engine::GameObject& Staging();

    const FrameSource* source_ = nullptr;
    Views views_;
    std::map<std::int64_t, Template> templates_;
    // Retired view objects by template path, inactive under the staging object (the lists stay
    // for the updater's life: the templates point at them).
    std::map<std::string, IdleList, std::less<>> idle_;
    // Nodes of forgotten records, reused for new views.
    std::vector<Views::node_type> freeNodes_;
    engine::Ref<engine::GameObject> staging_;
    // Per update (kept to reuse their storage).
    std::vector<Wanted> wanted_;
    // The entity (by index) that this update gave a view already: its version, and the update.
    std::vector<std::int32_t> claimedVersion_;
    std::vector<std::uint32_t> claimedPass_;
    std::vector<SlotTemplate> slotTemplates_;
    // The record of each entity slot's view, by bind (NonVerified, Verified): the map's node, whose
    // place never changes, so an update finds a slot's view without a search of the map.
    std::vector<std::array<Record*, 2>> slotRecords_;
    std::uint32_t pass_ = 0;
    bool updating_ = false;
    bool warnedNoLink_ = false;
    bool warnedNoAssets_ = false;
};

}  // namespace lockstepview
