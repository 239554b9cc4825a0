// The damage pipeline (CharacterDamage.h).
#include "sim/combat/CharacterDamage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Format.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterHealing.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/Configs.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/MatchServices.h"
#include "sim/combat/PlayerOps.h"
#include "sim/enums/EnumTraits.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Consts.h"
#include "sim/model/DamageInfo.h"
#include "sim/model/Frame.h"
#include "sim/model/PilotRobotBehaviours.h"
#include "sim/model/RuntimeConfig.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::HeapList;
using BT = Sim::CharacterBuffType;
using State = Sim::PlayerBattleState;

// The team's fall after a death, and the end of the round or the match.
void EliminateTeamIfFallen(Frame& f, std::int32_t teamNumber);

namespace {

// Read as one half in ObjectDamage, where hit points are compared with Max * kHalf; on this scale
// raw 65536 stands for 1.
constexpr FP kHalf = FP::FromRaw(32768);
constexpr std::int32_t kHalfHPLuggage = 111;  // Common_HalfHP_Luggage_Begin

// Keeps the low 32 bits and reads them as a signed number, so an overflow turns over instead of
// being undefined. Sub and Add widen to 64 bits first: Add(2147483647, 1) gives -2147483648.
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }
std::int32_t Sub(std::int32_t a, std::int32_t b) { return Wrap(std::int64_t{a} - b); }
std::int32_t Add(std::int32_t a, std::int32_t b) { return Wrap(std::int64_t{a} + b); }

// Calls hook(behaviour, entry) for each valid entry with a behaviour of the character's list,
// last to first, taking the list and the entry again by identity after each call.
template <typename Hook>
void ForEachValidBuffWithBehaviour(Frame& f, EntityRef owner, Hook&& hook) {
    // An owner without a Character or a buff list simply has no hooks to run, so callers may pass
    // any source, also one that is no character.
    Character* c = f.TryGet<Character>(owner);
    HeapList<CharacterBuff> buffs;
    if (!c || !f.TryResolveList(c->BuffsPtr, buffs)) return;
    // The step is in the body because a hook may shrink or reorder the list. Going from the end
    // also means that entries a hook appends lie above the cursor and are not visited in this
    // pass.
    for (std::int32_t i = buffs.Count() - 1; i >= 0;) {
        CharacterBuff* buff = buffs.GetPointer(i);
        const Buff* behaviour = buff && buff->IsValid() ? Buff::Get(buff->Type) : nullptr;
        if (!behaviour) {
            --i;
            continue;
        }
        // Taken before the hook runs: afterwards neither c, buff nor buffs may be relied on, and
        // only this identity leads back to the place in the list.
        const BuffEntryRef ref(f, *c, i);
        hook(*behaviour, *buff);
        c = ref.Owner(f);
        if (!c || !ref.TryGetList(f, buffs)) return;
        // The smaller of the entry's index and the count guards against a list that became
        // shorter. With Index() 4 and Count() 3 the next entry looked at is 2.
        i = std::min(ref.Index(), buffs.Count()) - 1;
    }
}

// The attacker's pilot then robot OnHit, when the attacker is a player with a character.
void AttackerOnHit(Frame& f, EntityRef source, DamageInfo& info) {
    // Both components are fetched again on each pass, since the pilot's hook may remove the
    // attacker; the robot's hook is then left out. What the pilot changed in info is what the
    // robot sees.
    for (int side = 0; side < 2; ++side) {
        Character* c = f.TryGet<Character>(source);
        Player* p = f.TryGet<Player>(source);
        if (!c || !p) return;
        if (side == 0) Pilots::Get(p->PilotType).OnHit(f, *c, *p, info);
        else Robots::Get(p->RobotType).OnHit(f, *c, *p, info);
    }
}

// Not limited to players: a source with a buff list is enough. The hooks write to the shared info,
// so callers read GetCalculatedValue only after this.
void AttackerOnDamageDealt(Frame& f, EntityRef source, DamageInfo& info) {
    ForEachValidBuffWithBehaviour(f, source, [&](const Buff& b, CharacterBuff& e) { b.OnDamageDealt(f, e, info); });
}

// Aggro amount: final x 80 / 100 in wrapping 32-bit arithmetic, its low 16 bits as a signed
// number, then 1 .. 255.
std::int32_t AggroPoint(std::int32_t final) {
    // 100 gives 80, and 1 gives 0, raised to 1. 1000 gives 800, cut to 255. 41000 gives 32800,
    // whose low 16 bits read as -32736, so the result is 1.
    const std::int32_t scaled = Wrap(std::int64_t{final} * 80) / 100;
    const auto low = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(scaled)));
    return std::clamp<std::int32_t>(low, 1, 255);
}

bool IsPlayingState(const Frame& f) {
    // The cast is there only to reach Global() from a const frame; nothing is written. RoundFinish
    // counts as playing, so characters can still be hurt after a round is decided.
    const Sim::GameState s = const_cast<Frame&>(f).Global()->GameState;
    return s == Sim::GameState::Playing || s == Sim::GameState::RoundFinish;
}

// Killer's pilot and robot OnKilled, then the pilot's OnKilledAllyTeam for each member with a
// player.
void KillerHooks(Frame& f, EntityRef killer, EntityRef victim, Sim::SkillType skillType, bool preknockdown,
                 const std::vector<EntityRef>& members) {
    for (int side = 0; side < 2; ++side) {
        Character* kc = f.TryGet<Character>(killer);
        Player* kp = f.TryGet<Player>(killer);
        if (!kc || !kp) return;
        if (side == 0) Pilots::Get(kp->PilotType).OnKilled(f, *kc, *kp, victim, skillType, preknockdown);
        else Robots::Get(kp->RobotType).OnKilled(f, *kc, *kp, victim, skillType, preknockdown);
    }
    // members is the caller's copy, so a hook may change the team's own list while this loop runs.
    // The killer is looked up again for each member, and its loss ends the remaining calls.
    for (EntityRef own : members) {
        Character* kc = f.TryGet<Character>(killer);
        Player* kp = f.TryGet<Player>(killer);
        if (!kc || !kp) return;
        if (!f.Has<Player>(own)) continue;
        Pilots::Get(kp->PilotType).OnKilledAllyTeam(f, *kc, *kp, own, victim, skillType, preknockdown);
    }
}

// Returns a copy of the team's member list, dead members included; it is empty when the team or
// its list cannot be found. Death uses it, while Knockdown passes living teammates only.
std::vector<EntityRef> TeamEntities(Frame& f, const Character& c) {
    std::vector<EntityRef> out;
    Sim::Team* team = nullptr;
    if (!TryGetTeam(f, c, team)) return out;
    HeapList<EntityRef> members;
    if (!f.TryResolveList(team->EntitiesPtr, members)) return out;
    for (std::int32_t i = 0; i < members.Count(); ++i) out.push_back(members[i]);
    return out;
}

// Reached from step 5 of OnDamaged, after the victim's OnDamageTaken hooks. Objects skip the game
// state check, shields, damage totals and LastHitSource, so the killer reported here is the source
// of this very hit.
void ObjectDamage(Frame& f, EntityRef self, EntityRef source, DamageInfo& info) {
    if (f.Has<Player>(source)) AttackerOnHit(f, source, info);
    AttackerOnDamageDealt(f, source, info);
    // Read once both attacker hooks have had their say; changes made to info later have no effect
    // on this hit.
    const std::int32_t final = info.GetCalculatedValue();
    f.Events().CharacterDamaged(self, source, final);
    Character* c = f.TryGet<Character>(self);
    Health* h = f.TryGet<Health>(self);
    // Looked up only now because the hooks above may have removed the object or already destroyed
    // it.
    if (!c || !h || c->IsDead) return;
    h->Current = Sub(h->Current, final);
    if (h->Current < 1) {
        h->Current = 0;
        c->IsDead = true;
        // The list is held through a handle, so it has to be freed by hand before the Character
        // goes; clearing the handle keeps it from being used or freed again.
        if (c->FireAffectedEntitiesPtr.Ptr != 0) f.FreeCollection(c->FireAffectedEntitiesPtr);
        c->FireAffectedEntitiesPtr = {};
        if (f.Has<Train>(self)) {
            f.Global()->TrainContainerNumber = static_cast<std::int16_t>(f.Global()->TrainContainerNumber - 1);
            f.Events().CharacterEvent(self, Sim::CharacterEventType::DestroyContainer);
        } else if (AirDropBox* box = f.TryGet<AirDropBox>(self)) {
            HeapList<std::int32_t> points;
            // Gives the drop point back, so that its id no longer counts as occupied once the box
            // is gone.
            if (f.TryResolveList(f.Global()->OccupiedDropPoints(), points)) points.Remove(box->Id);
            box->DropBoxState = Sim::AirDropBoxState::Destroy;
            // Has to precede the removals, as box->Id is read through the component that is
            // removed two lines below.
            f.Events().AirDropBoxChangedState(self, Sim::AirDropBoxState::Destroy, box->Id);
            f.Remove<lockstep::PhysicsCollider2D>(self);
            f.Remove<AirDropBox>(self);
        }
        // The signals and the event go out while Character and Health still exist, so their
        // handlers can read them; both components are removed last. An AirDropBox component is
        // already gone by then.
        if (f.Has<ItemCrate>(self)) f.Signals().OnItemCrateDestroyed(source, self);
        f.Signals().OnCharacterDestroy(source, self);
        f.Events().CharacterDestroyEvent(self, source);
        f.Remove<Character>(self);
        f.Remove<Health>(self);
        return;
    }
    // With Max 1000 the buff comes at 500 but not at 501. AddBuff looks for no existing entry, so
    // without the IsBuffExists test each further hit below half would add another one.
    if (FP(h->Current) <= FP(h->Max) * kHalf && f.Has<Train>(self) && !IsBuffExists(f, *c, BT::ContainerDamaged)) {
        AddBuff(f, *c, BT::ContainerDamaged, self, NullableFP(), FP::Zero, -1, 0, kHalfHPLuggage);
    }
}

// The knockdown of a player victim: it keeps living, in PreKnockdown.
void Knockdown(Frame& f, EntityRef self, EntityRef killer, Sim::SkillType skillType) {
    Character* kc = f.TryGet<Character>(killer);
    // A player brought down by its own hit earns nothing for it, as for system damage.
    if (kc && f.Has<Player>(killer) && !(killer == self)) {
        // The killer's heal comes before its kill hooks. It can run a pilot hook itself, which is
        // why kc is taken again below.
        if (const Character* victim = f.TryGet<Character>(self)) RestoreHealthFromKill(f, *victim, *kc);
        std::vector<EntityRef> members;
        kc = f.TryGet<Character>(killer);
        Sim::Team* team = nullptr;
        // Without a team for the killer the member list stays empty: the pilot's and robot's
        // OnKilled still run, but no OnKilledAllyTeam.
        if (kc && TryGetTeam(f, *kc, team)) {
            if (const Character* victim = f.TryGet<Character>(self)) TryGetAliveTeammates(f, *victim, members);
        }
        KillerHooks(f, killer, self, skillType, true, members);
    }
    Player* player = f.TryGet<Player>(self);
    if (!player) return;
    // Comes after the killer's hooks, so these still meet the victim in its earlier state.
    // OnDamaged calls Knockdown only for a player in Normal.
    EnterBattleState(f, *player, State::PreKnockdown, NullableFP(Consts::PreKnockdownDurationSec));
    player = f.TryGet<Player>(self);
    if (!player) return;
    f.Events().PlayVoiceEvent(rk::net::Format("{0}Knockdown", rk::EnumName(player->PilotType)), self, true);
    if (CanBattleAllTeamMembers(f, *player, false)) f.Events().KillLogEvent(killer, self, Sim::KillLogType::Knockdown);
}

void Death(Frame& f, EntityRef self, EntityRef killer, Sim::SkillType skillType, bool killHeal) {
    Character* c = f.TryGet<Character>(self);
    if (!c) return;
    // Set before anything else: EliminateTeamIfFallen counts living members by this flag, and a
    // hit caused by one of the hooks below stops at step 1 of OnDamaged.
    c->IsDead = true;
    if (Player* player = f.TryGet<Player>(self)) {
        EnterBattleState(f, *player, State::Dead);
        if ((c = f.TryGet<Character>(self)) == nullptr) return;
        // Cause None gives the skill's script OnExit without OnCancel. Coming from OnDamaged, a
        // player's skill was already left with OtherCancel in step 18, so this catches one still
        // playing or started since.
        ExitSkill(f, *c, Sim::ExitSkillCause::None);
        // Without a runtime config the rule is None, and the death then has no effect on teams,
        // rounds or the end of the match.
        const ::BaseRuleType rule = f.RuntimeConfig() ? f.RuntimeConfig()->GetBaseRule() : ::BaseRuleType::None;
        if (rule == ::BaseRuleType::BattleRoyale || rule == ::BaseRuleType::RoundBattle) {
            std::int32_t players = 0, teams = 0;
            Utilities::GetRemainCount(f, players, teams);
            // Tests for exactly 9, so a count that drops from 10 to 8 between two deaths raises no
            // alert.
            if (players == 9) f.Events().AlertEvent(EntityRef{}, Sim::AlertType::HalfLeft);
            // Runs before OnPlayerKilled is signalled, so handlers of that signal may already find
            // the game in RoundFinish or Finish.
            EliminateTeamIfFallen(f, c->Team);
            f.Signals().OnPlayerKilled(killer, self);
        }
    }
    // The killer's rewards; a player killed by its own hit (the observer leaving play) is no
    // kill, as for system damage.
    if (!(killer == self) && f.Has<Character>(killer) && f.Has<Player>(killer)) {
        std::vector<EntityRef> members;
        if ((c = f.TryGet<Character>(self)) != nullptr) members = TeamEntities(f, *c);
        KillerHooks(f, killer, self, skillType, false, members);
        // Victims that are no players still run the pilot and robot hooks above, but do not count
        // for OnKilled.
        if (f.Has<Player>(self)) {
            if (Player* kp = f.TryGet<Player>(killer)) OnKilled(f, *kp);
        }
        Character* kc = f.TryGet<Character>(killer);
        c = f.TryGet<Character>(self);
        // killHeal is false when a knocked down player is finished while a teammate lives:
        // Knockdown has already given the heal for that victim.
        if (killHeal && kc && c) RestoreHealthFromKill(f, *c, *kc);
    }
    // The victim's buffs end.
    c = f.TryGet<Character>(self);
    if (!c) return;
    {
        HeapList<CharacterBuff> buffs;
        if (f.TryResolveList(c->BuffsPtr, buffs)) {
            for (std::int32_t i = buffs.Count() - 1; i >= 0;) {
                const BuffEntryRef ref(f, *c, i);
                CharacterBuff* buff = ref.Get(f);
                if (buff && buff->IsValid()) {
                    const BT type = buff->Type;
                    const EntityRef from = buff->Source;
                    // Works by type and source, so one call runs the destroy hooks of all matching
                    // valid entries. Those met later in the loop are then already marked removed
                    // and only lose their effects.
                    RemoveBuff(f, *c, type, from);
                }
                c = ref.Owner(f);
                if (!c || !ref.TryGetList(f, buffs)) break;
                // Done for entries that were not valid as well, and even when a destroy hook
                // cancelled the removal, since the whole list is freed below.
                if (CharacterBuff* after = ref.Get(f)) Utilities::RemoveEffectsByBuff(f, *after);
                i = std::min(ref.Index(), buffs.Count()) - 1;
            }
        }
        c = f.TryGet<Character>(self);
        if (!c) return;
        // Only after the loop, because RemoveBuff does nothing without a list. With the handle
        // cleared, later buff operations on this character find no list, and AddBuff returns null.
        if (c->BuffsPtr.Ptr != 0) f.FreeCollection(c->BuffsPtr);
        c->BuffsPtr = {};
        if (c->FireAffectedEntitiesPtr.Ptr != 0) f.FreeCollection(c->FireAffectedEntitiesPtr);
        c->FireAffectedEntitiesPtr = {};
    }
    // With the Round system present the dead character keeps its collider, Sight, AI, Aggro and
    // Health; IsDead alone then stops further damage at step 1 of OnDamaged.
    if (!HasSystem(f, SystemNames::Round)) {
        if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(self)) collider->Disabled = true;
        f.Remove<Sight>(self);
        f.Remove<BehaviorAI>(self);
        f.Remove<Aggro>(self);
        f.Remove<Health>(self);
    }
    c = f.TryGet<Character>(self);
    if (!c) return;
    MigrateTeamLeader(f, *c, self, c->Team);
    c = f.TryGet<Character>(self);
    if (!c) return;
    // Clears both knockback values, so that no push is left over on the dead character.
    c->KnockbackPower = {};
    c->KnockbackPowerCalculated = {};
    // Unlike a broken object, the character keeps its Character component here; listeners can
    // still read it, with IsDead set and no buff list.
    f.Events().CharacterDestroyEvent(self, killer);
    f.Signals().OnCharacterDestroy(killer, self);
}

}  // namespace

void EliminateTeamIfFallen(Frame& f, std::int32_t teamNumber) {
    lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
    if (!f.TryResolveDictionary(f.Global()->Teams(), teams)) return;  // no team entry: skipped
    Sim::Team* entry = teams.GetPointer(teamNumber);
    if (!entry) return;
    HeapList<EntityRef> members;
    if (f.TryResolveList(entry->EntitiesPtr, members)) {
        // One living member is enough to keep the team in play. A member without a Character
        // counts as fallen, and so does a team whose list is empty or cannot be resolved.
        for (std::int32_t i = 0; i < members.Count(); ++i) {
            const Character* m = f.TryGet<Character>(members[i]);
            if (m && !m->IsDead) return;
        }
    }
    // In a match with rounds a fallen team gets no result here; only the round's winner is
    // recorded further down.
    const bool rounds = f.TryGetSingleton<RoundData>() != nullptr;
    if (!rounds) SendTeamResult(f, entry->Rank, teamNumber);
    if ((entry = teams.GetPointer(teamNumber)) == nullptr) return;
    // Has to be set before UpdateTeams, whose return value is taken as the number of teams left,
    // and before the search for a living team below.
    entry->IsDead = true;
    const std::int32_t remaining = f.UpdateTeams();
    // Three or more teams left: nothing happens. Two: the alert. One or none: the round or the
    // match ends.
    if (remaining == 2) {
        f.Events().AlertEvent(EntityRef{}, Sim::AlertType::Showdown);
    } else if (remaining <= 1) {
        if (!f.TryResolveDictionary(f.Global()->Teams(), teams)) return;
        if (rounds) {
            std::int32_t winner = 0;
            bool found = false;
            // Takes the first living team in the dictionary's order. If the last teams fell
            // together there is none: no result is recorded, but the round still finishes.
            for (auto entry : teams) {
                if (found || entry.Value.IsDead.Value) continue;
                winner = entry.Key;
                found = true;
            }
            if (found) GetMatchServices().RecordRoundResult(f, winner);
            Utilities::GameStateChange(f, Sim::GameState::RoundFinish);
        } else {
            // Collected first and sent afterwards, so the dictionary is not being walked while the
            // results go out.
            std::vector<std::pair<std::int32_t, std::int32_t>> standing;  // (rank, team)
            for (auto entry : teams)
                if (!entry.Value.IsDead.Value) standing.emplace_back(entry.Value.Rank, entry.Key);
            for (const auto& [rank, team] : standing) SendTeamResult(f, rank, team);
            Utilities::GameStateChange(f, Sim::GameState::Finish);
        }
    }
}

void SendTeamResult(Frame& f, std::int32_t rank, std::int32_t team) {
    if (!f.IsVerified()) return;
    std::vector<std::int64_t> uids;
    // Each return inside the lambda skips just that player. The event is raised even when no UID
    // was collected, for instance for a team without players.
    f.FilterWithoutCulling<Player>().Each([&](EntityRef e, Player* p) {
        const Character* c = f.TryGet<Character>(e);
        if (!c || c->Team != team) return;
        const std::optional<PlayerRecord> config = GetPlayerConfig(f, *p);
        const std::int64_t uid = config ? config->UID : 0;
        if (uid != 0) uids.push_back(uid);
    });
    f.Events().TeamResult(rank, team, std::move(uids));
}

void OnDamaged(Frame& f, Character& character, EntityRef source, std::int32_t value, Sim::SkillType skillType) {
    // Kept as a value because the hooks may move or remove the component behind character; from
    // step 4 on the victim is found through self alone.
    const EntityRef self = character.EntityRef;
    // 1.
    if (character.IsDead || !f.Has<Health>(self)) return;
    // 2.
    DamageInfo info(source, skillType, self, character.Type);
    info.Value = FP(value);
    // Remembers what the victim was at the start; steps that need the Player component still look
    // it up again.
    const bool victimIsPlayer = f.Has<Player>(self);
    // 3.
    bool knocked = false;
    if (const Player* vp = f.TryGet<Player>(self)) {
        // A knocked down victim takes reduced damage from a valid source, but full damage from the
        // danger zone or without a source. If KHP_Buff were 0.25, 100 would become 75. Level
        // scaling is not applied to it.
        knocked = IsKnockdown(*vp);
        if (knocked) {
            if (source.IsValid() && !GetMatchServices().IsDangerZoneEntityRef(f, source)) {
                info.Value = info.Value * (FP::One - Configs::Get("KHP_Buff"));
            }
        } else if (const Player* ap = f.TryGet<Player>(source)) {
            const auto& table = Tables::LevelBuff();
            const LevelBuffTableRow* row = nullptr;
            // The difference is victim minus attacker: a level 5 victim hit by a level 8 attacker
            // looks up -3. Without a table or a matching row the damage stays as it is.
            if (table && table->TryGetByLevelDifference(std::int32_t{vp->PilotLevel} - ap->PilotLevel, row)) {
                info.Value = info.Value * FP::FromRaw(row->LevelDamage.RawFP);
            }
        }
    }
    // 4.
    ForEachValidBuffWithBehaviour(f, self, [&](const Buff& b, CharacterBuff& e) { b.OnDamageTaken(f, e, info); });
    // 5.
    Character* c = f.TryGet<Character>(self);
    if (!c) return;
    if (c->Type == Sim::CharacterType::Object) return ObjectDamage(f, self, source, info);
    // Only Normal characters depend on the game state; objects have branched off just above and
    // can be broken at other times too.
    if (c->Type != Sim::CharacterType::Normal || !IsPlayingState(f)) return;
    // 6.
    if (f.Has<Player>(source)) AttackerOnHit(f, source, info);
    // 7.
    if (victimIsPlayer) {
        // Only a hit by a Normal character puts the victim in battle, not one by an object or
        // without a source.
        const Character* attacker = f.TryGet<Character>(source);
        if (attacker && attacker->Type == Sim::CharacterType::Normal) {
            if ((c = f.TryGet<Character>(self)) == nullptr) return;
            c->InBattle = true;
            c->InBattleTime = Consts::InBattleTimeDurationSec;
        }
        for (int side = 0; side < 2; ++side) {
            c = f.TryGet<Character>(self);
            Player* vp = f.TryGet<Player>(self);
            if (!c || !vp) break;
            if (side == 0) Pilots::Get(vp->PilotType).OnBeforeDamaged(f, *c, *vp, info);
            else Robots::Get(vp->RobotType).OnBeforeDamaged(f, *c, *vp, info);
        }
    }
    // 8.
    AttackerOnDamageDealt(f, source, info);
    // 9.
    std::int32_t final = info.GetCalculatedValue();
    f.Events().CharacterDamaged(self, source, final);
    f.Signals().OnCharacterDamaged(self, source, final);
    // 10.
    if (victimIsPlayer) {
        if (Aggro* aggro = f.TryGet<Aggro>(self)) GetMatchServices().AddAggro(f, *aggro, source, AggroPoint(final));
        if (f.Has<BehaviorAI>(self)) GetMatchServices().BehaviorAIOnDamaged(f, source, self);
        for (int side = 0; side < 2; ++side) {
            c = f.TryGet<Character>(self);
            Player* vp = f.TryGet<Player>(self);
            if (!c || !vp) break;
            if (side == 0) Pilots::Get(vp->PilotType).OnDamaged(f, *c, *vp, final);
            else Robots::Get(vp->RobotType).OnDamaged(f, *c, *vp);
        }
    }
    // 11.
    if (Sight* sight = f.TryGet<Sight>(self)) sight->ForceVisibleTime = Consts::ForceVisibleTime;
    // 12.
    if (Player* vp = f.TryGet<Player>(self); vp && vp->Shield >= 1) {
        bool broken = false;
        if (vp->Shield >= final) {
            vp->Shield -= final;
            final = 0;
            broken = vp->Shield == 0;
        } else {
            final = Sub(final, vp->Shield);
            vp->Shield = 0;
            broken = true;
        }
        if (broken) {
            if ((c = f.TryGet<Character>(self)) != nullptr) Robots::OnGuardianShieldBreaked(f, *c);
        }
    }
    // 13.
    c = f.TryGet<Character>(self);
    Health* health = f.TryGet<Health>(self);
    // Checked again because hooks since step 4 may have killed the victim in a nested hit; going
    // on would run its death a second time.
    if (!c || !health || c->IsDead) return;
    // 14.
    const std::int32_t previous = health->Current;
    health->Current = Sub(health->Current, final);
    // Hits on a knocked down player change neither the totals nor LastHitSource, so the kill in
    // step 17 still goes to whoever brought it down.
    if (final >= 1 && !knocked) {
        // Leaves out the excess of a last hit: with 40 hit points left and 100 damage, Current is
        // -60 and 40 is counted.
        const std::int32_t dealt = health->Current < 0 ? previous : final;
        if (Player* ap = f.TryGet<Player>(source)) ap->TotalDamage = Add(ap->TotalDamage, dealt);
        if (Player* vp = f.TryGet<Player>(self)) vp->TotalTakeDamage = Add(vp->TotalTakeDamage, dealt);
        // Damage without a source keeps the earlier attacker, who is then named as killer if that
        // damage brings the victim to zero.
        if (source.IsValid()) c->LastHitSource = source;
    }
    // 15.
    if (health->Current >= 1) return;
    // 16.
    CharacterBuff* newbie = nullptr;
    // Returns ahead of PlayerDownEvent and the OnDead hooks, so for them the victim never went
    // down. SubValue 1 leaves a mark on the entry that it was used.
    if (TryGetBuff(f, *c, BT::NewbieResurrection, newbie)) {
        health->Current = 1;
        newbie->SubValue = 1;
        return;
    }
    // 17.
    const EntityRef killer = c->LastHitSource;
    // 18.
    if (victimIsPlayer && f.Has<Player>(self)) {
        f.Events().PlayerDownEvent(self);
        bool pilotCancel = false, robotCancel = false;
        // The robot's OnDead runs even when the pilot's has cancelled, and either flag stops the
        // death. This function leaves the hit points alone then, so they stay as the hooks set
        // them.
        for (int side = 0; side < 2; ++side) {
            c = f.TryGet<Character>(self);
            Player* vp = f.TryGet<Player>(self);
            if (!c || !vp) return;
            if (side == 0) Pilots::Get(vp->PilotType).OnDead(f, *c, *vp, killer, skillType, pilotCancel);
            else Robots::Get(vp->RobotType).OnDead(f, *c, *vp, killer, skillType, robotCancel);
        }
        if (pilotCancel || robotCancel) return;
        if ((c = f.TryGet<Character>(self)) == nullptr) return;
        ExitSkill(f, *c, Sim::ExitSkillCause::OtherCancel);
    }
    // 19.
    c = f.TryGet<Character>(self);
    if (!c) return;
    const Player* vp = f.TryGet<Player>(self);
    if (!vp) return Death(f, self, killer, skillType, true);
    const bool squad = f.RuntimeConfig() && f.RuntimeConfig()->IsSquadSystemRequired();
    if (!squad) return Death(f, self, killer, skillType, true);
    // alive refers to the borrowed vector, so the lease has to live as long as alive is in use.
    auto aliveLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& alive = *aliveLease;
    TryGetAliveTeammates(f, *c, alive);
    // More than one entry is asked for, as the victim is not yet marked dead and can be in the
    // list itself.
    const bool teammate = alive.size() > 1;
    const State state = vp->BattleData.State;
    if (state == State::PreKnockdown) return;  // nothing further, with or without a teammate
    if (teammate) {
        if (state == State::Normal) return Knockdown(f, self, killer, skillType);
        // Knockdown, and a victim already Dead (set directly, without the state change) while a
        // teammate lives: death without the kill heal.
        return Death(f, self, killer, skillType, false);
    }
    // No teammate is left to revive the victim, so it dies at once from Normal or Knockdown, and
    // the killer gets the heal.
    Death(f, self, killer, skillType, true);
}

}  // namespace Sim
