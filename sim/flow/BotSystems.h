#pragma once
// The bots' systems: bot players writing their own input (Sim::AIPlayerSystem, after the player
// system, so a decision of one tick is applied on the next) and the bots' threat bookkeeping
// (Sim::AggroSystem, after the bot system: the target it picks is chased on the next tick).
//
// Threat (AggroRules, Aggro.cpp): a bot keeps three slots of (enemy, points) of its own and six
// slots rebuilt from its whole team. Points come from hits (80 % of the damage, 1 to 255) and
// from enemies in view on the bot's scheduled ticks (10 a character, 2 a player that is not
// Normal, 1 an object); once a second they fade to a half (enemy near and seen) or a sixteenth.
#include <cstddef>
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstep/System.h"
#include "sim/flow/ModeSystems.h"
#include "sim/model/Components.h"
#include "sim/model/Signals.h"

struct SkillTableRow;
struct AiDifficultyTableRow;

namespace Sim {

class Frame;

namespace AggroRules {
inline constexpr std::int32_t MaxPoint = 255;
inline constexpr std::int32_t SeenCharacterPoint = 10;
inline constexpr std::int32_t SeenDownedPlayerPoint = 2;
inline constexpr std::int32_t SeenObjectPoint = 1;
// Extents of the view box of AddAggroNear.
inline constexpr lockstep::FP ViewExtentX = lockstep::FP::FromInt64(18), ViewExtentY = lockstep::FP::FromInt64(13);
// The fading range: LongestSkillDistance clamped to these.
inline constexpr lockstep::FP RelaxRangeMin = lockstep::FP::FromInt64(10), RelaxRangeMax = lockstep::FP::FromInt64(18);

// Adds point to the attacker's slot of the own three: the first slot that is empty or already
// holds the attacker takes it (a merge is capped at MaxPoint); with neither, the weakest slot
// (the first of equal ones) is replaced when its points are lower than point.
void AddAggro(Aggro& aggro, lockstep::EntityRef attacker, std::int32_t point);
// The same over the six shared slots.
void AddTeamSharedAggro(Aggro& aggro, lockstep::EntityRef attacker, std::int32_t point);
// The points of a hit: damage * 80 / 100 (integer division), at least 1, at most MaxPoint.
std::int32_t DamagePoint(std::int32_t damage);
// Threat from a hit: AddAggro(attacker, DamagePoint(damage)).
void OnDamaged(Aggro& aggro, lockstep::EntityRef attacker, std::int32_t damage);
// Threat from the enemies in view of the bot (a box of ViewExtent around it, the walls its
// skills cannot see over block).
void AddAggroNear(Frame& f, lockstep::EntityRef bot);
// Fades the own slots: points / 2 for an enemy within the fading range and seen by the sight,
// points / 16 otherwise; slots are not emptied.
void Relax(Frame& f, lockstep::EntityRef bot, const Sight& sight);
// Rebuilds the shared slots from the team (the own points in full, a teammate's halved; dead or
// pointless slots are emptied in their owner's table) and picks Target: most points, first on
// ties, none without points. A train car or an item crate is an Object target.
void UpdateTarget(Frame& f, lockstep::EntityRef bot, const Character& character);
// Empties the first own slot holding the victim.
void OnDestroy(Aggro& aggro, lockstep::EntityRef victim);
// Distance between the two entities' positions; 0 when either has no transform.
lockstep::FP Distance(Frame& f, lockstep::EntityRef a, lockstep::EntityRef b);

// The hook of the fighting rules' damage path (MatchServices::AddAggro).
void AddAggroService(Frame& f, Aggro& aggro, lockstep::EntityRef attacker, std::int32_t point);
}  // namespace AggroRules

// The behaviour state of a bot (Sim::BehaviorAI, BehaviorAI.cpp): where it is going and the
// count-down timers that keep it from changing its mind too often.
namespace Behavior {
inline constexpr lockstep::FP DestinationLock = lockstep::FP::FromRaw(32768);  // 0.5 s
inline constexpr lockstep::FP LeaderRange = lockstep::FP::FromInt64(25);
inline constexpr lockstep::FP LeaderReturnLimit = lockstep::FP::FromInt64(5);
inline constexpr lockstep::FP TeammateRange = lockstep::FP::FromInt64(20);

// A timer above 0 counts down by the tick time, never below 0; one at or below 0 is left alone.
void Cooldown(Frame& f, lockstep::FP& timer);
// TargetPosition is not (0, 0).
bool HasTarget(const BehaviorAI& ai);
// UntransitionableTime is at most 0.
bool IsRepathable(const BehaviorAI& ai);
// TargetPosition = (0, 0).
void Reset(BehaviorAI& ai);
// Sends the bot to a random navigation-mesh point in the ring [minRadius, maxRadius] around
// target (Frame::FindRandomPoint, escaping the danger zone). Refused while the destination is
// locked (UntransitionableTime > 0), without a path-finder, mesh, point, character, transform or
// for a dead bot; roaming also refuses a point in the danger zone outside the last zone, one
// farther from a closing zone's centre than a bot already outside its end radius, and a near
// U-turn (within 30 degrees of the way back along LastTraveledDirection), and on success stores
// the new direction. Success locks the destination for DestinationLock, stores TargetPosition
// and gives the path-finder the point.
bool SetDestination(Frame& f, lockstep::EntityRef bot, lockstep::FPVector2 target, lockstep::FP minRadius, lockstep::FP maxRadius,
                    bool roaming);
// The same without the answer: the hook of the abilities and of the team-leader system.
void SetDestinationHook(Frame& f, lockstep::EntityRef bot, lockstep::FPVector2 target, lockstep::FP minRadius, lockstep::FP maxRadius,
                        bool roaming);
// Runs 15.0 along direction (ring 1.0 around that point, the lock lifted first), then blocks
// chasing for t = 15 / MoveSpeed (3.0 without speed) and dodging for t / 2.
void Flee(Frame& f, lockstep::EntityRef bot, lockstep::FPVector2 direction);
// ReturnToLeaderTimer grows by the tick time while the living team leader is farther than
// LeaderRange and shrinks otherwise, within [0, LeaderReturnLimit]; not for a leader itself.
void CheckDistanceWithLeader(Frame& f, lockstep::EntityRef bot, const Player& player, const lockstep::Transform2D& transform,
                             BehaviorAI& ai);
// The nearest teammate within TeammateRange that a knocked-down bot wants (one in Normal) or
// any other bot wants (one knocked down); the later member on equal distance; none without.
lockstep::EntityRef ScanTeammates(Frame& f, lockstep::EntityRef bot, const Character& character, const Player& player,
                                  const lockstep::Transform2D& transform);
// Whether the bot should fight the opponent (true whenever a side lacks its character, transform
// or health, against objects, without a danger zone or in its last phase, in the tutorial, or
// when the bot stands in the zone and the opponent does not). Up to phase 3 the bot needs a
// shield, 0.69994 of its maximum HP plus shield, no lower shield level, not level 1 without a
// burger, no less HP than the opponent and no lower kill bonus; later it refuses only below
// 0.29997 of its maximum and below half the opponent's HP. Fractions are the raw factors on
// whole numbers (HP * 65536 against MaxHP * raw), so equality is not below.
bool IsWinnable(Frame& f, lockstep::EntityRef bot, lockstep::EntityRef opponent);
// A hit the bot cannot win against (not from the train head, not in the last phase): Flee away
// from the attacker.
void OnDamaged(Frame& f, lockstep::EntityRef attacker, lockstep::EntityRef bot);

inline constexpr lockstep::FP ItemKeepRange = lockstep::FP::FromInt64(20);
inline constexpr lockstep::FP TrainLookOutRange = lockstep::FP::FromInt64(40);
// The train box's half width and half height: the train's own tuning.
inline constexpr lockstep::FP TrainBoxWidth = TrainSystem::BoxWidth;
inline constexpr lockstep::FP TrainBoxHeight = TrainSystem::BoxHeight;
// The longest reroute delay of a bot (ConfigIndex x 3 ticks, at most this many).
inline constexpr std::int32_t MaxRerouteDelayTicks = 90;

// The per-tick upkeep of a bot: the six timers count down (UntransitionableTime, UnscheduledTime,
// ChaseBlockTime, DodgeBlockTime, TrainEvasionTime, InputOverrideCoolTime), the item target is
// checked, the leader distance and a requested reroute are handled; on the bot's scheduled ticks,
// while UnscheduledTime is spent, the item and teammate scans run; last the train look-out (a ray
// of 1.25 x MoveSpeed along the way the bot goes, when the train head is nearer than 40.0).
// Nothing without the bot's Sim::BehaviorAI, Sim::Character, Sim::Player and transform.
void Update(Frame& f, lockstep::EntityRef bot);
// Whether the item is still worth the bot's walk: the bot exists, the item keeps its Sim::Item,
// and the player profits from it or it is a heal kit while the bot is hurt.
bool IsValid(Frame& f, lockstep::EntityRef bot, lockstep::EntityRef item);
// Drops an item target that is not valid, has no transform (or the bot none), lies farther than
// ItemKeepRange or outside the map.
void ValidateItemTarget(Frame& f, lockstep::EntityRef bot);
// Keeps an item target without a transform and one nearer than ItemKeepRange inside the map;
// otherwise the player's best item in view (FindNeareastItem) replaces it when there is one.
void ScanItem(Frame& f, lockstep::EntityRef bot);
// A reroute requested on tick r runs on the first tick >= r + min(ConfigIndex x 3, 90): a
// destination in the end circle of the danger zone (when there is one), then the request is
// cleared.
void CheckForceRerouteToSafeZone(Frame& f, lockstep::EntityRef bot);
// Out of the way of a train car beside the bot: BoxHeight back along the car's heading, with
// the item and teammate targets dropped and the scans, chasing and destination changes held
// for the time the walk takes (chasing 0.5 s longer).
void OnCollisionWithTrainSideExpected(Frame& f, lockstep::EntityRef bot, lockstep::FPVector2 trainPosition, lockstep::FP rotation);
// Out of the way of the train head coming at the bot: sideways (BoxWidth + 1.0) to the side the
// bot stands on, unless it already walks that way; a bot beside the box takes the side escape.
void OnCollisionWithTrainFrontExpected(Frame& f, lockstep::EntityRef bot, lockstep::FPVector2 trainPosition, lockstep::FP rotation);
}  // namespace Behavior

// Bot players: every entity with Sim::Character, Sim::Player, a transform, Sim::Aggro,
// Sim::BehaviorAI and a path-finder writes the input it would press into BotData.Input, which
// the player system reads on the next tick (AIPlayerSystem.cpp).
class AIPlayerSystem : public lockstep::SystemBase,
                       public ISignalOnHitByDangerZone,
                       public ISignalOnDangerZonePhaseChanged,
                       public ISignalOnCharacterDestroy,
                       public ISignalOnNewRoundBegin {
public:
    AIPlayerSystem() : SystemBase("Sim.AIPlayerSystem") {}

    // A destination nearer than this counts as reached (0.75).
    static constexpr lockstep::FP stoppingDistance = lockstep::FP::FromRaw(49152);

    // The AiDifficulty id of a match: the configured difficulty clamped to [1, rowCount]; 0 when
    // the table has no row.
    static std::int32_t ClampDifficulty(std::int32_t difficulty, std::size_t rowCount);
    // The fire state of a skill type: RobotSkill1 1, RobotSkill2 2, PilotSkill1 4, PilotSkill2 5,
    // else None.
    static Sim::FireState FireStateOf(Sim::SkillType type);

    // AIDifficultyRow and AIEvasionProb from the configuration's AIDifficulty; without its row
    // an error line, and the system idles (the match-start check refuses such a match).
    void OnInit(lockstep::Frame& frame) override;
    // Each bot in entity order: upkeep, a requested item rescan, movement, attack, heal kit,
    // skill points, then the input is stored.
    void Update(lockstep::Frame& frame) override;

    void OnHitByDangerZone(Frame& f, lockstep::EntityRef target) override;
    void OnDangerZonePhaseChanged(Frame& f, DangerZone dangerZone) override;
    void OnCharacterDestroy(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;
    void OnNewRoundBegin(Frame& f) override;

    // Steers the input toward target along the path-finder's way (see AIPlayerSystem.cpp); the
    // movement stays zero for a bot that cannot move or is rooted.
    static void MoveTo(Frame& f, lockstep::EntityRef bot, lockstep::FPVector2 target, Sim::Input& input);
    // TargetPosition = (0, 0).
    static void ResetDestination(Frame& f, lockstep::EntityRef bot);
    // Chasing the aggro target: a destination near it (or land), then walking there.
    static void FollowTarget(Frame& f, lockstep::EntityRef bot, lockstep::EntityRef target, Sim::Input& input);
    static void GetFollowTargetPath(Frame& f, lockstep::EntityRef bot, lockstep::EntityRef target);
    // Whether the slot of the skill type should fire at the aggro target now: the aimed slot
    // only while aiming, the slot's row, a clear line unless the skill sees over walls, and the
    // target within 0.89992 of the skill's reach (plus a lead). Gives the slot and its row.
    static bool HasAttackChance(Frame& f, lockstep::EntityRef bot, Sim::SkillType type, CharacterSkill*& slot, const ::SkillTableRow*& row);
    // Writes the fire of the slot at the aggro target into the input (a release tick between two
    // shots, holding until aimed long enough), then draws the next cool time.
    static void Attack(Frame& f, lockstep::EntityRef bot, Sim::SkillType type, const ::SkillTableRow& row, const ::AiDifficultyTableRow& difficulty,
                       Sim::Input& input);

private:
    static void UpdateBot(Frame& f, lockstep::EntityRef bot, const ::AiDifficultyTableRow& difficulty);
    static void Move(Frame& f, lockstep::EntityRef bot, Sim::Input& input);
};

class AggroSystem : public lockstep::SystemBase, public ISignalOnCharacterDestroy {
public:
    AggroSystem() : SystemBase("Sim.AggroSystem") {}
    // Two passes over the living bots (Character, Player, Aggro, Sight): first each drops an
    // invalid or dead Target, counts dTime toward the fading once a second and, on its
    // scheduled ticks, adds the enemies in view; then, on its scheduled ticks, each rebuilds
    // its team table and picks its target. So every own table is current before any team
    // table is rebuilt.
    void Update(lockstep::Frame& f) override;
    // The destroying entity forgets the victim (Target and its slot); outside round battles
    // the victim's own Sim::Aggro is removed.
    void OnCharacterDestroy(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;
};

}  // namespace Sim
