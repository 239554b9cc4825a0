/*
 * Drives IngameController through scripted matches and checks its local state, followed character,
 * change events, emoticons and voice keys. A test shapes the simulation frame first, then delivers
 * an event or invokes a callback, and runs Steps where the outcome needs time. Table tests that
 * involve a match build a new ScriptedMatch per row, so no row inherits state from the one before;
 * the TEST_F tests use the fixture that gtest makes. Thirty steps make one second, which the timed
 * expectations rely on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/Game/tests/HubFixture.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/SessionManager.h"

namespace ingame_controller_test {
using hubtest::HubFixture;
using GS = IngameController::GameState;
using lockstep::EntityRef;

namespace {

class IngameControllerTest : public HubFixture {};

// One behaviour of the scripted match and what follows from it.
struct Script {
    const char* name;
    // Takes the base fixture, yet the bodies cast it down to ScriptedMatch. The cast holds because
    // the loop below passes nothing else; running a script with another HubFixture subclass would
    // be undefined behaviour.
    std::function<void(HubFixture&)> run;  // from Playing (local player followed)
    GS state;                              // the local state at the end
    std::vector<GS> changes;               // change events raised on the way
    std::vector<std::string> voices;
};

// A HubFixture that a table test can create as a plain local object. gtest leaves TestBody pure
// virtual, so the empty override makes the class concrete. gtest calls SetUp and TearDown only on
// objects it creates itself, so what these rows need has to come from constructors and
// destructors.
class ScriptedMatch : public HubFixture {
public:
    void TestBody() override {}
    using HubFixture::changes;
    using HubFixture::controller;
};

Sim::EventPlayerDestroyEvent Destroyed(EntityRef target, EntityRef source) {
    Sim::EventPlayerDestroyEvent e;
    e.Target = target;
    e.Source = source;
    return e;
}

Sim::EventTeamResult Result(std::int32_t rank, std::vector<std::int64_t> uids) {
    Sim::EventTeamResult e;
    e.Rank = rank;
    e.Team = 1;
    e.UIDs = std::move(uids);
    return e;
}


TEST(IngameControllerScript, BehaviourToOutcome) {
    const std::vector<Script> scripts = {
        {"local player destroyed: defeat 2.0 s later, not a frame before",
         [](HubFixture& h) {
             auto& fx = static_cast<ScriptedMatch&>(h);
             fx.Kill(0);
             fx.Deliver(Destroyed(fx.Entity(0), fx.Entity(2)));
             EXPECT_EQ(fx.controller->LocalGameState(), GS::DefeatDelay);
             // 59 / 30 = 1.967 s is still inside the delay and the 60th step reaches 2.0 s, so
             // checking both sides pins the change to a single step.
             fx.Steps(59);  // 1.967 s
             EXPECT_EQ(fx.controller->LocalGameState(), GS::DefeatDelay);
             fx.Steps(1);   // 2.0 s
         },
         GS::Defeat, {GS::DefeatDelay, GS::Defeat}, {}},
        {"local player destroyed in a round battle: straight to spectating",
         [](HubFixture& h) {
             auto& fx = static_cast<ScriptedMatch&>(h);
             fx.Frame().Add(fx.Frame().Create(), Sim::RoundData{});
             fx.Kill(0);
             fx.Deliver(Destroyed(fx.Entity(0), fx.Entity(2)));
             // 70 steps are 2.33 s, longer than the 2.0 s defeat delay, so a DefeatDelay or Defeat
             // that still followed would show up in the changes.
             fx.Steps(70);
         },
         GS::Spectating, {GS::Spectating}, {}},
        {"rank 1 without the own UID: lose, Gameover, Reward at 3.25 s",
         [](HubFixture& h) {
             auto& fx = static_cast<ScriptedMatch&>(h);
             fx.Deliver(Result(1, {20, 21}));
             // 97 / 30 = 3.233 s falls short of 3.25 s and 98 / 30 = 3.267 s is past it, so the
             // change lands on the 98th step. The limit is no multiple of a step, which keeps the
             // check clear of rounding.
             fx.Steps(97);  // 3.233 s
             EXPECT_EQ(fx.controller->LocalGameState(), GS::FinishLose);
             fx.Steps(1);   // 3.267 s
         },
         GS::Reward, {GS::FinishLose, GS::Reward}, {"Gameover"}},
        {"rank 1 with the own UID: win, Victory, Reward at 3.75 s",
         [](HubFixture& h) {
             auto& fx = static_cast<ScriptedMatch&>(h);
             fx.Deliver(Result(1, {hubtest::kLocalUID, 11}));
             fx.Steps(112);  // 3.733 s
             EXPECT_EQ(fx.controller->LocalGameState(), GS::FinishWin);
             fx.Steps(1);    // 3.767 s
         },
         GS::Reward, {GS::FinishWin, GS::Reward}, {"Victory"}},
        {"a result of another rank changes nothing",
         [](HubFixture& h) { static_cast<ScriptedMatch&>(h).Deliver(Result(2, {hubtest::kLocalUID})); }, GS::Playing, {}, {}},
        {"a new round during RoundFinish returns to Ready_1 silently",
         [](HubFixture& h) {
             auto& fx = static_cast<ScriptedMatch&>(h);
             // The verified frame drives both changes, but only RoundFinish is expected in the
             // list: the return to Ready_1 shows in the state alone, so a listener to the change
             // event does not hear of the new round.
             fx.SetVerifiedState(Sim::GameState::RoundFinish);
             fx.Steps(1);
             EXPECT_EQ(fx.controller->LocalGameState(), GS::RoundFinish);
             fx.SetVerifiedState(Sim::GameState::Ready_1);
             fx.Steps(1);
         },
         GS::Ready_1, {GS::RoundFinish}, {}},
        {"the state set to its own value raises nothing and keeps the time",
         [](HubFixture& h) {
             auto& fx = static_cast<ScriptedMatch&>(h);
             // Three steps add 0.1 s to the state's time. Had the repeated set restarted the
             // clock, it would read near zero; the bound of 0.09 leaves room for floating-point
             // error.
             fx.Steps(3);
             fx.controller->SetLocalGameState(GS::Playing);
             EXPECT_GT(fx.controller->LocalGameStateTime(), 0.09);
         },
         GS::Playing, {}, {}},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        ScriptedMatch fx;
        // Ready_1 follows the local player and turns to Playing with the verified frame.
        EXPECT_EQ(fx.controller->LocalGameState(), GS::Ready_1);
        fx.SetVerifiedState(Sim::GameState::Playing);
        fx.Steps(1);
        EXPECT_EQ(fx.controller->LocalGameState(), GS::Playing);
        EXPECT_EQ(fx.controller->CurrentReference(), fx.Entity(0));
        EXPECT_EQ(fx.changes, (std::vector<GS>{GS::Playing}));
        // Drops the Playing event of the lead-in, so that a script's list holds just what the
        // script caused.
        fx.changes.clear();

        s.run(fx);
        EXPECT_EQ(fx.controller->LocalGameState(), s.state);
        EXPECT_EQ(fx.changes, s.changes);
        EXPECT_EQ(fx.voices->keys, s.voices);
    }
}

TEST_F(IngameControllerTest, AWinSendsTheVictoryEmoticonOfflineOncePerLocalSlot) {
    StartPlaying();
    Deliver(Result(1, {hubtest::kLocalUID}));
    // Every slot of this machine's session is local; nothing went to a room (none is joined).
    std::vector<Delivery> expected;
    for (std::int32_t i = 0; i < runner->Session()->LocalPlayerCount(); ++i) expected.push_back({0, i, hubtest::kVictoryEmoticon});
    EXPECT_EQ(delivered, expected);
    EXPECT_EQ(TarvelManager::Instance()->RoomClient(), nullptr);
    delivered.clear();
    controller->SendEmoticon(9999);  // no row: nothing
    EXPECT_TRUE(delivered.empty());
}

// Covers both ends of a kill. As the target, the followed character loses its reference by the
// time Deliver returns; the next step finds it again because only the event was sent and Entity(0)
// was not killed in the frame.
TEST_F(IngameControllerTest, AKillByTheFollowedCharacterSendsTheKillEmoticon) {
    StartPlaying();
    Sim::EventCharacterDestroyEvent e;
    e.Source = Entity(0);
    e.Target = Entity(2);
    Deliver(e);
    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(delivered.front().value, hubtest::kKillEmoticon);
    // The followed character destroyed: the reference goes without an event and is found again.
    std::vector<EntityRef> refs;
    controller->OnCurrentReferenceChanged.Subscribe([&](EntityRef r) { refs.push_back(r); });
    e.Source = Entity(2);
    e.Target = Entity(0);
    Deliver(e);
    EXPECT_EQ(controller->CurrentReference(), EntityRef::None);
    EXPECT_TRUE(refs.empty());
    Steps(1);
    EXPECT_EQ(controller->CurrentReference(), Entity(0));
}

// A successor is sought in a fixed order: living teammate, killer, then a living player at the
// random index. The rows rule out the earlier choices by killing more players.
TEST(IngameControllerReservation, ADestroyedWatchedPlayerIsReplacedInOrder) {
    struct Case {
        const char* name;
        std::size_t watched;    // followed player (index)
        std::vector<std::size_t> dead;  // besides the watched one
        std::size_t source;
        // Makes the random choice predictable: with players 0 and 1 dead the living ones are 2 and
        // 3, and index 1 picks 3. In the killer row the index is 0, which would give 2, so the
        // expected 3 can come only from the killer.
        std::int32_t pick;      // the seeded random index
        std::optional<std::size_t> reserved;
    };
    const std::vector<Case> cases = {
        {"a living teammate first", 0, {}, 2, 0, 1},
        {"then the killer, when a player", 0, {1}, 3, 0, 3},
        {"then any living player (seeded)", 0, {1}, 0, 1, 3},  // self-destroyed: living 2, 3; pick 1
        {"none living: nothing reserved", 0, {1, 2, 3}, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMatch fx;
        fx.StartPlaying();
        fx.pick = c.pick;
        for (std::size_t d : c.dead) fx.Kill(d);
        // The deaths go into the frame before the event, because the successor is chosen while the
        // event is delivered.
        fx.Kill(c.watched);
        fx.Deliver(Destroyed(fx.Entity(c.watched), fx.Entity(c.source)));
        if (c.reserved) {
            ASSERT_TRUE(fx.controller->ReservedReference().has_value());
            EXPECT_EQ(*fx.controller->ReservedReference(), fx.Entity(*c.reserved));
        } else {
            EXPECT_FALSE(fx.controller->ReservedReference().has_value());
        }
    }
}

// The candidates depend on who is watched: a member of the local team narrows them to that team's
// living players while there are some; otherwise they are the living players of the match. Left
// and Right move one place and wrap.
TEST_F(IngameControllerTest, SpectatingCyclesThroughLivingPlayersWithWrap) {
    StartPlaying();
    Kill(0);  // the local player is dead; its team has mate 1 alive
    struct Step {
        std::size_t from;
        DirectionType direction;
        std::size_t to;
        // False kills mate 1 before the step. Nothing here revives a player, so the rows with
        // false have to stay at the end of the table.
        bool mateAlive;
    };
    const std::vector<Step> steps = {
        // Watching team 2: every living player (1, 2, 3) in iteration order, wrapping.
        {2, DirectionType::Right, 3, true},
        {3, DirectionType::Right, 1, true},
        {2, DirectionType::Left, 1, true},
        {2, DirectionType::Top, 2, true},  // other directions do nothing
        // Watching the local team while it has living players: only those (mate 1).
        {1, DirectionType::Right, 1, true},
        // The mate dead too: 2 and 3 are left; Left from the first wraps to the last.
        {2, DirectionType::Left, 3, false},
        {3, DirectionType::Right, 2, false},
    };
    for (const Step& s : steps) {
        if (!s.mateAlive) Kill(1);
        controller->SetCurrentReference(Entity(s.from));
        controller->SpectatingTargetChange(s.direction);
        EXPECT_EQ(controller->CurrentReference(), Entity(s.to)) << s.from << " " << static_cast<int>(s.direction);
    }
    // The reference missing from the candidates: Right takes the first, Left the last.
    controller->SetCurrentReference(Entity(0));
    // Player 0 is dead and so no candidate; with mate 1 dead too the list is {2, 3}, which makes 2
    // the first and 3 the last.
    Frame().TryGet<Sim::Character>(Entity(0))->Team = 3;
    controller->SpectatingTargetChange(DirectionType::Right);
    EXPECT_EQ(controller->CurrentReference(), Entity(2));
    controller->SetCurrentReference(Entity(0));
    controller->SpectatingTargetChange(DirectionType::Left);
    EXPECT_EQ(controller->CurrentReference(), Entity(3));
}

// The mapping loses detail: Playing, DefeatDelay, Defeat and Spectating share the simulation's
// Playing, since the match goes on after the local player is out. The row with 42 pins the
// fallback, where an unlisted value comes out as Result.
TEST_F(IngameControllerTest, MappingOfLocalStates) {
    const std::vector<std::pair<GS, Sim::GameState>> table = {
        {GS::Ready_1, Sim::GameState::Ready_1},       {GS::Ready_2, Sim::GameState::Ready_2},
        {GS::Playing, Sim::GameState::Playing},       {GS::DefeatDelay, Sim::GameState::Playing},
        {GS::Defeat, Sim::GameState::Playing},        {GS::Spectating, Sim::GameState::Playing},
        {GS::RoundFinish, Sim::GameState::RoundFinish}, {GS::FinishWin, Sim::GameState::Finish},
        {GS::FinishLose, Sim::GameState::Finish},     {GS::Reward, Sim::GameState::Result},
        {static_cast<GS>(42), Sim::GameState::Result},
    };
    for (const auto& [local, sim] : table) EXPECT_EQ(IngameController::GetMatchOskamirState(local), sim) << static_cast<int>(local);
}

TEST(IngameControllerResync, TheResyncRebuildsTheLocalState) {
    struct Case {
        const char* name;
        Sim::GameState verified;
        bool localDead;
        GS state;
        std::vector<GS> changes;
        // Whether Entity(0) is the current reference afterwards. This holds in the dead case too:
        // the dead player stays current while the living one is only reserved.
        bool followsLocal;
    };
    const std::vector<Case> cases = {
        {"finished: Reward without an event", Sim::GameState::Finish, false, GS::Reward, {}, false},
        {"alive: Playing without an event, the local player followed", Sim::GameState::Playing, false, GS::Playing, {}, true},
        {"dead: spectating through the setter, a living player reserved", Sim::GameState::Playing, true, GS::Spectating,
         {GS::Spectating}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMatch fx;
        fx.SetVerifiedState(c.verified);
        if (c.localDead) fx.Kill(0);
        std::vector<EntityRef> refs;
        fx.controller->OnCurrentReferenceChanged.Subscribe([&](EntityRef r) { refs.push_back(r); });
        lockstepview::DefaultRunner::GameResynced.Invoke(*fx.runner, fx.Frame());
        EXPECT_EQ(fx.controller->LocalGameState(), c.state);
        EXPECT_EQ(fx.changes, c.changes);
        EXPECT_EQ(fx.controller->CurrentReference(), c.followsLocal ? fx.Entity(0) : EntityRef::None);
        EXPECT_EQ(fx.controller->ReservedReference().has_value(), c.localDead);
    }
}

// The keys join the pilot's name, Medusa for player 0, with a suffix for the event. A voice needs
// the followed character to take part in the event and the local state to be Playing.
TEST(IngameControllerVoices, PilotVoicesOfTheFollowedCharacterWhilePlaying) {
    struct Case {
        const char* name;
        bool playing;
        std::function<void(ScriptedMatch&)> event;
        std::vector<std::string> voices;
    };
    auto destroy = [](std::size_t target, std::size_t source) {
        return [=](ScriptedMatch& fx) {
            Sim::EventCharacterDestroyEvent e;
            e.Target = fx.Entity(target);
            e.Source = fx.Entity(source);
            fx.Deliver(e);
        };
    };
    auto skill = [](Sim::PlayerEventType type, std::size_t source) {
        return [=](ScriptedMatch& fx) {
            Sim::EventPlayerEvent e;
            e.Source = fx.Entity(source);
            e.EventType = type;
            fx.Deliver(e);
        };
    };
    const std::vector<Case> cases = {
        {"a kill", true, destroy(2, 0), {"MedusaKill"}},
        {"destroyed", true, destroy(0, 2), {"MedusaDestroy"}},
        {"another's kill", true, destroy(3, 2), {}},
        {"skill 1", true, skill(Sim::PlayerEventType::PilotSkill1, 0), {"MedusaSkill01"}},
        {"skill 2", true, skill(Sim::PlayerEventType::PilotSkill2, 0), {"MedusaSkill02"}},
        {"a robot skill", true, skill(Sim::PlayerEventType::RobotSkill1, 0), {}},
        {"another's skill", true, skill(Sim::PlayerEventType::PilotSkill1, 1), {}},
        {"before the match plays", false, skill(Sim::PlayerEventType::PilotSkill1, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMatch fx;
        // Run for the row that is not playing as well: with the local player already followed
        // there, the state is the only reason left for silence.
        fx.Steps(1);  // Ready_1: the local player is found
        if (c.playing) fx.StartPlaying();
        c.event(fx);
        EXPECT_EQ(fx.voices->keys, c.voices);
    }
}


class RecordingPopups final : public MatchManager::IPopups {
public:
    std::vector<std::string> captions;
    void ShowToast(std::string_view, float) override {}
    void ShowToastText(const std::string&, float) override {}
    void ShowCommonPopup(std::string_view, std::string_view captionKey, std::function<void()>, bool) override {
        captions.emplace_back(captionKey);
    }
};

// Follows the subscription over the controller's life: one made while the session exists answers
// the failed restoration with a popup and the end of the runners. Once destroyed it must have let
// go, or the second Invoke would reach a dead object.
TEST_F(IngameControllerTest, TheSessionsFailedRoomRestorationEndsTheMatchWhileTheControllerLives) {
    SessionManager* session = SessionManager::Instance();
    ASSERT_NE(session, nullptr);
    // A controller made while the session exists hears it.
    eng.DestroyImmediate(controller);
    controller = &hub->AddComponent<IngameController>();
    auto popups = std::make_shared<RecordingPopups>();
    MatchManager::SetPopups(popups);
    session->OnTarvelConnectionRestorationFailed.Invoke();
    EXPECT_EQ(popups->captions, (std::vector<std::string>{"TextConnectErrorDesc"}));
    EXPECT_EQ(lockstepview::DefaultRunner::Default(), nullptr) << "the runners end";
    // Once the controller is gone, the session's event reaches nothing.
    eng.DestroyImmediate(controller);
    session->OnTarvelConnectionRestorationFailed.Invoke();
    EXPECT_EQ(popups->captions.size(), 1u);
    // The hook is static, so without this the recorder would stay installed for later tests in the
    // same process.
    MatchManager::SetPopups(nullptr);
}


}  // namespace
}  // namespace ingame_controller_test
