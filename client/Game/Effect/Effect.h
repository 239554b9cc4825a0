#pragma once
// The component on the root of every effect object of a match, and the base of the behaviours
// that effect templates may add. An effect is initialised from a simulation effect record (or a
// made-up one for client-only effects, id -1) and its effect-table row; it then runs its own
// timers: after clearLateTime it fades (emission off) for the row's DestroyTime, then goes back to
// its pool or is destroyed. Each late update it re-applies its fixed heading, so it keeps its
// direction while its parent turns. Visibility follows the row's VisibleGroup against the
// followed entity (GetVisibleDependency, asked by Utilities::SetVisible).
#include <cstdint>
#include <optional>
#include <vector>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstepview/EntityView.h"
#include "sim/model/CombatRecords.h"
#include "tables/BuffTables.h"

class SoundRegister;
class Effect;

// Template behaviours: at most one on an effect's root; OnInit runs once right after the effect
// is initialised.
class EffectCallbackBehavior : public engine::Component {
public:
    virtual void OnInit(Effect& effect) { (void)effect; }
};

class Effect : public engine::Component, public IVisibleDependency, public InstancePool::IPoolReturnHook {
public:
    // The values of a row's VisibleGroup.
    enum class VisibleType : std::int32_t { All = 0, Own = 1, OwnWithAlly = 2, OwnWithEnemy = 3 };

    Effect() = default;
    // A copy (a template instantiated) starts uninitialised.
    Effect(const Effect& other) : engine::Component(other) {}

    lockstep::EntityRef SourceEntity;
    lockstep::EntityRef TargetEntity;
    std::optional<std::int32_t> EffectId;  // -1 for client-only effects; empty until initialised
    std::int32_t EffectType = 0;
    bool IsDestroying = false;
    bool IsBuffEffect = false;
    bool KeepOnParentDestroyed = false;

    const EffectTableRow* EffectTableData() const { return effectTable_; }
    bool IsInitialized() const { return isInitialized_; }
    float FixedAngle() const { return fixedAngle_; }
    std::optional<float> ClearLateTime() const { return clearLateTime_; }
    std::optional<float> DestroyLateTime() const { return destroyLateTime_; }
    lockstepview::EntityView* ParentEntityView() const { return parentEntityView_.Get(); }

    // Takes the record's keys and flags, the row and heading; a lifetime above 0 starts the
    // fade after that many seconds, otherwise the effect has no limit. Restarts trails and
    // particles and places the object locally by the row.
    Effect& Initialize(const Sim::Effect& record, const EffectTableRow* tableData, float scale, float angle, float lifeTime);
    // Starts the fade-out (once).
    void ClearEffect();
    // Clears every active trail under the effect.
    void ClearTrail();
    // Back to the pool when a pool instance, back to the scene when recyclable and the scene takes
    // it, else destroyed at once.
    void EffectDestroy();
    // An effect the scene reuses: ending it hands it to EffectScene::RecycleEffect.
    void SetRecyclable(bool recyclable) { recyclable_ = recyclable; }
    bool IsRecyclable() const { return recyclable_; }
    // Counts the times the effect was taken back for reuse (recycled or returned to its pool):
    // whoever keeps the effect with the count it had can tell that it ended since.
    std::uint32_t Uses() const { return uses_; }
    // Forgets the use that ended: timers, record keys, the parent view, the lists of sounds, and
    // shows its renderers again, as a fresh copy starts (the scene calls it when it takes the
    // effect back).
    void ResetForReuse();
    // The world heading (0, -fixedAngle, 0) and, when it follows its parent with extra offsets,
    // the parent's position plus the row's offsets.
    void UpdateRotation();
    // The row's visibility rule against the followed entity, on the predicted frame; also sets
    // the effect's sounds audible or silent.
    bool GetVisibleDependency() const override;
    // A pooled effect counts a use when it goes back to its pool.
    void OnReturnedToPool() override { ++uses_; }

    // The template behaviour on the root, if any.
    EffectCallbackBehavior* CallbackBehavior() const;

protected:
    void OnUpdate() override;
    void OnLateUpdate() override { UpdateRotation(); }

private:
    const EffectTableRow* effectTable_ = nullptr;
    float fixedAngle_ = 0;
    std::optional<float> clearLateTime_;
    std::optional<float> destroyLateTime_;
    std::vector<engine::Ref<SoundRegister>> soundRegisters_;
    std::vector<engine::Ref<engine::AudioSource>> audioSources_;
    bool isInitialized_ = false;
    bool recyclable_ = false;
    std::uint32_t uses_ = 0;
    engine::Ref<lockstepview::EntityView> parentEntityView_;
};

// Client-only record: id -1, the type, nothing else set.
Sim::Effect MakeUnmanagedRecord(std::int32_t effectType, lockstep::EntityRef entity);
