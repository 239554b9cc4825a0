/*
 * Keeps the effects on screen in step with the effect records of the predicted simulation frame.
 * Reconcile marks every record still in force by its ID and type, creates what is new and removes
 * what was not marked. Creation picks the table row, life time and scale, then either places the
 * effect in the world or attaches it to an entity's view. Attached copies return through
 * RecycleEffect to idle lists kept per prefab, while world-placed ones come from InstancePool.
 * Because objects are reused, each map entry also stores the object's use count, and an entry
 * counts as live only while the two agree.
 */
#include "client/Game/EffectController.h"

#include <algorithm>

#include "client/Game/Character.h"
#include "client/Game/MatchViewHub.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Model/Ingame/IngameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "platform/base/Log.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/Frame.h"
#include "tables/SkinnedKey.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {


// The simulation plane maps to the ground: (3, 5) becomes (3, 0, 5).
engine::Vector3 World(lockstep::FPVector2 p) { return {lockstepview::ToDisplayFloat(p.X), 0, lockstepview::ToDisplayFloat(p.Y)}; }

// An exact comparison. The creation code treats a zero position as no position given.
bool IsZero(lockstep::FPVector2 p) { return p.X == lockstep::FP::Zero && p.Y == lockstep::FP::Zero; }

// Call it after Initialize, so the callback sees an effect that is already filled in. Effects
// without a behaviour are skipped.
void RunOnInit(Effect& effect) {
    if (EffectCallbackBehavior* behaviour = effect.CallbackBehavior()) behaviour->OnInit(effect);
}

}  // namespace

// ---- names ----------------------------------------------------------------------------------------

std::map<std::string, Enums::Effect, std::less<>>& EffectController::NameMap() {
    // One map for the whole program, built on first use and kept when a controller goes away. The
    // transparent comparison allows lookups without building a std::string.
    static std::map<std::string, Enums::Effect, std::less<>> names;
    return names;
}

const std::map<std::string, Enums::Effect, std::less<>>& EffectController::CachedEffectNameToEnum() { return NameMap(); }

void EffectController::OnCreate() {
    SceneBehaviour<EffectController>::OnCreate();
    EffectScene::Install(this);
    // A pass removes at most the keys the pool can hold, so the lists of removed keys and of
    // their nodes never grow past that.
    destroyPending_.reserve(Sim::EffectPool::Capacity);
    freeNodes_.nodes.reserve(Sim::EffectPool::Capacity);
    // Room for the lookups and idle lists of a match's first kinds of effects (more grow them
    // once each): the attached copies themselves are made when first needed.
    constexpr std::size_t kKeptRows = 64, kKeptPrefabs = 16, kKeptPrefabName = 64, kKeptIdle = 4;
    rows_.reserve(kKeptRows);
    // These slots are blank reserves; idlePrefabs_ says how many are really in use. The list is
    // only ever made longer here, never cut.
    if (idleByPrefab_.size() < kKeptPrefabs) idleByPrefab_.resize(kKeptPrefabs);
    for (IdleCopies& idle : idleByPrefab_) {
        idle.prefab.reserve(kKeptPrefabName);
        idle.objects.reserve(kKeptIdle);
    }
}

// Searches only the used slots, since a blank reserve would match an empty prefab name. The
// pointer leads into idleByPrefab_ and may dangle once that list grows.
EffectController::IdleCopies* EffectController::FindIdle(std::string_view prefabName) {
    for (std::size_t i = 0; i < idlePrefabs_; ++i)
        if (idleByPrefab_[i].prefab == prefabName) return &idleByPrefab_[i];
    return nullptr;
}

void EffectController::OnDestroy() {
    // Uninstalls only itself: if another scene has been installed in the meantime, that one stays.
    if (EffectScene::Current() == this) EffectScene::Install(nullptr);
    SceneBehaviour<EffectController>::OnDestroy();
}

void EffectController::OnEnable() {
    const auto& table = Tables::Effect();
    if (!table) return;
    auto& names = NameMap();
    // Rows whose name has no matching enum value are left out. Enabling again just writes the same
    // names over, as the map is never cleared.
    for (const EffectTableRow& row : table->Rows())
        if (const auto value = rk::EnumFromName<Enums::Effect>(row.Name)) names[row.Name] = *value;
}

// The one message for a failed creation, whether the table row, the robot size, the parent or the
// prefab is missing.
void EffectController::LogMissing(std::int32_t effectType) {
    rk::Log::Error("EffectController NullReferenceException : {0}", effectType);
}

// ---- scene answers -----------------------------------------------------------------------------------

const Sim::Frame* EffectController::PredictedFrame() const { return MatchViewHub::Current().PredictedFrame(); }
bool EffectController::HasIngameController() const { return MatchViewHub::Current().HasController(); }
lockstep::EntityRef EffectController::CurrentReference() const { return MatchViewHub::Current().CurrentReference(); }
void EffectController::Shake(bool horizontal, bool vertical, bool backAndForth, float duration, float strength, std::int32_t vibrato,
                             std::int32_t randomness, bool fadeOut) {
    MatchViewHub::Current().Shake(horizontal, vertical, backAndForth, duration, strength, vibrato, randomness, fadeOut);
}

// ---- keys -----------------------------------------------------------------------------------------------

Effect* EffectController::Live(const Entry& entry) {
    // The object may have been destroyed or handed out again since the entry was stored. An entry
    // stored at use 3 no longer matches an object whose count is 4, so a stale key cannot reach
    // someone else's effect.
    Effect* effect = entry.effect.Get();
    return effect != nullptr && effect->Uses() == entry.uses ? effect : nullptr;
}

// Null means either an unknown key or an effect that is no longer live.
Effect* EffectController::EffectOf(Key key) const {
    const auto it = effectById_.find(key);
    return it == effectById_.end() ? nullptr : Live(it->second);
}

bool EffectController::TryRemoveEffect(std::int32_t effectId, std::int32_t effectType) {
    const auto it = effectById_.find({effectId, effectType});
    if (it == effectById_.end()) return false;
    Effect* effect = Live(it->second);
    if (effect == nullptr) return false;
    // The reference is dropped before EffectDestroy, so a nested request for the same key finds
    // nothing to remove. The key itself stays in the map: as long as the record is in the pool,
    // Reconcile sees it as known and does not create the effect again.
    it->second.effect.Reset();
    effect->EffectDestroy();
    return true;
}

void EffectController::Reconcile() {
    MatchViewHub& hub = MatchViewHub::Current();
    const Sim::Frame* frame = hub.PredictedFrame();
    // Outside a running match nothing is created or removed, and the pass number does not advance,
    // so existing entries keep their marks.
    if (!hub.IsIngamePlaying() || frame == nullptr) return;
    // Each key the pool still holds is marked with this pass; the unmarked ones go at the end.
    const std::uint32_t pass = ++reconcilePass_;
    const Sim::EffectPool& pool = frame->Global()->Effects;
    for (std::int32_t i = 0; i < pool.InUse(); ++i) {
        const Sim::Effect& record = pool.At(i);
        // A timed-out record is skipped without a mark, so its effect goes at the end of this
        // pass. Buff effects are exempt and last as long as their record.
        if (!record.IsBuffEffect && Sim::IsTimeOut(*frame, record)) continue;
        const Key key{record.ID, record.Type};
        Effect* effect = nullptr;
        // The mark is set even if the effect is no longer live. That keeps an effect which ended
        // early from being created again while its record remains.
        if (const auto it = effectById_.find(key); it != effectById_.end()) {
            it->second.seenPass = pass;
            effect = Live(it->second);
        } else {
            // A buff effect takes no position, rotation or time from the record and always follows
            // its target; other effects use the record's own values.
            if (record.IsBuffEffect)
                effect = CreateEffectOrNull(*frame, record, record.TargetEntity, {}, lockstep::FP::Zero, lockstep::FP::Zero, record.SourceEntity, true);
            else
                effect = CreateEffectOrNull(*frame, record, record.TargetEntity, record.Position, record.Rotation, record.Time, record.SourceEntity,
                                            false);
            if (effect == nullptr) continue;  // tried again next frame
            const Entry entry{effect, effect->Uses(), pass};
            // Map nodes from removed entries are used again, so steady play does not allocate a
            // node for each new effect.
            if (freeNodes_.nodes.empty()) {
                effectById_[key] = entry;
            } else {
                auto node = std::move(freeNodes_.nodes.back());
                freeNodes_.nodes.pop_back();
                // The key of a map node can be changed only while the node is outside the map. The
                // lookup above found no such key, so the insert cannot clash.
                node.key() = key;
                node.mapped() = entry;
                effectById_.insert(std::move(node));
            }
        }
        if (effect != nullptr && effect->ParentEntityView() != nullptr && record.SourceEntity != effect->SourceEntity &&
            record.TargetEntity != effect->TargetEntity) {
            // Stored first, so the next pass finds the same entities and does not move the effect
            // again.
            effect->SourceEntity = record.SourceEntity;
            effect->TargetEntity = record.TargetEntity;
            lockstepview::EntityViewUpdater* updater = hub.Updater();
            lockstepview::EntityView* view = updater ? updater->TryGetView(record.TargetEntity) : nullptr;
            // If the new target has no view, the effect is left without a parent.
            effect->GetTransform().SetParent(view ? &view->GetTransform() : nullptr, true);
            bool ok = true;
            // Unlike creation, an unknown robot size does not stop the update: ok is not read and
            // the scale stays 1.
            const EffectTableRow* row = effect->EffectTableData();
            const float scale = row ? ScaleFor(*frame, record.SourceEntity, *row, ok) : 1.0f;
            effect->Initialize(record, row, scale, lockstepview::ToDisplayFloat(record.Rotation), lockstepview::ToDisplayFloat(record.Time));
        }
    }
    destroyPending_.clear();
    // Keys are collected first, because extracting an entry inside this loop would invalidate its
    // iterator. In pass 7, an entry last marked in pass 6 ends up here.
    for (const auto& [key, entry] : effectById_)
        if (entry.seenPass != pass) destroyPending_.push_back(key);
    for (const Key& key : destroyPending_) {
        // The result does not matter: for an effect that has already ended this returns false, and
        // the key still has to go. Once it is gone, the same ID and type can be created afresh.
        TryRemoveEffect(key);
        if (auto node = effectById_.extract(key)) {
            // A spare node must not hold on to the old object reference.
            node.mapped() = Entry{};
            freeNodes_.nodes.push_back(std::move(node));
        }
    }
}

const EffectTableRow* EffectController::RowFor(const std::shared_ptr<const EffectTable>& table, bool skinned, std::int32_t pilotSkin,
                                               std::int32_t robotSkin, Enums::Effect type) {
    // Cached rows point into the table, so they are valid for that table only. Holding the shared
    // pointer keeps it alive, and a newly loaded table empties the cache.
    if (rowTable_ != table) {
        rows_.clear();
        rowTable_ = table;
    }
    // The skinned flag is part of the key, so a player with skins 0 and 0 is not confused with a
    // source that has no skins.
    const RowKey key = std::make_tuple(skinned, pilotSkin, robotSkin, static_cast<std::int32_t>(type));
    // rows_ is sorted by key. The position found here is also where a new key belongs, so
    // inserting at it keeps the order.
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), key, [](const auto& e, const RowKey& k) { return e.first < k; });
    if (it != rows_.end() && it->first == key) return it->second;
    const EffectTableRow* row = skinned ? EffectTableExtension::GetEffectWithSkin(*table, pilotSkin, robotSkin, type)
                                        : table->GetByName(rk::tables::EnumKey(type).view());
    // A missing row is cached as null too, which spares the search next time but also means it
    // stays missing until the table is replaced.
    rows_.insert(it, {key, row});
    return row;
}

// ---- attached copies -----------------------------------------------------------------------------------

const std::string& EffectController::PrefabPath(std::string_view prefabName) {
    // Builds the path in a shared buffer to avoid allocating: "Hit" becomes "Prefabs/Effects/Hit".
    // The next call overwrites the result, so it must be used at once.
    path_.assign("Prefabs/Effects/");
    path_.append(prefabName);
    return path_;
}

engine::GameObject* EffectController::TakeAttachedCopy(std::string_view prefabName) {
    // Takes the most recently stored copy first and throws away entries whose object has been
    // destroyed, until one is usable or the list is empty.
    if (IdleCopies* copies = FindIdle(prefabName)) {
        auto& idle = copies->objects;
        while (!idle.empty()) {
            engine::GameObject* object = idle.back().Get();
            idle.pop_back();
            if (object == nullptr || object->IsBeingDestroyed()) continue;
            // The copy has to leave the inactive idle root first; under it, activating the copy
            // would not make it active in the scene.
            object->SetParent(nullptr, false);
            object->SetActive(true);
            return object;
        }
    }
    return InstancePool::FetchUnmanaged(PrefabPath(prefabName));
}

// Returns true once the copy is stored. On false the object is untouched and still the caller's to
// dispose of: the row is needed for the prefab name, and neither the controller nor the object may
// be on its way out.
bool EffectController::RecycleEffect(Effect& effect) {
    const EffectTableRow* row = effect.EffectTableData();
    engine::GameObject& object = effect.GetGameObject();
    if (row == nullptr || !IsAlive() || GetGameObject().IsBeingDestroyed() || object.IsBeingDestroyed()) return false;
    engine::GameObject* root = idleRoot_.Get();
    if (root == nullptr) {
        // Made on first use and placed under the controller, so the idle copies belong to its
        // object tree. Being inactive, it keeps them all switched off.
        root = &GetEngine().CreateObject("IdleAttachedEffects");
        root->SetActive(false);
        root->SetParent(&GetGameObject(), false);
        idleRoot_ = root;
    }
    InstancePool::Release(&object);  // pooled pieces under it go back to their own pools
    object.SetActive(false);
    object.SetParent(root, false);
    effect.ResetForReuse();
    // The row was read before ResetForReuse, so this lookup does not depend on what the reset
    // leaves in the effect.
    IdleCopies* copies = FindIdle(row->PrefabName.view());
    if (copies == nullptr) {
        // Uses up the prepared slots before adding one: with 16 prepared, the seventeenth prefab
        // name makes the list grow.
        if (idlePrefabs_ == idleByPrefab_.size()) idleByPrefab_.emplace_back();
        copies = &idleByPrefab_[idlePrefabs_++];
        copies->prefab.assign(row->PrefabName.view());
        copies->objects.clear();
    }
    copies->objects.emplace_back(&object);
    return true;
}

std::size_t EffectController::IdleAttachedCount() const {
    std::size_t n = 0;
    // Counts only objects that still exist; destroyed ones stay in the lists until
    // TakeAttachedCopy reaches them.
    for (std::size_t i = 0; i < idlePrefabs_; ++i)
        for (const auto& ref : idleByPrefab_[i].objects)
            if (ref) ++n;
    return n;
}

// ---- creation -------------------------------------------------------------------------------------------

const EffectTableRow* EffectController::GetSkinnedEffectTableData(Enums::Effect effectType, std::optional<std::int32_t> skinId) {
    const auto& table = Tables::Effect();
    if (!table) return nullptr;
    const SkinTableRow* skin = nullptr;
    // A skin counts only if the skin table knows it. Without a skin, or with an unknown one, the
    // row is looked up by the plain effect name.
    if (skinId && Tables::Skin() && Tables::Skin()->TryGetById(*skinId, skin) && skin != nullptr)
        return EffectTableExtension::GetEffectWithSkin(*table, *skinId, effectType);
    return table->GetByName(EffectTableExtension::EffectName(effectType));
}

// Decides whether there is a view to attach to. A buff effect needs its target's view, while
// others may fall back to the source. Both outputs are cleared first, and on true at least one is
// set.
bool EffectController::TryGetEffectParentView(lockstep::EntityRef source, lockstep::EntityRef target, bool isBuffEffect,
                                              engine::GameObject*& targetParent, engine::GameObject*& sourceParent) const {
    targetParent = sourceParent = nullptr;
    lockstepview::EntityViewUpdater* updater = MatchViewHub::Current().Updater();
    if (updater == nullptr) return false;
    if (lockstepview::EntityView* v = updater->TryGetView(target)) targetParent = &v->GetGameObject();
    if (lockstepview::EntityView* v = updater->TryGetView(source)) sourceParent = &v->GetGameObject();
    if (targetParent != nullptr) return true;
    if (isBuffEffect) return false;
    return sourceParent != nullptr;
}

// The scale is 1 for sources that are not players and for rows that do not ask for scaling. ok
// turns false only when robot scaling is wanted and no robot row carries the type's name.
float EffectController::ScaleFor(const Sim::Frame& frame, lockstep::EntityRef source, const EffectTableRow& row, bool& ok) const {
    ok = true;
    const Sim::Player* player = frame.TryGet<Sim::Player>(source);
    if (player == nullptr || !row.ScaleWithRobotSize) return 1.0f;
    const auto& robots = Tables::Robot();
    const std::string robotName(rk::EnumName(player->RobotType));
    if (robots)
        for (const RobotTableRow& r : robots->Rows())
            if (r.PrefabName == robotName) return r.ModelSize;
    ok = false;
    return 1.0f;
}

// Finds where a following effect hangs and never returns null. Parent type 1 looks for the pilot
// model and 2 for the robot model; failing that it takes the character's prefab root, then the
// view itself. A named bone that is not found leaves the effect on the chosen model.
engine::GameObject* EffectController::FindBone(engine::GameObject& viewObject, Character* character, const EffectTableRow& row) {
    engine::GameObject* model = nullptr;
    if (row.ParentType == 1) {
        if (auto* pilot = viewObject.GetComponentInChildren<IngamePilotModel>(true)) model = &pilot->GetGameObject();
    } else if (row.ParentType == 2) {
        if (auto* robot = viewObject.GetComponentInChildren<IngameRobotModel>(true)) model = &robot->GetGameObject();
    }
    if (model == nullptr && character != nullptr) model = character->PrefabRoot.Get();
    if (model == nullptr) model = &viewObject;
    if (row.FollowBone.empty()) return model;
    engine::GameObject* bone = GameObjectExtensions::FindByNameRecursively(*model, row.FollowBone);
    return bone != nullptr ? bone : model;
}

Effect* EffectController::CreateEffectOrNull(const Sim::Frame& frame, const Sim::Effect& record, lockstep::EntityRef target,
                                             lockstep::FPVector2 position, lockstep::FP rotation, lockstep::FP time, lockstep::EntityRef source,
                                             bool followParent) {
    const auto& table = Tables::Effect();
    const auto type = static_cast<Enums::Effect>(record.Type);
    const EffectTableRow* row = nullptr;
    if (table) {
        const Sim::Player* player = frame.TryGet<Sim::Player>(source);
        const std::optional<Sim::PlayerRecord> config = player ? Sim::GetPlayerConfig(frame, *player) : std::nullopt;
        // The player's skins select the row; a source without a player or player record uses the
        // unskinned one.
        row = config ? RowFor(table, true, config->PilotSkin, config->RobotSkin, type) : RowFor(table, false, 0, 0, type);
    }
    if (row == nullptr) {
        LogMissing(record.Type);
        return nullptr;
    }
    // Buff effects get 0. Otherwise the record's time wins, so 2.5 stays 2.5, and a time of 0
    // falls back to the row's.
    const float lifeTime = record.IsBuffEffect ? 0.0f : (time != lockstep::FP::Zero ? lockstepview::ToDisplayFloat(time) : row->Time);
    bool ok = true;
    const float scale = ScaleFor(frame, source, *row, ok);
    // Row and scale are settled before any object is fetched, so these failures leave nothing to
    // clean up.
    if (!ok) {
        LogMissing(record.Type);
        return nullptr;
    }
    const float angle = lockstepview::ToDisplayFloat(rotation);
    engine::GameObject* targetView = nullptr;
    engine::GameObject* sourceView = nullptr;
    if (IsForcedWorldPosition(*row) || !TryGetEffectParentView(source, target, record.IsBuffEffect, targetView, sourceView)) {
        // With neither a view nor a position there is nowhere to put the effect. This is not
        // logged, because Reconcile asks again next frame and the view may exist by then.
        if (IsZero(position)) return nullptr;
        engine::GameObject* object = InstancePool::Fetch(PrefabPath(row->PrefabName.view()), InstancePool::Category::Ingame);
        if (object == nullptr) {
            LogMissing(record.Type);
            return nullptr;
        }
        Effect& effect = object->GetOrAddComponent<Effect>();
        effect.Initialize(record, row, scale, angle, lifeTime);
        RunOnInit(effect);
        engine::Vector3 world = World(position);
        if (row->UseAddtionalOffsetX || row->UseAddtionalOffsetY || row->UseAddtionalOffsetZ)
            world = world + engine::Vector3{row->OffsetX, row->OffsetY, row->OffsetZ};
        object->GetTransform().SetPosition(world);
        return &effect;
    }

    engine::GameObject* object = TakeAttachedCopy(row->PrefabName.view());
    if (object == nullptr) {
        LogMissing(record.Type);
        return nullptr;
    }
    // Never null here: the view lookup has just succeeded, which takes at least one of the two.
    engine::GameObject* viewObject = targetView != nullptr ? targetView : sourceView;
    Character* character = viewObject->GetComponent<Character>();
    // A following effect on a character hangs on a bone or model. Otherwise an effect without a
    // position becomes a child of the view, and one with a position stays free in the world.
    if ((row->FollowParent || followParent) && character != nullptr) {
        object->SetParent(FindBone(*viewObject, character, *row), false);
    } else if (IsZero(position)) {
        object->SetParent(viewObject, false);
    }
    Effect& effect = object->GetOrAddComponent<Effect>();
    // Set only on this path, for copies that came from TakeAttachedCopy.
    effect.SetRecyclable(true);
    effect.Initialize(record, row, scale, angle, lifeTime);
    RunOnInit(effect);
    // Comes after parenting, so a given world position overrides the place under the parent.
    if (!IsZero(position)) object->GetTransform().SetPosition(World(position));
    // Visibility is set in both cases, since a reused copy may still be hidden from its last use.
    if (character != nullptr && row->FollowParentVisible)
        Utilities::SetVisible(object, character->IsVisible());
    else
        Utilities::SetVisible(object, true);
    return &effect;
}

// Makes an effect that has no record in the simulation. It is not entered in effectById_, so
// Reconcile neither updates nor removes it.
Effect* EffectController::CreateUnmanagedEffect(engine::Transform* parent, Enums::Effect effectType, float effectScale,
                                                std::optional<std::int32_t> skinId, bool allowBoneDetection, float angle) {
    const EffectTableRow* row = GetSkinnedEffectTableData(effectType, skinId);
    if (row == nullptr || parent == nullptr) {
        LogMissing(static_cast<std::int32_t>(effectType));
        return nullptr;
    }
    engine::GameObject* object = InstancePool::Fetch(PrefabPath(row->PrefabName.view()), InstancePool::Category::Ingame, &parent->GetGameObject());
    if (object == nullptr) {
        LogMissing(static_cast<std::int32_t>(effectType));
        return nullptr;
    }
    Effect& effect = object->GetOrAddComponent<Effect>();
    Character* character = parent->GetGameObject().GetComponentInParent<Character>(true);
    if (allowBoneDetection && row->FollowParent && character != nullptr)
        object->SetParent(FindBone(parent->GetGameObject(), character, *row), false);
    // Stays an empty reference when there is no character above the parent or the character has no
    // entity view.
    lockstep::EntityRef entity;
    if (character != nullptr && character->GetEntityView() != nullptr) entity = character->GetEntityView()->EntityRef();
    effect.Initialize(MakeUnmanagedRecord(static_cast<std::int32_t>(effectType), entity), row, effectScale, angle, 0);
    // The effect takes over the character's visibility whatever the row says; without a character
    // it is left as fetched.
    if (character != nullptr) Utilities::SetVisible(object, character->IsVisible());
    RunOnInit(effect);
    return &effect;
}
