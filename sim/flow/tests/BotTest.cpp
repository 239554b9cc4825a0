/*
 * Checks how bots collect threat points, choose a target and take simple decisions, mostly by
 * running tables of cases with exact expected numbers. The threat tests follow the points along
 * their path: damage becomes points, points enter a table of three slots, fade there, are pooled
 * with those of teammates, and the pool yields the target. Entities are built by hand: a body
 * first, then a character that joins its team, then the components a rule reads. Most tests call
 * one rule directly, while the system test runs a whole tick and the kill signal. Components are
 * filled as locals and handed to the frame, so later changes go through TryGet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim/combat/CharacterOps.h"
#include "sim/combat/MatchServices.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/flow/BotSystems.h"
#include "sim/flow/GameProgressSystem.h"

namespace bot_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
namespace AR = Sim::AggroRules;

// Makes a handle without creating an entity. That is enough for the slot tests, because AddAggro
// and OnDestroy get no frame there and so cannot look the entity up.
EntityRef Ref(std::int32_t index) { return EntityRef{index, 1}; }

// Puts the character of e into the team, making the frame's team dictionary on first use.
void Join(Sim::Frame& f, Sim::Character& c, EntityRef e, std::int32_t team) {
    // Receives the resolved dictionary, but just the success of the lookup matters here: it tells
    // whether the frame's global state already refers to one.
    lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
    if (!f.TryResolveDictionary(f.Global()->Teams(), teams)) f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
    // SetTeam gets the character and no separate handle, so the character has to know its entity
    // first. It is not in the frame yet: callers add it after Join, and the stored component then
    // carries the team.
    c.EntityRef = e;
    Sim::SetTeam(f, c, team);
}

// The result is cut to a whole number and then held within 1 .. 255: 2 gives 1.6 and so 1, 318
// gives 254.4 and so 254, 319 gives 255.2 and so 255. Zero and negative damage still give 1. The
// case of 2000000000 guards the multiplication, since even twice that value no longer fits in 32
// bits.
TEST(AggroPoints, DamageGivesEightyPercentBetweenOneAndTheCap) {
    struct Case {
        std::int32_t damage, point;
    };
    for (const Case c : std::vector<Case>{{-5, 1}, {0, 1}, {1, 1}, {2, 1}, {100, 80}, {318, 254}, {319, 255}, {400, 255}, {2000000000, 255}}) {
        EXPECT_EQ(AR::DamagePoint(c.damage), c.point) << c.damage;
    }
}

// A new entry goes to the first slot that is empty or already holds the enemy. With three other
// enemies held, it takes the weakest slot, and only with more points than that slot has. Among
// equally weak slots the first goes: with 5, 3, 3 held, a fourth enemy with 4 points lands in the
// middle slot.
TEST(AggroPoints, SlotsMergeReplaceAndCap) {
    struct Add {
        // A positive enemy is the index of the attacker, 0 stands for no attacker, and a negative
        // one makes the step a removal instead of an addition.
        std::int32_t enemy, point;
    };
    struct Case {
        const char* name;
        std::vector<Add> adds;
        std::vector<std::pair<std::int32_t, std::int32_t>> slots;  // (enemy index or 0, points)
    };
    // In the case with the earlier empty slot, removing enemy 1 frees slot 0. The next point for
    // enemy 2 stops there and never reaches its 6 points in slot 1, so the same enemy ends up in
    // two slots.
    const std::vector<Case> cases = {
        {"merge caps at 255", {{1, 200}, {1, 100}}, {{1, 255}, {0, 0}, {0, 0}}},
        {"fourth with more replaces the weakest", {{1, 5}, {2, 3}, {3, 3}, {4, 4}}, {{1, 5}, {4, 4}, {3, 3}}},
        {"fourth with equal points does not", {{1, 5}, {2, 3}, {3, 4}, {4, 3}}, {{1, 5}, {2, 3}, {3, 4}}},
        {"an earlier empty slot wins over the held one", {{1, 5}, {2, 6}, {-1, 0}, {2, 1}}, {{2, 1}, {2, 6}, {0, 0}}},
        {"no attacker leaves no threat", {{0, 9}, {1, 5}}, {{1, 5}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        Sim::Aggro aggro;
        for (const Add& a : c.adds) {
            if (a.enemy < 0) {
                // The removed enemy is number 1 whatever the negative value is, so a case that
                // wants a removal has to add enemy 1 first.
                AR::OnDestroy(aggro, Ref(1));
            } else {
                AR::AddAggro(aggro, a.enemy ? Ref(a.enemy) : EntityRef{}, a.point);
            }
        }
        for (std::size_t i = 0; i < 3; ++i) {
            const auto [enemy, point] = c.slots[i];
            // An empty slot has to hold the default handle as well as zero points, so a removal
            // that cleared just the points would fail here.
            EXPECT_EQ(aggro.Data[i].EntityRef, enemy ? Ref(enemy) : EntityRef{}) << c.name << " slot " << i;
            EXPECT_EQ(aggro.Data[i].Point, point) << c.name << " slot " << i;
        }
    }
}

TEST(AggroPoints, MatchFlowRegistersTheDamageHook) {
    // Installs the flow's services in place of the current ones. They are reached without a frame,
    // so they outlive the match of this test.
    Sim::RegisterMatchFlowServices();
    Sim::Aggro aggro;
    combattest::Match m;
    // The damage path's hook keeps the slot order rule of the bots.
    Sim::GetMatchServices().AddAggro(m.f(), aggro, Ref(3), 7);
    // The same attacker again: 7 + 250 = 257, which the cap cuts to 255 in the one slot.
    Sim::GetMatchServices().AddAggro(m.f(), aggro, Ref(3), 250);
    EXPECT_EQ(aggro.Data[0].EntityRef, Ref(3));
    EXPECT_EQ(aggro.Data[0].Point, 255);
    // Puts the default services back for the tests that follow. The checks above are EXPECT and
    // not ASSERT, so this line is reached even when one of them fails.
    Sim::SetMatchServices(Sim::DefaultMatchServices());
}

// Bots of teams 1 and 2 on the test map, with Sim::Player, Sim::Aggro and a Sim::Sight of their own.
struct Bots : combattest::Match {
    // Builds an entity that takes part on both sides of the rules: it can see, hold threat and be
    // a teammate whose table is pooled. Join comes before the character is added, so the frame's
    // copy has the team.
    EntityRef Bot(lockstep::FPVector2 position, std::int32_t team) {
        const EntityRef e = Body(position);
        Sim::Character c;
        Join(f(), c, e, team);
        f().Add(e, c);
        Sim::Player p;
        p.EntityRef = e;
        f().Add(e, p);
        f().Add(e, Sim::Aggro{});
        Sim::Sight s;
        s.EntityRef = e;
        // The sight belongs to the bot and is also carried by it.
        s.Host = e;
        f().Add(e, s);
        return e;
    }
    // Makes a character that can be targeted but has no player, threat table or sight. Without a
    // sight of its own it counts as seen by a bot near it, which the fading cases rely on. Team 0
    // is passed for objects.
    EntityRef Enemy(lockstep::FPVector2 position, std::int32_t team = 2) {
        const EntityRef e = Body(position);
        Sim::Character c;
        Join(f(), c, e, team);
        f().Add(e, c);
        return e;
    }
    // The entity must have a Sim::Aggro, since the pointer is not checked. The reference leads to
    // the frame's component, so tests can edit slots through it.
    Sim::Aggro& A(EntityRef e) { return *f().TryGet<Sim::Aggro>(e); }
};

// The fraction in the name is the share that is lost: points that are far or unseen keep one
// sixteenth, so 100 / 16 gives 6 and 15 / 16 gives 0. Near and seen points keep half, 100 to 50.
// The range of 10 includes its edge.
TEST(AggroFading, HalfWhenNearAndSeenElseFifteenSixteenths) {
    struct Case {
        const char* name;
        int x;
        bool hidden;  // the enemy has a sight that the bot's does not see
        std::int32_t before, after;
    };
    for (const Case c : std::vector<Case>{{"near and seen", 5, false, 100, 50},
                                          {"on the range's edge", 10, false, 100, 50},
                                          {"out of range", 11, false, 100, 6},
                                          {"near but unseen", 5, true, 100, 6},
                                          {"small points fade to zero, slot kept", 11, false, 15, 0}}) {
        Bots m;
        const EntityRef bot = m.Bot(V(0, 0), 1);
        const EntityRef enemy = m.Enemy(V(c.x, 0));
        // Giving the enemy a sight of its own is what hides it here. The distance stays at 5, so
        // this case differs from the first one by visibility alone.
        if (c.hidden) {
            Sim::Sight s;
            s.EntityRef = enemy;
            s.Host = enemy;
            m.f().Add(enemy, s);
        }
        AR::AddAggro(m.A(bot), enemy, c.before);
        const Sim::Sight sight = *m.f().TryGet<Sim::Sight>(bot);
        AR::Relax(m.f(), bot, sight);
        EXPECT_EQ(m.A(bot).Data[0].Point, c.after) << c.name;
        // Fading never frees the slot, even at zero points: the enemy stays in it, and later
        // points would be merged there.
        EXPECT_EQ(m.A(bot).Data[0].EntityRef, enemy) << c.name;
    }
}

// The shared table lists the bot's own slots first and then those of the teammate at half value:
// 30 for e1, 61 / 2 = 30 for e2, 40 / 2 = 20 for e3. The first of equal entries wins, so the bot's
// own enemy beats the teammate's.
TEST(AggroTarget, TeamTablePoolsOwnAndHalvedTeammatePoints) {
    Bots m;
    const EntityRef bot = m.Bot(V(0, 0), 1);
    const EntityRef mate = m.Bot(V(1, 0), 1);
    const EntityRef e1 = m.Enemy(V(3, 0)), e2 = m.Enemy(V(4, 0)), e3 = m.Enemy(V(6, 0));
    AR::AddAggro(m.A(bot), e1, 30);
    AR::AddAggro(m.A(mate), e2, 61);  // 30 after halving: a tie with e1, which comes first
    AR::AddAggro(m.A(mate), e3, 40);
    Sim::Character self = *m.f().TryGet<Sim::Character>(bot);
    AR::UpdateTarget(m.f(), bot, self);
    EXPECT_EQ(m.A(bot).Target, e1);
    EXPECT_EQ(m.A(bot).TeamSharedData[1].EntityRef, e2);
    EXPECT_EQ(m.A(bot).TeamSharedData[1].Point, 30);
    EXPECT_EQ(m.A(bot).TeamSharedData[2].Point, 20);

    // Threat only from the teammate: the enemy at half its points. A dead enemy is emptied in
    // the teammate's own table.
    m.f().TryGet<Sim::Character>(e1)->IsDead = true;
    // Empties the bot's own slot by hand, so that the rest of the test depends on the teammate's
    // table alone.
    m.A(bot).Data[0] = {};
    m.f().TryGet<Sim::Character>(e2)->IsDead = true;
    AR::UpdateTarget(m.f(), bot, self);
    EXPECT_EQ(m.A(bot).Target, e3);
    // The shared table is built anew by each update: e3 moves from place 2 to place 0 now that the
    // two entries before it are gone.
    EXPECT_EQ(m.A(bot).TeamSharedData[0].Point, 20);
    EXPECT_FALSE(m.A(mate).Data[0].EntityRef.IsValid());

    // No points left: no target.
    m.A(mate).Data[1] = {};
    AR::UpdateTarget(m.f(), bot, self);
    EXPECT_FALSE(m.A(bot).Target.IsValid());
}

// The expected type comes from the components on the target and not from its own Type, which is
// Object in all five cases. A train counts as an object with or without a crate; a crate counts as
// one unless it also has an air-drop box.
TEST(AggroTarget, TrainCarIsAnObjectTargetOtherObjectsStayNormal) {
    struct Case {
        const char* name;
        bool train, crate, box;
        Sim::CharacterType type;
    };
    // A train car carries a crate of its own; an air-drop box is a crate with a box.
    for (const Case c : std::vector<Case>{{"train car", true, false, false, Sim::CharacterType::Object},
                                          {"train car with its crate", true, true, false, Sim::CharacterType::Object},
                                          {"item crate", false, true, false, Sim::CharacterType::Object},
                                          {"air-drop box", false, true, true, Sim::CharacterType::Normal},
                                          {"object of neither kind", false, false, false, Sim::CharacterType::Normal}}) {
        Bots m;
        const EntityRef bot = m.Bot(V(0, 0), 1);
        const EntityRef thing = m.Enemy(V(3, 0), 0);
        m.f().TryGet<Sim::Character>(thing)->Type = Sim::CharacterType::Object;
        if (c.train) m.f().Add(thing, Sim::Train{});
        if (c.crate) m.f().Add(thing, Sim::ItemCrate{});
        if (c.box) m.f().Add(thing, Sim::AirDropBox{});
        // One point is enough to make something the target when nothing else is in the table.
        AR::AddAggro(m.A(bot), thing, 1);
        Sim::Character self = *m.f().TryGet<Sim::Character>(bot);
        AR::UpdateTarget(m.f(), bot, self);
        EXPECT_EQ(m.A(bot).Target, thing) << c.name;
        EXPECT_EQ(m.A(bot).TargetType, c.type) << c.name;
    }
}

// Runs the system on a built scene and then sends it two kills. The teammate stands between the
// bot and the enemy, yet neither blocks the view nor enters the table.
TEST(AggroSystem, TickSeesEnemiesFadesAndForgetsTheDead) {
    Bots m;
    Sim::AggroSystem aggro;
    const EntityRef bot = m.Bot(V(0, 0), 1);
    const EntityRef enemy = m.Enemy(V(-6, 0));
    // A knocked-down player without a sight of its own (so the bot's sight sees it).
    const EntityRef downed = m.Enemy(V(-6, 3));
    Sim::Player downedPlayer;
    // A knocked-down enemy gives 2 points instead of 10, so the bot turns to the standing one.
    downedPlayer.BattleData.State = Sim::PlayerBattleState::Knockdown;
    m.f().Add(downed, downedPlayer);
    m.f().Add(downed, Sim::Aggro{});
    const EntityRef mate = m.Bot(V(-3, 0), 1);
    // One tick on the bot's scheduled number: the enemies in view give 10 and 2, the teammate nothing.
    std::int32_t tick = 0;
    while (!m.f().IsScheduled(bot)) m.f().SetNumber(++tick);
    // The update has to run on a number at which the bot is scheduled, which the loop above
    // searches for; on another number its table might not be touched.
    aggro.Update(m.f());
    EXPECT_EQ(m.A(bot).Data[0].EntityRef, enemy);
    EXPECT_EQ(m.A(bot).Data[0].Point, 10);
    EXPECT_EQ(m.A(bot).Data[1].EntityRef, downed);
    EXPECT_EQ(m.A(bot).Data[1].Point, 2);
    EXPECT_EQ(m.A(bot).Target, enemy);
    (void)mate;

    // The kill by the bot forgets the victim; the victim bot loses its table outside round battles.
    aggro.OnCharacterDestroy(m.f(), bot, enemy);
    // The target is cleared and not passed on to the downed enemy, although that one still holds
    // points; choosing again is left to a later update.
    EXPECT_FALSE(m.A(bot).Target.IsValid());
    EXPECT_FALSE(m.A(bot).Data[0].EntityRef.IsValid());
    aggro.OnCharacterDestroy(m.f(), bot, downed);
    EXPECT_FALSE(m.f().Has<Sim::Aggro>(downed));
}

}  // namespace

namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;

// A running timer loses one tick's time and stops at zero: dt - 1 becomes 0 and not -1. A timer
// that is already below zero is not pulled up, so -5 stays -5.
TEST(BotBehaviour, TimersCountDownToZeroAndLeaveSpentOnesAlone) {
    struct Case {
        std::int64_t before, after;  // raw values
    };
    combattest::Match m;
    const std::int64_t dt = m.f().DeltaTime().RawValue;
    for (const Case c : std::vector<Case>{{65536, 65536 - dt}, {dt, 0}, {dt - 1, 0}, {0, 0}, {-5, -5}}) {
        FP timer = FP::FromRaw(c.before);
        Sim::Behavior::Cooldown(m.f(), timer);
        EXPECT_EQ(timer.RawValue, c.after) << c.before;
    }
}

// The timer grows by one tick's time while the leader is more than 25 away and shrinks otherwise,
// held between 0 and LeaderReturnLimit. From 0 at distance 30, two ticks give 2 * dt; from 3 * dt
// at exactly 25, one tick gives 2 * dt.
TEST(BotBehaviour, ReturnToLeaderTimerStaysWithinItsRange) {
    struct Case {
        const char* name;
        int distance;
        std::int64_t before;  // raw
        int ticks;
        std::int64_t after;  // raw; -1 for the limit
    };
    combattest::Match m;
    const std::int64_t dt = m.f().DeltaTime().RawValue;
    const std::int64_t limit = Sim::Behavior::LeaderReturnLimit.RawValue;
    for (const Case c : std::vector<Case>{{"far grows", 30, 0, 2, 2 * dt},
                                          {"exactly 25 counts as near", 25, 3 * dt, 1, 2 * dt},
                                          {"never below 0", 10, dt / 2, 1, 0},
                                          {"never above the limit", 30, limit - 1, 3, -1}}) {
        // Each case gets its own match, so the leaders of earlier cases do not add up. The outer
        // match just supplies the length of a tick.
        combattest::Match mm;
        const EntityRef leader = mm.Body(V(c.distance, 0));
        mm.f().Add(leader, Sim::Player{});
        const EntityRef bot = mm.Body(V(0, 0));
        Sim::Player p;
        p.BotData.TeamLeaderEntity = leader;
        Sim::BehaviorAI ai;
        ai.ReturnToLeaderTimer = FP::FromRaw(c.before);
        const lockstep::Transform2D t{V(0, 0), FP::Zero};
        // The player, transform and AI state are passed as locals and are not in the frame; the
        // timer is read back from the local.
        for (int i = 0; i < c.ticks; ++i) Sim::Behavior::CheckDistanceWithLeader(mm.f(), bot, p, t, ai);
        EXPECT_EQ(ai.ReturnToLeaderTimer.RawValue, c.after < 0 ? limit : c.after) << c.name;
    }
}

TEST(BotBehaviour, DestinationIsRefusedWithoutPathFinderOrWhileLocked) {
    combattest::Match m;
    const EntityRef bot = m.Body(V(0, 0));
    Sim::BehaviorAI ai;
    // Any time left here locks the bot's current behaviour, which makes SetDestination return
    // before it does anything.
    ai.UntransitionableTime = FP::One;
    m.f().Add(bot, ai);
    Sim::Character c;
    m.f().Add(bot, c);
    // Locked: nothing drawn, nothing changed.
    EXPECT_FALSE(Sim::Behavior::SetDestination(m.f(), bot, V(3, 3), FP::Zero, FP::Zero, false));
    // Unlocked but without a path-finder.
    m.f().TryGet<Sim::BehaviorAI>(bot)->UntransitionableTime = FP::Zero;
    // The lock was lifted on the frame's component, because the local ai is no longer connected to
    // it. The refusal now comes from the missing path-finder.
    EXPECT_FALSE(Sim::Behavior::SetDestination(m.f(), bot, V(3, 3), FP::Zero, FP::Zero, false));
    EXPECT_FALSE(Sim::Behavior::HasTarget(*m.f().TryGet<Sim::BehaviorAI>(bot)));
}

// A knocked-down bot looks for a teammate who can help, a healthy one for a teammate who needs
// help. Members 0 and 2 are healthy and both 5 away, and the later one wins. The healthy bot takes
// member 1, as member 3 at distance 21 is out of range.
TEST(BotBehaviour, KnockedDownBotSeeksHealthyTeammateAndTiesGoToTheLater) {
    struct Case {
        const char* name;
        Sim::PlayerBattleState self;
        int wanted;  // index of the expected member (0..2) or -1
    };
    for (const Case c : std::vector<Case>{{"knocked down wants a healthy one", Sim::PlayerBattleState::Knockdown, 2},
                                          {"healthy wants a knocked-down one", Sim::PlayerBattleState::Normal, 1}}) {
        combattest::Match m;
        const EntityRef bot = m.Body(V(0, 0));
        Sim::Character bc;
        // The bot joins the same team as its members, so the scan also meets the bot itself and
        // must not return it.
        Join(m.f(), bc, bot, 1);
        m.f().Add(bot, bc);
        // Members: a healthy one at 5 (first), a knocked-down one at 5, a healthy one at 5 (later),
        // and a knocked-down one out of range.
        const Sim::PlayerBattleState states[] = {Sim::PlayerBattleState::Normal, Sim::PlayerBattleState::Knockdown,
                                                 Sim::PlayerBattleState::Normal, Sim::PlayerBattleState::Knockdown};
        const lockstep::FPVector2 places[] = {V(5, 0), V(0, 5), V(-5, 0), V(0, 21)};
        std::vector<EntityRef> members;
        for (int i = 0; i < 4; ++i) {
            const EntityRef e = m.Body(places[i]);
            Sim::Character mc;
            Join(m.f(), mc, e, 1);
            m.f().Add(e, mc);
            Sim::Player mp;
            mp.BattleData.State = states[i];
            m.f().Add(e, mp);
            members.push_back(e);
        }
        Sim::Player p;
        // The bot's own state is taken from this argument; its entity has no player component.
        p.BattleData.State = c.self;
        const Sim::Character self = *m.f().TryGet<Sim::Character>(bot);
        const EntityRef found = Sim::Behavior::ScanTeammates(m.f(), bot, self, p, lockstep::Transform2D{V(0, 0), FP::Zero});
        EXPECT_EQ(found, members[c.wanted]) << c.name;
    }
}

}  // namespace

namespace {

// In phase 3 the bot needs about 0.7 of its hit points, a shield, a shield level above 1 or a
// burger, and no fewer hit points than the opponent. In phase 4 these demands fall away and a weak
// bot still fights unless it is below half the opponent: 100 against 200 is enough, 100 against
// 202 is not, as half is 101.
TEST(BotBehaviour, WinnableFightsByPhaseAndHitPoints) {
    struct Case {
        const char* name;
        std::int16_t phase;
        std::int32_t hp, maxHp, shield, maxShield;
        std::int16_t shieldLevel, burgers;
        std::int32_t oppHp;
        bool winnable;
    };
    // MaxHP 65536 + 0: the 0.69994 test is exact at HP 45871.
    const std::vector<Case> cases = {
        {"phase 3, HP exactly at the fraction", 3, 45870, 65535, 1, 1, 2, 0, 100, true},
        {"phase 3, one below the fraction", 3, 45869, 65535, 1, 1, 2, 0, 100, false},
        {"phase 3, no shield", 3, 60000, 65536, 0, 0, 2, 0, 100, false},
        {"phase 3, level 1 without burger", 3, 60000, 65535, 1, 1, 1, 0, 100, false},
        {"phase 3, weaker than the opponent", 3, 60000, 65535, 1, 1, 2, 0, 70000, false},
        {"phase 4, low but not below half the opponent", 4, 100, 65536, 0, 0, 0, 0, 200, true},
        {"phase 4, low and below half the opponent", 4, 100, 65536, 0, 0, 0, 0, 202, false},
    };
    for (const Case& c : cases) {
        combattest::Match m;
        Sim::DangerZone zone;
        // The phase is read from the zone in the frame and is not passed in, so each case needs a
        // zone entity of its own.
        zone.Phase = c.phase;
        zone.LastPhase = 6;
        zone.Radius = FP(1000);
        const EntityRef z = m.f().Create();
        m.f().Add(z, zone);
        auto fighter = [&](lockstep::FPVector2 at, std::int32_t hp, std::int32_t maxHp) {
            const EntityRef e = m.Body(at);
            m.f().Add(e, Sim::Character{});
            Sim::Health h;
            h.Current = hp;
            h.Max = maxHp;
            m.f().Add(e, h);
            return e;
        };
        const EntityRef bot = fighter(V(0, 0), c.hp, c.maxHp);
        Sim::Player p;
        p.Shield = c.shield;
        p.MaxShield = c.maxShield;
        p.ShieldLevel = c.shieldLevel;
        p.BugerCount = c.burgers;
        m.f().Add(bot, p);
        // The opponent is at full health and has no player component, so its hit points are all
        // that counts on its side.
        const EntityRef opponent = fighter(V(3, 0), c.oppHp, c.oppHp);
        EXPECT_EQ(Sim::Behavior::IsWinnable(m.f(), bot, opponent), c.winnable) << c.name;
    }
}

}  // namespace

}  // namespace bot_test
