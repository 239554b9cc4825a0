#pragma once
// Keeps the effect objects of a match in step with the simulation's effect records, frame by
// frame on the predicted frame, and creates client-only ("unmanaged") effects for views. Keys
// are (ID, Type) of a record. A key whose effect ended while its record lives maps to nothing and
// is never created again for that record; a key whose record left the pool (or timed out) is
// removed, destroying its effect at once, without a fade.
//
// Managed effects either stand in the world at the record's position (pooled) or are attached
// to the target's (else the source's) view, under a bone of the unit model when the row follows
// its parent. Attached effects are the controller's own copies, outside the instance pool so that
// tearing a view down never takes a pooled object: one that ends comes back to the controller,
// waits inactive under it and is reused, reset, for the next effect of the same prefab (one that
// goes with its view is simply gone).
// The controller also installs the scene's answers that effect objects ask (EffectScene).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "client/Game/Effect/Effect.h"
#include "client/Game/Effect/EffectScene.h"
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/engine/GameObject.h"
#include "sim/enums/Effect.h"
#include "sim/model/CombatRecords.h"
#include "tables/BuffTables.h"

class Character;

class EffectController : public SceneBehaviour<EffectController>, public EffectScene {
public:
    using Key = std::pair<std::int32_t, std::int32_t>;  // (effect id, effect type)

    // Destroys the key's effect at once and leaves the key mapping to nothing; false when it maps
    // to nothing or is absent.
    bool TryRemoveEffect(std::int32_t effectId, std::int32_t effectType) override;
    bool TryRemoveEffect(Key key) { return TryRemoveEffect(key.first, key.second); }
    // A client-only effect under parent; the caller owns it (ClearEffect, EffectDestroy, or the
    // character view's clean-up).
    Effect* CreateUnmanagedEffect(engine::Transform* parent, Enums::Effect effectType, float effectScale, std::optional<std::int32_t> skinId,
                                  bool allowBoneDetection, float angle);
    // The skin's row ("{name}_Skin{id}") when the skin exists, else the plain row; null for none.
    static const EffectTableRow* GetSkinnedEffectTableData(Enums::Effect effectType, std::optional<std::int32_t> skinId);
    // Only "Npc02_Skill02_Active" always stands in the world.
    static bool IsForcedWorldPosition(const EffectTableRow& data) { return data.Name == "Npc02_Skill02_Active"; }
    // The target's and source's views; true when the target has one, else false for a buff
    // effect, else whether the source has one.
    bool TryGetEffectParentView(lockstep::EntityRef source, lockstep::EntityRef target, bool isBuffEffect, engine::GameObject*& targetParent,
                                engine::GameObject*& sourceParent) const;
    Effect* CreateEffectOrNull(const Sim::Frame& frame, const Sim::Effect& record, lockstep::EntityRef target, lockstep::FPVector2 position,
                               lockstep::FP rotation, lockstep::FP time, lockstep::EntityRef source, bool followParent);
    // The bone an effect of the row follows under a view: FollowBone (any letter case) in the
    // pilot model (ParentType 1), the robot model (2) or the character's model root; the model
    // itself when the name is empty or not found.
    static engine::GameObject* FindBone(engine::GameObject& viewObject, Character* character, const EffectTableRow& row);

    // Effect name to value, filled from the effect table each time a controller becomes active.
    static const std::map<std::string, Enums::Effect, std::less<>>& CachedEffectNameToEnum();

    // Diagnostics for tests: whether a key is present, and its effect (null: maps to nothing).
    bool HasKey(Key key) const { return effectById_.count(key) != 0; }
    Effect* EffectOf(Key key) const;
    std::size_t KeyCount() const { return effectById_.size(); }

    // One reconciliation pass (each frame while the match is playing).
    void Reconcile();

    // ---- EffectScene ----
    const Sim::Frame* PredictedFrame() const override;
    bool HasIngameController() const override;
    lockstep::EntityRef CurrentReference() const override;
    void Shake(bool horizontal, bool vertical, bool backAndForth, float duration, float strength, std::int32_t vibrato,
               std::int32_t randomness, bool fadeOut) override;
    // Takes back an attached effect that ended, to reuse it; false while the controller is going.
    bool RecycleEffect(Effect& effect) override;
    // Diagnostics for tests: the ended copies waiting for reuse.
    std::size_t IdleAttachedCount() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override { Reconcile(); }
    void OnDestroy() override;

private:
    static std::map<std::string, Enums::Effect, std::less<>>& NameMap();
    static void LogMissing(std::int32_t effectType);
    float ScaleFor(const Sim::Frame& frame, lockstep::EntityRef source, const EffectTableRow& row, bool& ok) const;

    struct Entry {
        engine::Ref<Effect> effect;
        std::uint32_t uses = 0;      // the effect's use count when it was made for the key
        std::uint32_t seenPass = 0;  // the last reconciliation pass that found the key in the pool
    };
    // The entry's effect while it is still the one made for the key (not ended and reused since).
    static Effect* Live(const Entry& entry);
    // A copy of the prefab for an attached effect: an ended one when one waits, else a new one.
    engine::GameObject* TakeAttachedCopy(std::string_view prefabName);
    // The row of a managed effect: the skinned row of the source's pilot and robot skins when
    // skinned, else the plain row (null for none), found once per table and key.
    const EffectTableRow* RowFor(const std::shared_ptr<const EffectTable>& table, bool skinned, std::int32_t pilotSkin, std::int32_t robotSkin,
                                 Enums::Effect type);
    // "Prefabs/Effects/" + the prefab's name, in a buffer kept between calls.
    const std::string& PrefabPath(std::string_view prefabName);
    std::map<Key, Entry> effectById_;
    // Nodes of removed keys, reused for new ones; a copy of the controller starts without any.
    struct FreeNodes {
        std::vector<std::map<Key, Entry>::node_type> nodes;
        FreeNodes() = default;
        FreeNodes(const FreeNodes&) {}
        FreeNodes& operator=(const FreeNodes&) { return *this; }
    };
    FreeNodes freeNodes_;
    std::vector<Key> destroyPending_;  // reused by each pass
    std::uint32_t reconcilePass_ = 0;
    engine::Ref<engine::GameObject> idleRoot_;  // inactive; the ended attached copies wait under it
    // The ended attached copies by prefab: the first idlePrefabs_ entries are in use; every entry
    // keeps its name's and its list's room (taken at creation for the first few prefabs), so a
    // prefab's first ended copy makes no node.
    struct IdleCopies {
        std::string prefab;
        std::vector<engine::Ref<engine::GameObject>> objects;
    };
    std::vector<IdleCopies> idleByPrefab_;
    std::size_t idlePrefabs_ = 0;
    IdleCopies* FindIdle(std::string_view prefabName);
    std::string path_;
    std::shared_ptr<const EffectTable> rowTable_;  // the table the rows below point into
    // The rows found, sorted by key; its room is taken at creation.
    using RowKey = std::tuple<bool, std::int32_t, std::int32_t, std::int32_t>;
    std::vector<std::pair<RowKey, const EffectTableRow*>> rows_;
};
