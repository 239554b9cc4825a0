// The rules of Sim::Character that the combat code shares (team tests, visibility, buff queries,
// crowd control, collision, multipliers, auto-aim), its set-up and team membership, and the
// visibility of a Sim::Sight.
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"

#include <cstdint>
#include <stdexcept>

#include "platform/base/Format.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/model/Components.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "tables/SkillTables.h"
#include "tables/UnitTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::HeapList;
using BT = Sim::CharacterBuffType;

namespace {

// The strongest slow counts down to this (about -0.89992), and water slows by at least 0.2.
constexpr FP kSlowFloor = FP::FromRaw(-58977);
// Raw values count in steps of 1/65536, so -13107 is about -0.2. Slows are negative because
// GetMoveSpeedMultiplier adds them to its sum, and the stronger of two slows is therefore the
// smaller number.
constexpr FP kWaterSlow = FP::FromRaw(-13107);
// Auto-aim NearestAddOffset: the distance kept from the target.
constexpr FP kAimOffset = FP(2);

// The last buff (scanning from the end) for which match holds; null when none, or when the
// character has no buff list.
template <typename Match>
CharacterBuff* FindLast(Frame& f, const Character& c, Match&& match) {
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(c.BuffsPtr, buffs)) return nullptr;
    // Walking down from the end makes the first hit the most recently added match. The result
    // points into the list's own storage, so it must not be kept across a change to the list.
    for (std::int32_t i = buffs.Count() - 1; i >= 0; --i) {
        CharacterBuff* b = buffs.GetPointer(i);
        if (match(*b)) return b;
    }
    return nullptr;
}

// fn(buff) for every valid buff, last to first.
template <typename Fn>
void ForEachValidFromLast(Frame& f, const Character& c, Fn&& fn) {
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(c.BuffsPtr, buffs)) return;
    for (std::int32_t i = buffs.Count() - 1; i >= 0; --i) {
        const CharacterBuff& b = *buffs.GetPointer(i);
        // Validity is tested here, so the callbacks of the multiplier queries look only at Type
        // and Value. FindLast, by contrast, leaves the validity test to its match function.
        if (b.IsValid()) fn(b);
    }
}

template <std::size_t N>
bool HasValidBuffOf(Frame& f, const Character& c, const BT (&types)[N]) {
    // The array is taken by reference, so N follows from the table itself, and a type added to a
    // table needs no other change. An invalid buff is passed over and the scan goes on, so an
    // expired stun cannot hide a valid one further down the list.
    return FindLast(f, c, [&](const CharacterBuff& b) {
               if (!b.IsValid()) return false;
               for (BT t : types)
                   if (b.Type == t) return true;
               return false;
           }) != nullptr;
}

constexpr BT kStunTypes[] = {BT::Stun, BT::Fear, BT::Petrification, BT::Fascination, BT::Frozen};
// Same as the stun list plus Root: a rooted character is under hard crowd control without being
// stunned. A type added to the stun list has to be added here too for the header's "as IsStunned,
// or Root" to stay true.
constexpr BT kHardCrowdControlTypes[] = {BT::Stun, BT::Fear, BT::Petrification, BT::Fascination, BT::Frozen, BT::Root};
// The five stun types plus three further states that stop movement. Root is not among them, so
// IsMoveable can be true while IsUnderHardCrowdControl is also true.
constexpr BT kImmobilisingTypes[] = {BT::Stun,
                                     BT::Fear,
                                     BT::Petrification,
                                     BT::Fascination,
                                     BT::MummyPassiveCharging,
                                     BT::MummyPassiveSoulRitualSuccess,
                                     BT::ReaperWraithForm,
                                     BT::Frozen};

// The angle whose direction (GetUp) points along v.
FP AngleOf(FPVector2 v) { return lockstep::FPMath::Atan2(-v.X, v.Y); }

}  // namespace

// ---- Sim::Sight ----

bool IsVisible(Frame& f, const Sight& sight, lockstep::EntityRef other) {
    if (!other.IsValid()) return false;
    if (other == sight.EntityRef || !f.Has<Sight>(other)) return true;
    // The answer comes from the Visibles set of the host's sight, not from this sight's own, so
    // sights that share a host see the same entities. A host without a Sight makes every other
    // sighted entity invisible.
    const Sight* host = f.TryGet<Sight>(sight.Host);
    if (!host) return false;
    lockstep::HeapHashSet<lockstep::EntityRef> visibles;
    return f.TryResolveHashSet(host->VisiblesPtr, visibles) && visibles.Contains(other);
}

// ---- team and visibility ----

bool IsEnemyTeam(const Character& character, std::int32_t team) { return !Utilities::IsTeam(character.Team, team); }

bool IsEnemyTeam(Frame& f, const Character& character, lockstep::EntityRef target) {
    return !Utilities::IsTeam(f, character.EntityRef, target);
}

bool IsVisible(Frame& f, const Character& character, lockstep::EntityRef target) {
    const Sight* sight = f.TryGet<Sight>(character.EntityRef);
    return sight ? IsVisible(f, *sight, target) : true;
}

bool TryGetTeam(Frame& f, const Character& character, Sim::Team*& team) {
    team = nullptr;
    lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
    if (!f.TryResolveDictionary(f.Global()->Teams(), teams)) return false;
    // The lookup uses the stored team number, so a character whose team is 0 or was never
    // registered normally finds no entry, and the caller gets false with a null pointer.
    team = teams.GetPointer(character.Team);
    return team != nullptr;
}

void SetTeam(Frame& f, Character& character, std::int32_t team) {
    if (team == 0) {
        // Team 0 only clears the stored number and returns before the dictionary is touched, so no
        // entry for team 0 is ever created here.
        character.Team = 0;
        return;
    }
    // The number is narrowed to 16 bits here while the dictionary key below stays at 32. A team
    // must fit into 16 bits, or TryGetTeam would look under a different key from the one
    // registered.
    character.Team = static_cast<std::int16_t>(team);
    lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
    if (!f.TryResolveDictionary(f.Global()->Teams(), teams)) {
        // A set-up fault that the match's start check refuses; a tick goes on without the entry.
        Diagnostics::LogErrorOnce("Character.SetTeam.Teams",
                                  rk::net::Format("[Character.SetTeam] no Teams dictionary to register {0} in team {1}",
                                                  character.EntityRef.ToString(), team));
        return;
    }
    // Only the first character of a team creates its entry; later ones find it and share its
    // member list. Adding without this test would allocate a second list for a team that already
    // has one.
    if (!teams.ContainsKey(team)) {
        Sim::Team entry;
        entry.Rank = 0;
        entry.IsDead = false;
        entry.EntitiesPtr = f.AllocateList<lockstep::EntityRef>(8);
        teams.Add(team, entry);
    }
    // The entry is read back from the dictionary, so new and existing teams take the same path:
    // the list is resolved through the stored handle and the character is appended to it.
    const Sim::Team* entry = teams.GetPointer(team);
    lockstep::HeapList<lockstep::EntityRef> members;
    if (entry && f.TryResolveList(entry->EntitiesPtr, members)) members.Add(character.EntityRef);
}

bool TryGetAliveTeammates(Frame& f, const Character& character, std::vector<lockstep::EntityRef>& teammates) {
    teammates.clear();
    // The walk goes over players rather than characters, so characters without a Player component
    // are left out, and it bypasses culling so that a culled teammate still counts.
    f.FilterWithoutCulling<Player>().Each([&](lockstep::EntityRef e, Player*) {
        const Character* c = f.TryGet<Character>(e);
        // Dead characters and entities without a Character are skipped. The character itself is
        // not, so a lone living player gets a list of one and true.
        if (!c || c->IsDead || !Utilities::IsTeam(c->Team, character.Team)) return;
        teammates.push_back(e);
    });
    return !teammates.empty();
}

void MigrateTeamLeader(Frame& f, const Character&, lockstep::EntityRef entityRef, std::int32_t teamNumber) {
    if (!f.Has<Leader>(entityRef)) return;
    lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
    if (!f.TryResolveDictionary(f.Global()->Teams(), teams)) return;
    const Sim::Team* entry = teams.GetPointer(teamNumber);
    if (!entry) return;
    // The member list's handle is copied out before the component is removed, so the entry pointer
    // is not needed afterwards.
    const auto membersPtr = entry->EntitiesPtr;
    f.Remove<Leader>(entityRef);
    lockstep::HeapList<lockstep::EntityRef> members;
    if (!f.TryResolveList(membersPtr, members)) return;
    for (std::int32_t i = 0; i < members.Count(); ++i) {
        const lockstep::EntityRef member = members[i];
        if (member == entityRef) continue;
        const Player* player = f.TryGet<Player>(member);
        if (!player || player->BattleData.State != Sim::PlayerBattleState::Dead) continue;
        f.Add(member, Leader{});
        return;
    }
}

// ---- buff queries ----

bool IsBuffExists(Frame& f, const Character& character, BT type) {
    // Validity is part of the match, so an expired buff of the same type at the end of the list
    // does not hide a valid one before it.
    return FindLast(f, character, [&](const CharacterBuff& b) { return b.IsValid() && b.Type == type; }) != nullptr;
}

bool IsBuffExists(Frame& f, const Character& character, BT type, std::int32_t skillId) {
    return FindLast(f, character, [&](const CharacterBuff& b) { return b.IsValid() && b.Type == type && b.SkillID == skillId; }) != nullptr;
}

bool TryGetBuff(Frame& f, const Character& character, BT type, CharacterBuff*& buff) {
    buff = FindLast(f, character, [&](const CharacterBuff& b) { return b.IsValid() && b.Type == type; });
    return buff != nullptr;
}

bool TryGetBuff(Frame& f, const Character& character, BT type, lockstep::EntityRef source, CharacterBuff*& buff) {
    // Source narrows the match to the buff given by one entity, which tells apart buffs of the
    // same type that several characters have put on this one.
    buff = FindLast(f, character, [&](const CharacterBuff& b) { return b.IsValid() && b.Type == type && b.Source == source; });
    return buff != nullptr;
}

bool TryGetBuff(Frame& f, const Character& character, BT type, lockstep::EntityRef source, std::int32_t skillId, CharacterBuff*& buff) {
    // Forwards to the full form with checkValid true, so the two differ only in whether invalid
    // buffs can match.
    return TryGetBuff(f, character, type, source, skillId, true, buff);
}

bool TryGetBuff(Frame& f, const Character& character, BT type, lockstep::EntityRef source, std::int32_t skillId, bool checkValid,
                CharacterBuff*& buff) {
    buff = FindLast(f, character, [&](const CharacterBuff& b) {
        return (!checkValid || b.IsValid()) && b.Type == type && b.Source == source && b.SkillID == skillId;
    });
    return buff != nullptr;
}

bool TryGetBuffWithValuePriority(Frame& f, const Character& character, BT type, bool isLookingForMaximum, CharacterBuff*& buff) {
    buff = nullptr;
    FP best = FP::FromRaw(isLookingForMaximum ? -2147483648LL : 2147483647LL);
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return false;
    for (std::int32_t i = buffs.Count() - 1; i >= 0; --i) {
        CharacterBuff* b = buffs.GetPointer(i);
        if (!b->IsValid() || b->Type != type) continue;
        // The strict comparison keeps the first buff met among equals, which is the later added
        // one because the scan runs backwards. With Values 0.3, 0.5, 0.5 in list order and a
        // search for the maximum, the last entry is returned.
        if (isLookingForMaximum ? b->Value > best : b->Value < best) {
            best = b->Value;
            buff = b;
        }
    }
    return buff != nullptr;
}

FP GetBonusHPMultiplier(Frame& f, const Character& character) {
    FP result = FP::One;
    ForEachValidFromLast(f, character, [&](const CharacterBuff& b) {
        // The bonuses add up rather than multiply: Values of 0.1 and 0.25 give 1 + 0.1 + 0.25 =
        // 1.35, not 1.375.
        if (b.Type == BT::BonusHP) result = result + b.Value;
    });
    return result;
}

FP GetCameraViewScaleMultiplier(Frame& f, const Character& character) {
    FP result = FP::One;
    ForEachValidFromLast(f, character, [&](const CharacterBuff& b) {
        // Scales do not stack; the largest one wins. Since the result starts at 1, a Value below 1
        // has no effect.
        if (b.Type == BT::CameraViewScale && b.Value > result) result = b.Value;
    });
    return result;
}

FP GetMoveSpeedMultiplier(Frame& f, const Character& character) {
    FP sum = FP::One;
    FP slow = FP::Zero;
    bool waterFlag = false;
    const Sight* sight = f.TryGet<Sight>(character.EntityRef);
    // A BushIndex below 1, or no Sight at all, counts as outside any bush, and then the
    // NinjaPassive bonus is left out.
    const bool inBush = sight && sight->BushIndex >= 1;
    ForEachValidFromLast(f, character, [&](const CharacterBuff& b) {
        switch (b.Type) {
            case BT::MoveSpeedUp:
            case BT::MoveSpeedUp_NoCommonEffect:
            case BT::MoveSpeedDown_NoCommonEffect:
            case BT::ReaperPassiveMoveSpeedUp:
            case BT::RockStarSkill2MoveSpeedUp:
            case BT::SpeedsterPassiveEffect:
            case BT::AscensionMoveSpeedUp:
            case BT::SpeedUpOnHit:
            case BT::SpeedUpTillGetHit:
                // These types are summed without a limit, and each Value is added with its own
                // sign. MoveSpeedDown_NoCommonEffect therefore stacks with the others and is not
                // held by the slow floor below.
                sum = sum + b.Value;
                break;
            case BT::NinjaPassive:
                if (inBush) sum = sum + b.Value;
                break;
            case BT::MarinePassive:
                if (character.InWater) sum = sum + b.Value;
                // Scanning from the end, the buff nearest the front of the list is seen last.
                waterFlag = b.Value > FP::Zero;
                break;
            case BT::MoveSpeedDown:
            case BT::MoveSpeedDown_IgnoreCleanse:
            case BT::LerpMoveSpeedDown:
            case BT::DelayedLerpMoveSpeedDown:
            case BT::HumanoidCumulativeSlow:
                // Slows do not stack: only the most negative Value is kept. Because slow starts at
                // 0, a positive Value on one of these types changes nothing.
                slow = lockstep::FPMath::Min(slow, b.Value);
                break;
            default:
                break;
        }
    });
    // Water is one more candidate for the strongest slow rather than an extra one. A character
    // slowed by 0.5 gets no slower in water, while an unslowed one drops to about 0.8.
    if (character.InWater && !waterFlag) slow = lockstep::FPMath::Min(slow, kWaterSlow);
    // The floor applies to the slow alone, before the speed-ups are added. With speed-ups of 0.3
    // and slows of -0.4 and -0.5 the result is 1 + 0.3 - 0.5 = 0.8; a single slow of -1 is raised
    // to about -0.9 and leaves about 0.1.
    return sum + lockstep::FPMath::Max(slow, kSlowFloor);
}

// ---- crowd control and movement ----

bool IsStunned(Frame& f, const Character& character) { return HasValidBuffOf(f, character, kStunTypes); }

bool IsUnderHardCrowdControl(Frame& f, const Character& character) { return HasValidBuffOf(f, character, kHardCrowdControlTypes); }

bool IsStunable(Frame& f, const Character& character) { return !IsBuffExists(f, character, BT::Invincible); }

bool IsMoveable(Frame& f, const Character& character) {
    const Player* player = f.TryGet<Player>(character.EntityRef);
    if (player && player->BattleData.State == Sim::PlayerBattleState::PreKnockdown) return false;
    // The position lock counts only while a skill is current, so a lock flag left set after the
    // skill ID returned to 0 does not hold the character.
    if (character.CurrentSkillID != 0 && character.CurrentSkillPositionLock) return false;
    return !HasValidBuffOf(f, character, kImmobilisingTypes);
}

bool IsCollidable(Frame& f, const Character& character, const Character* sourceCharacter) {
    if (character.IsDead) return false;
    // Teammates pass through each other, but a character of type Object collides with its own team
    // as well. Without a source character the team test is skipped.
    if (sourceCharacter && character.Type != Sim::CharacterType::Object && Utilities::IsTeam(character.Team, sourceCharacter->Team)) {
        return false;
    }
    // Only the most recently added of these three buffs decides. A NewbieResurrection with
    // SubValue 0 added after a ReaperWraithForm makes the character collidable, while the reverse
    // order makes it not collidable.
    const CharacterBuff* decisive = FindLast(f, character, [](const CharacterBuff& b) {
        return b.IsValid() && (b.Type == BT::ReaperWraithForm || b.Type == BT::KunoichiPassiveActive || b.Type == BT::NewbieResurrection);
    });
    if (!decisive) return true;
    if (decisive->Type == BT::NewbieResurrection) return decisive->SubValue == 0;
    return false;
}

// ---- set-up ----

void Initialize(Frame& f, Character& character, const ::PilotTableRow& pilotRow, const ::RobotTableRow& robotRow, std::int32_t level) {
    Health* health = f.TryGet<Health>(character.EntityRef);
    // This test comes before every write, so a throw leaves the character and its lists as they
    // were.
    if (!health) throw std::logic_error(rk::net::Format("HP ComponentMissing for {0}", character.EntityRef.ToString()));
    const RuleSetTableRow* ruleSet = f.GetRuleSetRow();
    if (!ruleSet) {
        // A set-up fault that the match's start check refuses; until then the rule set counts
        // with an HPMultiplier of 1.0.
        Diagnostics::LogErrorOnce("Character.Initialize.RuleSet",
                                  rk::net::Format("[Character.Initialize] no RuleSet row {0} for {1}; HPMultiplier 1.0",
                                                  f.RuntimeConfig() ? f.RuntimeConfig()->RuleSetID : 0, character.EntityRef.ToString()));
    }
    const FP ruleSetMultiplier = ruleSet ? RealExtension::ToFP(ruleSet->HPMultiplier) : FP::One;
    // The two factors multiply: a BonusHP buff of 0.2 under a rule set of 1.5 gives 1.2 x 1.5 =
    // 1.8. The buffs are read at this moment, so a BonusHP buff added later does not change the
    // hit points set here.
    const FP multiplier = GetBonusHPMultiplier(f, character) * ruleSetMultiplier;
    const std::int32_t hp = Utilities::CalculateHP(pilotRow.HP, RealExtension::ToFP(pilotRow.HP_Lv), RealExtension::ToFP(robotRow.HP_Rate),
                                                   level, multiplier);
    // All three fields get the same number, so a character starts at full health, and running the
    // set-up again refills it.
    health->Current = hp;
    health->Max = hp;
    health->Base = hp;
    character.MoveSpeed = RealExtension::ToFP(robotRow.MoveSpeed);
    // A list left from an earlier set-up is freed rather than leaked on the frame heap.
    if (character.FireAffectedEntitiesPtr.Ptr != 0) f.FreeCollection(character.FireAffectedEntitiesPtr);
    character.FireAffectedEntitiesPtr = f.AllocateList<lockstep::EntityRef>(8);
}

// ---- auto-aim ----

bool UpdateNearestAimablePosition(Frame& f, const Character& character, std::optional<FPVector2>& aimablePosition) {
    const lockstep::Transform2D* own = f.TryGet<lockstep::Transform2D>(character.EntityRef);
    if (!own) return false;
    const FPVector2 position = own->Position;
    const FP radius = Consts::AutoAimRadius;
    // Starting at the radius lets one comparison do two jobs: it rejects targets out of range and,
    // later, those farther than the best so far.
    FP bestDistance = radius;
    std::optional<FPVector2> found;
    bool changed = false;
    // Called by the view every frame: the cheap tests come first, and a character farther than
    // the best so far is looked at no further, unless it is what drops a kept position out of
    // reach (the first enemy that is not sneaking does that).
    f.Filter<Character, lockstep::Transform2D>().Each([&](lockstep::EntityRef e, Character* c, lockstep::Transform2D* t) {
        if (e == character.EntityRef || c->IsDead || Utilities::IsTeam(character.Team, c->Team)) return;
        const FP d = FPVector2::Distance(position, t->Position);
        // Worked out anew for each candidate, because the reset below empties the position; from
        // then on this is false and the ordinary distance test applies again.
        const bool outOfReach = aimablePosition && FPVector2::Distance(position, *aimablePosition) > radius;
        if (d > bestDistance && !outOfReach) return;
        if (IsBuffExists(f, *c, BT::Sneak)) return;
        if (outOfReach) {
            aimablePosition.reset();
            changed = true;
        }
        // The distance is tested again because a far candidate gets past the first test when the
        // kept position is out of reach. It may drop that position but must not become the target.
        // Visibility comes last because it needs component and set lookups.
        if (d > bestDistance || c->Type == Sim::CharacterType::Object || !IsVisible(f, character, e)) return;
        found = t->Position;
        bestDistance = d;
    });
    // With no target found, a kept position still within the radius stays as it is, and the result
    // is true only if the walk dropped one.
    if (!found) return changed;
    if (aimablePosition == found) {
        aimablePosition = found;
        return changed;
    }
    aimablePosition = found;
    return true;
}

bool TryGetAutoAimData(Frame& f, const Character& character, const ::SkillTableRow& row, std::optional<FPVector2> nearest, FP& angle,
                       FP& outDistance) {
    // Both outputs are cleared before the first early return, so a caller that ignores the result
    // reads 0 and not an old aim.
    angle = FP::Zero;
    outDistance = FP::Zero;
    const ::AutoAimType aim = row.AimType;
    if (aim != ::AutoAimType::Enemy && aim != ::AutoAimType::Ally) return false;
    const lockstep::Transform2D* own = f.TryGet<lockstep::Transform2D>(character.EntityRef);
    if (!own) return false;
    const FPVector2 position = own->Position;
    const ::AutoAimSubType sub = row.SubAimType;
    const FP radius = Consts::AutoAimRadius;

    // The start value is the worst possible for the chosen order, so the first eligible target
    // replaces it: INT32_MAX when looking for low hit points, INT32_MIN for high ones.
    std::int32_t bestHp = sub == ::AutoAimSubType::LowHP ? INT32_MAX : INT32_MIN;
    FP bestDistance = radius;
    std::optional<FPVector2> offset;
    // True while nothing is chosen, which lets objects in as candidates. Once a non-object is
    // held, objects are ignored except with the Object sub-type.
    bool bestIsObject = true;
    // A position passed in becomes the first best and counts as a non-object. If no candidate
    // beats it, the aim goes to this position.
    if (nearest) {
        bestDistance = FPVector2::Distance(position, *nearest);
        offset = *nearest - position;
        bestIsObject = false;
    }

    f.Filter<Character, lockstep::Transform2D>().Each([&](lockstep::EntityRef e, Character* c, lockstep::Transform2D* t) {
        if (e == character.EntityRef) return;
        const Health* health = f.TryGet<Health>(e);
        if (!health) return;
        const bool isObject = c->Type == Sim::CharacterType::Object;
        if (!bestIsObject && isObject && sub != ::AutoAimSubType::Object) return;
        const FP d = FPVector2::Distance(position, t->Position);
        CharacterBuff* sneak = nullptr;
        // A sneaking target can be aimed at only from within the buff's Value: with a Value of 3
        // it is skipped at distance 4 and considered at distance 2.
        if (TryGetBuff(f, *c, BT::Sneak, sneak) && d > sneak->Value) return;
        if (c->IsDead || !IsVisible(f, character, e)) return;
        const bool sameTeam = Utilities::IsTeam(character.Team, c->Team);
        if (aim == ::AutoAimType::Enemy ? sameTeam : !sameTeam) return;
        if (d > radius) return;
        bool take = false;
        switch (sub) {
            case ::AutoAimSubType::Nearest:
            case ::AutoAimSubType::NearestAddOffset:
                take = d <= bestDistance;
                break;
            case ::AutoAimSubType::Farthest:
                take = d >= bestDistance;
                break;
            case ::AutoAimSubType::LowHP:
                // Equal hit points are settled by distance: of two targets at 300, one 4 away and
                // one 6 away, the nearer is kept whichever comes first. HighHP settles ties the
                // same way.
                take = health->Current < bestHp || (health->Current == bestHp && d <= bestDistance);
                break;
            case ::AutoAimSubType::HighHP:
                take = health->Current > bestHp || (health->Current == bestHp && d <= bestDistance);
                break;
            case ::AutoAimSubType::Object:
                // An object takes the place of a held non-object even when it is farther away,
                // which is what sets this sub-type apart from Nearest.
                take = d <= bestDistance || (!bestIsObject && isObject);
                break;
            default:
                return;
        }
        if (!take) return;
        offset = t->Position - position;
        bestDistance = d;
        bestIsObject = isObject;
        if (sub == ::AutoAimSubType::LowHP || sub == ::AutoAimSubType::HighHP) bestHp = health->Current;
    });

    if (!offset) return false;
    angle = AngleOf(*offset);
    outDistance = bestDistance;
    if (sub == ::AutoAimSubType::NearestAddOffset) {
        // The aim point is kept 2 units from the target on the character's side. A target 5 away
        // gives distance 3 straight towards it.
        if (bestDistance > kAimOffset) {
            outDistance = bestDistance - kAimOffset;
        } else {
            // Negating both arguments of AngleOf turns the aim by half a turn, away from the
            // target. A target 0.5 away gives distance 1.5 backwards, which again leaves 2 units
            // between the aim point and the target.
            angle = lockstep::FPMath::Atan2(offset->X, -offset->Y);
            outDistance = kAimOffset - bestDistance;
        }
    }
    return true;
}

}  // namespace Sim
