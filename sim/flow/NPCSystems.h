#pragma once
// The NPC systems: camps, spawning and behaviour (Sim::NPCSystem, created with the rule-set row
// and the NPCBatch rows of its NPCBatchID), patrol routes (Sim::Flow::NPCPatrolSystem, completing
// the data model's Sim::NPCPatrolSystem, which keeps a route's waypoint list with the component;
// list name "Sim.NPCPatrolSystem") and movement (Sim::NPCMovementSystem).
//
// The rules of the Sim::NPC component are free functions of NPCRules (NPCRules.cpp); the NPC
// system's start-up, stocks, camps and spawn sequence are in NPCSpawn.cpp, its decision step in
// NPCDecision.cpp, patrol and movement in NPCMovement.cpp.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/NavMesh.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"
#include "sim/model/Components.h"
#include "sim/model/ReactingSystems.h"
#include "sim/model/Signals.h"
#include "tables/MatchTables.h"
#include "tables/NpcTables.h"

namespace Sim {

class Frame;
class ItemSystem;

namespace NPCRules {

// Roaming destinations are at least this far from where they are drawn.
inline constexpr lockstep::FP MinRoamDistance = lockstep::FP(8);
// FindRandomDestination gives up after this many draws closer than MinRoamDistance and then
// behaves as when the mesh offers no point.
inline constexpr std::int32_t MaxDestinationDraws = 16;

// False when PatrolRange <= 8.0. Otherwise random points of the match navmesh within
// PatrolRange of position (the NPC path-finder's regions, the match stream) are drawn until one
// lies 8.0 or more away; it replaces position. True also when the mesh offers no point (or the
// draws run out): position then stays.
bool FindRandomDestination(Frame& f, const NPC& npc, lockstep::FPVector2& position);
// The nearest living player character the NPC sees that holds no Sneak buff (a later entity
// wins a tie); true with it when within SearchRange.
bool FindClosestEnemy(Frame& f, const NPC& npc, const Character& character, const lockstep::Transform2D& transform,
                      lockstep::EntityRef& target);
// False without the NPC's character or while GlobalCoolTime > 0; otherwise the first of the
// three slots that has its SkillTable row and is totally usable (index 1, 2 or 3).
bool TryGetPreparedSkill(Frame& f, NPC& npc, std::int32_t& index, CharacterSkill*& slot);
// FollowEntity is a living Normal character with a transform.
bool HasValidTarget(Frame& f, const NPC& npc, Character*& character, lockstep::Transform2D*& transform);
// The NPC's global cool time after starting a skill: 3.0 s for 90101 and 90102, else 2.0 s.
lockstep::FP GlobalCoolTimeAfter(std::int32_t skillId);

}  // namespace NPCRules

class RuntimeConfig;

// The match-start check of the NPC data (part of CheckMatchStart): for a rule set whose
// NPCBatch has rows, every batch row's NPC row, the entity prototype of its type and the grade-1
// Skill rows of its skills. (An NPC missing any of these is skipped in the match, with an error
// line; a missing skill row leaves that slot unused.)
void CheckNPCData(const RuntimeConfig& config, const lockstep::AssetDatabase& assets, std::vector<std::string>& errors);

class NPCSystem : public lockstep::SystemBase, public ISignalOnCharacterDestroy {
public:
    static constexpr lockstep::FP CreateTime = lockstep::FP(20);
    static constexpr lockstep::FP CreateEffectTime = lockstep::FP(3);
    // Where stocked NPCs wait, far outside every map.
    static constexpr lockstep::FPVector2 StockPosition = lockstep::FPVector2(lockstep::FP(10000), lockstep::FP(10000));
    // A Creating NPC roams once its ActionTime reaches this.
    static constexpr lockstep::FP CreatingTime = lockstep::FP(1);
    // A visible target beyond ChaseRange is given up after this long in Following (0.75 s).
    static constexpr lockstep::FP GiveUpTime = lockstep::FP::FromRaw(49152);
    // How far past the last seen point a lost target is searched.
    static constexpr lockstep::FP SearchPastDistance = lockstep::FP(2);
    // Battle royale holds back attacks on targets at or below this fraction of their health
    // (0.49995) when the difficulty row says NotAttackHP.
    static constexpr lockstep::FP NotAttackHPRate = lockstep::FP::FromRaw(32765);

    // Keeps a copy of the row and of the NPCBatch rows whose ID is its NPCBatchID (file order;
    // none when the table is not loaded or has no such rows).
    explicit NPCSystem(const RuleSetTableRow& ruleSet);
    const RuleSetTableRow& RuleSet() const { return ruleSet_; }
    const std::vector<NPCBatchTableRow>& BatchRows() const { return batch_; }

    // Start-up: prototypes, the stock manager, the stocks, the camps and the placed NPCs.
    void OnInit(lockstep::Frame& f) override;
    // SpawnEventProcess, then the decision step of every living NPC.
    void Update(lockstep::Frame& f) override;
    // A destroyed camp NPC's camp leaves the active list and is destroyed.
    void OnCharacterDestroy(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;

    // A new NPC of the NPCTable row id from the prototype of its type: cullable, with character,
    // health, sight, NPC and patrol route, in Roaming, revived, at position and rotation. Null,
    // with an error line, when the row or the prototype is missing or the frame is full.
    NPC* CreateBaseNPC(Frame& f, std::int32_t id, std::int32_t level, std::int32_t weaponType, std::int32_t weaponGrade,
                       lockstep::FPVector2 position, lockstep::FP rotation, std::int32_t itemDropEventId);
    // Team 0, move speed, buff and affected-entity lists, health from the row at the NPC's level,
    // back at CenterPosition with a solid collider. Nothing without Sim::NPC or its row.
    static void Revive(Frame& f, lockstep::EntityRef entity);
    // The last parked NPC of id, taken out of its container, unprotected and revived.
    bool TryGetNPCStock(Frame& f, std::int32_t id, lockstep::EntityRef& entity);
    void CreateNPCStockManager(Frame& f);
    static lockstep::EntityRef CreateEntityStockContainer(Frame& f);
    void CreateNPCStocks(Frame& f);
    void CreateNPCCamps(Frame& f);
    // GetRandomPositions of the configuration's Seed over the spawn asset's NPCPositions.
    static std::vector<lockstep::FPVector2> GetNPCSpawnPositions(Frame& f, std::int32_t maxLength);
    // The same into out (cleared first), keeping its storage.
    static void GetNPCSpawnPositions(Frame& f, std::int32_t maxLength, std::vector<lockstep::FPVector2>& out);
    void SpawnNpcsOnPlaceholders(Frame& f);
    void SpawnEventProcess(Frame& f);
    // The decision step of one NPC (its entity has the NPC, character, transform and path-finder).
    void UpdateNPC(Frame& f, lockstep::EntityRef entity);

    // "Resources/DB/NPCs/NPC<type>|EntityPrototype".
    static std::string PrototypePath(std::int32_t npcType);

private:
    const lockstep::EntityPrototypeAsset* GetPrototype(Frame& f, std::int32_t npcType);
    ItemSystem* FindItemSystem(Frame& f) const;

    RuleSetTableRow ruleSet_;
    std::vector<NPCBatchTableRow> batch_;
    // Asset lookups by NPC type, the same on every machine; never part of the frame.
    std::map<std::int32_t, const lockstep::EntityPrototypeAsset*> entityPrototypesByNPCType_;
};

namespace Flow {

class NPCPatrolSystem : public Sim::NPCPatrolSystem {
public:
    // Aggressive search, then the waypoint step of each roaming NPC.
    void Update(lockstep::Frame& f) override;
    // [initial, m, initial]: m a random navmesh point 8.0 or more away within PatrolRange, cut
    // to PatrolRange along the path-finder's path (which is pointed at it).
    static std::array<lockstep::FPVector2, 3> CreateAreaRoamingPlan(Frame& f, NPC& npc, lockstep::NavMeshPathfinder& pathfinder,
                                                                   lockstep::FPVector2 initial);
};

}  // namespace Flow

class NPCMovementSystem : public lockstep::SystemBase {
public:
    // A following NPC stops walking within this squared distance of its target.
    static constexpr lockstep::FP FollowStopSqrDistance = lockstep::FP(5);
    // No turning within this squared distance of the goal.
    static constexpr lockstep::FP RotationStopSqrDistance = lockstep::FP(1);
    static constexpr lockstep::FP TurnRate = lockstep::FP(20);

    NPCMovementSystem() : SystemBase("Sim.NPCMovementSystem") {}
    void Update(lockstep::Frame& f) override;
};

}  // namespace Sim
