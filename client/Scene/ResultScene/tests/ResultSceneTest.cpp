// The result scene: the placing table, the lobby hand-over, the count-ups, the winner panel's
// timeline and MVP, the custom-room grouping and the name cut; the scene itself over a fresh
// engine with the account model, the match manager's held results and a scripted publisher kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/Common/ModelRenderer.h"
#include "client/Game/HudInterfaces.h"
#include "client/Lobby/AchievementCondition.h"
#include "client/Lobby/MissionSlot.h"
#include "client/Lobby/Poster.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/Scene/ResultScene/FriendlyMatchResultPanel.h"
#include "client/Scene/ResultScene/ResultDirect.h"
#include "client/Scene/ResultScene/ResultPanel.h"
#include "client/Scene/ResultScene/ResultSceneController.h"
#include "client/Scene/ResultScene/WinnerPanel.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/User/BasicStructure.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/tests/UserFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StoredSettings.h"
#include "platform/pelk/ScriptedKit.h"
#include "tables/MatchTables.h"
#include "tables/MissionTables.h"
#include "tables/UnitTables.h"

namespace {

using resultscene::GetDirectData;

// ---- the rules without a scene -------------------------------------------------------------------

struct DirectCase {
    // One row of the table: the team size and rank that go in, and the four strings expected back.
    int playerCount, rank;
    const char* background;  // nullptr: nothing
    const char* trigger;
    const char* animation;
    const char* voice;  // nullptr: none
};

// Walks the edges of each rank band. Squads of three step at ranks 1, 2, 3 and 4, duos lose from
// rank 7 and solo players from rank 10. Rank 0 in a squad gets the second-place look, and team
// sizes 0 and 5 give no data at all.
TEST(ResultDirect, PlacingTable) {
    const DirectCase cases[] = {
        {3, 1, "Sprites/Result/result_bg01", "Champion", "Victory", "MedusaVictory"},
        {3, 2, "Sprites/Result/result_bg02", "Excellent", "Signature", nullptr},
        {3, 0, "Sprites/Result/result_bg02", "Excellent", "Signature", nullptr},
        {3, 3, "Sprites/Result/result_bg03", "NotBad", "Idle", nullptr},
        {3, 4, "Sprites/Result/result_bg04", "Oops", "Lose2", "MedusaLose"},
        {2, 3, "Sprites/Result/result_bg02", "Excellent", "Victory", nullptr},
        {2, 6, "Sprites/Result/result_bg03", "NotBad", "Idle", nullptr},
        {2, 7, "Sprites/Result/result_bg04", "Oops", "Lose2", "MedusaLose"},
        {1, 2, "Sprites/Result/result_bg02", "Excellent", "Victory", nullptr},
        {1, 4, "Sprites/Result/result_bg03", "NotBad", "Idle", nullptr},
        {1, 9, "Sprites/Result/result_bg03", "NotBad", "Idle", nullptr},
        {1, 10, "Sprites/Result/result_bg04", "Oops", "Lose2", "MedusaLose"},
        {5, 1, nullptr, nullptr, nullptr, nullptr},
        {0, 10, nullptr, nullptr, nullptr, nullptr},
    };
    std::vector<std::pair<int, int>> draws;
    auto random = [&draws](int lo, int hi) {
        draws.emplace_back(lo, hi);
        return 2;
    };
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "players " << c.playerCount << " rank " << c.rank);
        const auto data = GetDirectData(c.rank, 101, c.playerCount, random);
        // The "-" stands for an absent value on both sides, so a null in the table matches an
        // empty optional and a mismatch still prints something readable.
        EXPECT_EQ(data.BackgroundPath.value_or("-"), c.background ? c.background : "-");
        EXPECT_EQ(data.BackgroundAnimationKey.value_or("-"), c.trigger ? c.trigger : "-");
        EXPECT_EQ(data.AnimationKey.value_or("-"), c.animation ? c.animation : "-");
        EXPECT_EQ(data.VoicePath.value_or("-"), c.voice ? c.voice : "-");
        // A sound effect is expected exactly where a background is, so the table needs no column
        // for it.
        EXPECT_EQ(data.SfxPath.has_value(), c.background != nullptr);
    }
    // The lose animation is drawn from [1, 4).
    ASSERT_EQ(draws.size(), 3u);
    // Three rows lose, and those alone draw a number; the other rows must leave the random source
    // untouched.
    EXPECT_EQ(draws[0], std::make_pair(1, 4));
    // A pilot id that names no pilot type gives its number.
    EXPECT_EQ(GetDirectData(1, 999, 1, random).VoicePath.value_or(""), "999Victory");
}

// Builds one reward change of the kind the server lists in a player's result. The value may be
// negative, as for lost trophies.
PFinalRewardDeltaPerItem Delta(RewardType type, int master, std::int64_t value) {
    PFinalRewardDeltaPerItem item;
    PRewardDelta& origin = rk::proto::EnsurePresent(item.OriginDelta);
    origin.ERewardType = type;
    origin.MasterID = master;
    origin.DeltaValue = value;
    return item;
}

// Builds a player's end-of-game result. The deltas go under key 0 of the map; with no deltas the
// map is present but empty, which is a different input from having no result at all.
C2G::EndGamePlayerSig PlayerResult(int rank, std::vector<PFinalRewardDeltaPerItem> deltas, int grimoire = 0) {
    C2G::EndGamePlayerSig sig;
    sig.rank = rank;
    auto& map = rk::proto::EnsurePresent(sig.finalDeltas);
    if (!deltas.empty()) {
        std::vector<std::optional<PFinalRewardDeltaPerItem>> list(deltas.begin(), deltas.end());
        map.Set(0, std::move(list));
    }
    rk::proto::EnsurePresent(sig.battleStatisticInfo).totalGetGrimoire = grimoire;
    return sig;
}

class RewardsTest : public usertest::UserFixture {};

// Checks what ApplyRewards writes to the lobby structure and what it returns. The cases share one
// lobby object, so the 0 gold expected after the first case's 500 also proves that the values are
// replaced and not added up.
TEST_F(RewardsTest, SumsGoToTheLobbyInBits) {
    auto& lobby = *session->LobbyReward;
    struct Case {
        const char* name;
        std::vector<PFinalRewardDeltaPerItem> deltas;
        std::int32_t gold, pass, trophy;
        const char* trophyText;
        std::int64_t exp;
    };
    // In the mixed case the 50 of currency 2 must not reach the gold total. A trophy loss is
    // stored as -5 but shown as "0". Two gains of 2147483647 add up to 4294967294, which is held
    // at 2147483647 instead of wrapping to a negative number.
    const Case cases[] = {
        {"mixed",
         {Delta(RewardType::Currency, 1, 500), Delta(RewardType::Currency, 2, 50), Delta(RewardType::PassPoint, 0, 30),
          Delta(RewardType::Trophy, 0, 12), Delta(RewardType::PilotExp, 101, 80)},
         500, 30, 12, "+12", 80},
        {"trophy loss", {Delta(RewardType::Trophy, 0, -5)}, 0, 0, -5, "0", 0},
        {"sums past 32 bits clamp",
         {Delta(RewardType::Currency, 1, 0x7FFFFFFF), Delta(RewardType::Currency, 1, 0x7FFFFFFF)},
         0x7FFFFFFF, 0, 0, "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sig = PlayerResult(3, c.deltas, 4);
        const auto summary = resultscene::ApplyRewards(&sig, lobby, 100);
        EXPECT_EQ(lobby.GetCurrency(CurrencyType::Gold), c.gold);
        EXPECT_EQ(lobby.PassPoint, c.pass);
        EXPECT_EQ(lobby.Trophy, c.trophy);
        EXPECT_EQ(lobby.GetCurrency(DunmothCurrencyType::Grimoire), 4);
        EXPECT_EQ(resultscene::TrophyText(lobby.Trophy), c.trophyText);
        EXPECT_EQ(summary.pilotExp, c.exp);
    }
    // Empty deltas and a missing result: every entry 0, the grimoire too.
    for (bool missing : {false, true}) {
        // The fields start at 9 so that a zero afterwards must have been written by the call. The
        // result carries a grimoire count of 4, yet with empty deltas the lobby still ends at 0.
        lobby.SetCurrency(CurrencyType::Gold, 9);
        lobby.PassPoint = 9;
        lobby.Trophy = 9;
        lobby.SetCurrency(DunmothCurrencyType::Grimoire, 9);
        const auto sig = PlayerResult(3, {}, 4);
        const auto summary = resultscene::ApplyRewards(missing ? nullptr : &sig, lobby, 0);
        EXPECT_EQ(lobby.GetCurrency(CurrencyType::Gold), 0);
        EXPECT_EQ(lobby.PassPoint, 0);
        EXPECT_EQ(lobby.Trophy, 0);
        EXPECT_EQ(lobby.GetCurrency(DunmothCurrencyType::Grimoire), 0);
        // Total and gain are both 0 here, and that equality alone must not count as a first game.
        EXPECT_FALSE(summary.firstGameAnalytics);
    }
    // First-game analytics: the account's total equals this match's gain, not one more.
    const auto sig = PlayerResult(3, {Delta(RewardType::Trophy, 0, 12)});
    // A gain of 12 with an account total of 12 means there was nothing before this match; a total
    // of 13 means one trophy was already there.
    EXPECT_TRUE(resultscene::ApplyRewards(&sig, lobby, 12).firstGameAnalytics);
    EXPECT_FALSE(resultscene::ApplyRewards(&sig, lobby, 13).firstGameAnalytics);
}

// The count-up runs for 0.5 s, so t = 0.25 is halfway: 5 gives 2.5 and shows 2, 7 gives 3.5 and
// shows 4. The prefix is put in front unchanged, hence "+-2" for a negative end, and a time past
// the duration stays at the end value.
TEST(ResultDirect, CountUpTextRoundsHalvesToEven) {
    struct Case {
        std::int64_t end;
        float t;
        const char* text;
    } cases[] = {
        {80, 0.0f, "+0"}, {5, 0.25f, "+2"}, {7, 0.25f, "+4"}, {-5, 0.25f, "+-2"}, {80, 0.5f, "+80"}, {80, 0.7f, "+80"},
    };
    for (const Case& c : cases) EXPECT_EQ(resultscene::CountUpText(0, c.end, c.t, 0.5f, "+"), c.text) << c.end << " at " << c.t;
}

// Names are limited to eight UTF-16 units, with dots added only if something was cut. The emoji
// takes four bytes in UTF-8 but counts as two units, so neither the byte length nor the number of
// characters gives the right place to cut.
TEST(ResultDirect, NameCutKeepsSurrogatePairsWhole) {
    const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
    struct Case {
        std::string name, shown;
    } cases[] = {
        {"abcdefgh", "abcdefgh"},
        {"abcdefghi", "abcdefgh..."},
        {"abcdefg" + smile + "x", "abcdefg..."},             // the pair would be units 8-9: cut before it
        {"abcdef" + smile + "xy", "abcdef" + smile + "..."},  // the pair is units 7-8: kept
        {"abcdef" + smile, "abcdef" + smile},                 // exactly 8 units
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(resultscene::CutName(c.name), c.shown);
}

// A tie goes to the earlier entry, so {1, 3, 3} gives index 1, and an empty list gives -1. The
// second half shows that the own entry changes places with the first one: 1, 2, 3 becomes 3, 2, 1.
TEST(ResultDirect, MvpIsTheFirstStrictlyHighest) {
    EXPECT_EQ(resultscene::MvpIndex({0, 0, 0}), 0);
    EXPECT_EQ(resultscene::MvpIndex({1, 3, 3}), 1);
    EXPECT_EQ(resultscene::MvpIndex({2, 1, 5}), 2);
    EXPECT_EQ(resultscene::MvpIndex({}), -1);
    std::vector<UITopPlayerInfo> players(3);
    players[0].playerUID = 1;
    players[1].playerUID = 2;
    players[2].playerUID = 3;
    resultscene::MoveOwnEntryFirst(players, 3);
    EXPECT_EQ(players[0].playerUID, 3);
    EXPECT_EQ(players[2].playerUID, 1);
}

// ---- the scene ------------------------------------------------------------------------------------

class FakeVoice final : public engine::Component, public IVoiceController {
public:
    void PlayVoice(std::string_view key) override { played.emplace_back(key); }
    engine::AudioSource* PlayVoiceForce(std::string_view key) override {
        played.emplace_back(key);
        return nullptr;
    }
    // The requested keys in order of the calls, from both kinds of request, so a test can check
    // for silence as well as for a count.
    std::vector<std::string> played;
};

// Opens the real result scene with a scripted kit, small rule and mission tables and a recording
// voice service. A test fills the match manager and session first and then calls Open, because the
// panels read those values when they start.
class ResultSceneTest : public usertest::UserFixture {
protected:
    ResultSceneTest() {
        static const bool registered = [] {
            RegisterSound();
            RegisterPopup();
            RegisterSceneBridge();
            RegisterResultScene();
            engine::RegisterScene("Lobby", [](engine::Scene) { engine::GameObject::Create("LobbyStandIn"); });
            engine::RegisterScene("Restart", [](engine::Scene) { engine::GameObject::Create("RestartStandIn"); });
            return true;
        }();
        (void)registered;
        kit = std::make_shared<pelk::ScriptedKit>();
        PelkManager::UseKit(kit);
        PelkManager::Instance()->SetIsInitialized(true);
        // A fixed draw keeps the panel's random choices the same on every run.
        ResultPanel::Random = [](int, int) { return 1; };
        // Each rule set id equals its team size, so a test picks solo, duo or squad by setting
        // RuleSetID to 1, 2 or 3.
        auto ruleSet = [](int id, int count) {
            RuleSetTableRow r;
            r.RuleSetID = id;
            r.PlayerCount = count;
            return r;
        };
        usertest::Load<RuleSetTable>({ruleSet(1, 1), ruleSet(2, 2), ruleSet(3, 3)});
        auto mission = [](int id, const char* condition) {
            MissionTableRow r;
            r.Id = id;
            r.ConditionEnumString = condition;
            return r;
        };
        // The last number of each condition is the count needed to complete the mission: 10 for
        // mission 11, 3 for mission 12 and 5 for mission 13.
        usertest::Load<MissionTable>({mission(11, "1/Kill/10"), mission(12, "1/UseUnit_Play/1/101/3"), mission(13, "1/Play/5")});
        AchievementCondition::Clear();
        // The account and the match's own player share the id 9001; the winner and friendly panels
        // are tested on finding the own entry by it.
        session->Basic->UID = 9001;
        match = MatchManager::Instance();
        match->RuleSetID = 1;
        PlayerGameInfo me;
        me.playerUID = 9001;
        me.pilotMasterID = 101;
        match->PlayerInfo = me;
        voiceObject = &eng.CreateObject("Voice");
        // The registry holds a pointer to this component, so the object has to outlive the scene
        // change made by Open.
        eng.DontDestroyOnLoad(*voiceObject);
        voice = &voiceObject->AddComponent<FakeVoice>();
        HudRegistry::SetService<IVoiceController>(voice, voiceObject);
    }
    // Runs before the base fixture is torn down, so the registry lets go of the voice component
    // while its object still exists, and the kit is not left installed for the next test.
    ~ResultSceneTest() override {
        HudRegistry::Clear();
        PelkManager::UseKit(nullptr);
    }

    // The frame after the load lets the new scene start its components, so a test can look at
    // their state as soon as this returns.
    void Open() {
        eng.Scenes().LoadScene("Result");
        Frames(1);
    }
    // Returns the first match below the scene's first root object, or null. Inactive objects are
    // searched too, which the tests need to reach a panel that is still hidden.
    template <typename T>
    T* Find() {
        for (auto* c : eng.Scenes().GetActiveScene().GetRootGameObjects().front()->GetComponentsInChildren<T>(true)) return c;
        return nullptr;
    }
    // Turns seconds into frames at 60 per second, rounded to the nearest: 1.9 s is 114 frames and
    // 5.05 s is 303.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    std::string ActiveScene() { return eng.Scenes().GetActiveScene().Name(); }

    std::shared_ptr<pelk::ScriptedKit> kit;
    MatchManager* match = nullptr;
    engine::GameObject* voiceObject = nullptr;
    FakeVoice* voice = nullptr;
};

// Follows one squad match from the placing to the way back to the lobby. The account holds 40
// trophies against a gain of 12, so this is not a first game and no analytics event may be sent.
TEST_F(ResultSceneTest, PlacingRewardsAndCountUps) {
    session->Pilot->Entries.emplace_back(PilotData{});
    session->Pilot->Entries.back().Trophy = 40;
    match->RuleSetID = 3;
    match->LatestPlayerResult =
        PlayerResult(2, {Delta(RewardType::Currency, 1, 500), Delta(RewardType::PassPoint, 0, 30), Delta(RewardType::Trophy, 0, 12),
                         Delta(RewardType::PilotExp, 101, 80)});
    Open();
    ResultPanel* panel = Find<ResultPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->directData.BackgroundAnimationKey.value_or(""), "Excellent");
    EXPECT_EQ(panel->directData.AnimationKey.value_or(""), "Signature");
    EXPECT_TRUE(voice->played.empty());  // no voice for a squad's second place
    EXPECT_EQ(panel->RankText->GetText(), "2");
    EXPECT_EQ(panel->RewardPilotTrophy->GetText(), "+12");
    EXPECT_EQ(session->LobbyReward->GetCurrency(CurrencyType::Gold), 500);
    // The win music belongs to first place; second place already plays the other track, although
    // its background is "Excellent".
    EXPECT_TRUE(panel->LoseBGM->ActiveSelf());
    EXPECT_FALSE(panel->WinBGM->ActiveSelf());
    // The texts at their final values at once, then the count-ups: pass from 2.0 s, the rest 2.5 s.
    EXPECT_EQ(panel->RewardRPass->GetText(), "30");
    EXPECT_EQ(panel->RewardGold->GetText(), "500");
    // By now the pass count-up has started over from "+0", while the gold still shows its final
    // value because its own wait is longer.
    Seconds(2.0);
    EXPECT_EQ(panel->RewardRPass->GetText(), "+0");
    EXPECT_EQ(panel->RewardGold->GetText(), "500");
    // The first frame after a count-up's wait shows "+0".
    for (int i = 0; i < 60 && panel->RewardGold->GetText() == "500"; ++i) Frames(1);
    // The loop above steps one frame at a time to catch the exact frame in which the gold text
    // changes, with a limit of 60 frames so a missing count-up fails the test and does not hang
    // it. By then the pass count-up has already finished.
    EXPECT_EQ(panel->RewardGold->GetText(), "+0");
    EXPECT_EQ(panel->RewardRPass->GetText(), "+30");
    Seconds(0.6);
    EXPECT_EQ(panel->RewardGold->GetText(), "+500");
    EXPECT_EQ(panel->RewardPilotExp->GetText(), "+80");
    // Not the first game: no analytics.
    EXPECT_EQ(kit->CountOf("SendEvent"), 0u);
    // The lobby button leads back (the season runs without a pass record).
    panel->LobbyButton->onClick.Invoke();
    // The pressed button is disabled against a second press; the other one is left as it was.
    EXPECT_FALSE(panel->LobbyButton->Interactable());
    EXPECT_TRUE(panel->RetryButton->Interactable());
    Frames(120);
    EXPECT_EQ(ActiveScene(), "Lobby");
}

// Covers a match that ended without a player result. The panel must show zeros, clear the old
// grimoire count and make no call to the kit, and the retry button must still lead to the lobby.
TEST_F(ResultSceneTest, WithoutPlayerResultShowsZerosAndStillLeadsBack) {
    session->LobbyReward->SetCurrency(DunmothCurrencyType::Grimoire, 7);
    Open();
    ResultPanel* panel = Find<ResultPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->HadPlayerResult());
    EXPECT_FALSE(panel->directData.BackgroundPath.has_value());
    EXPECT_EQ(panel->RewardGold->GetText(), "0");
    EXPECT_EQ(panel->RewardPilotTrophy->GetText(), "0");
    EXPECT_EQ(session->LobbyReward->GetCurrency(DunmothCurrencyType::Grimoire), 0);
    EXPECT_TRUE(kit->Calls().empty());
    panel->RetryButton->onClick.Invoke();
    Frames(120);
    EXPECT_EQ(ActiveScene(), "Lobby");
}

// The prompt needs both first place and a win count of exactly five, so the cases vary one
// condition at a time, with four and six wins on either side.
TEST_F(ResultSceneTest, ReviewPromptOnlyForFirstPlaceAtFiveWins) {
    struct Case {
        int rank, wins;
        bool review;
    } cases[] = {{1, 5, true}, {1, 4, false}, {1, 6, false}, {2, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rank << " wins " << c.wins);
        session->Pilot->Entries.assign(1, PilotData{});
        session->Pilot->Entries[0].WinCount = c.wins;
        match->LatestPlayerResult = PlayerResult(c.rank, {Delta(RewardType::Trophy, 0, 1)});
        // The kit lives through all four cases and its calls add up, so each case compares with
        // the count taken before its own scene opens.
        const std::size_t before = kit->CountOf("ShowNativeReview");
        Open();
        // The two steps bracket the prompt's delay of about 2 s: nothing may be sent at 1.9 s, and
        // the call must be there at 2.1 s.
        Seconds(1.9);
        EXPECT_EQ(kit->CountOf("ShowNativeReview"), before);
        Seconds(0.2);
        EXPECT_EQ(kit->CountOf("ShowNativeReview"), before + (c.review ? 1u : 0u));
        EXPECT_EQ(Find<ResultPanel>()->WinBGM->ActiveSelf(), c.rank == 1);
    }
}

// The account total of 12 equals the gain of 12, which makes this a first game and triggers one
// event and one log entry. The same result carries four missions to check how the slots are
// ordered.
TEST_F(ResultSceneTest, FirstGameAnalyticsAndCompletedMissionsFirst) {
    session->Pilot->Entries.assign(1, PilotData{});
    session->Pilot->Entries[0].Trophy = 12;
    auto sig = PlayerResult(5, {Delta(RewardType::Trophy, 0, 12)});
    auto mission = [](int id, int count) {
        MissionInfo m;
        m.missionMasterID = id;
        m.currentCount = count;
        return std::optional<MissionInfo>(m);
    };
    auto& missions = rk::proto::EnsurePresent(sig.missionInfo);
    // Against the goals in the mission table, 11 is open with 2 of 10, while 12 and 13 are
    // complete with 3 of 3 and 5 of 5. Mission 99 is there to show that an id without a table row
    // gets no slot.
    missions.Set(MissionType::RakmoorPass,
                          std::vector<std::optional<MissionInfo>>{mission(11, 2), mission(12, 3), mission(13, 5), mission(99, 1)});
    match->LatestPlayerResult = sig;
    Open();
    const auto names = kit->CallNames();
    ASSERT_EQ(kit->CountOf("SendEvent"), 1u);
    EXPECT_EQ(kit->CountOf("SendAnalyticsLog"), 1u);
    const auto log = std::find_if(kit->Calls().begin(), kit->Calls().end(), [](const auto& c) { return c.name == "SendAnalyticsLog"; });
    EXPECT_NE(log->detail.find("first_game_end"), std::string::npos);
    ResultPanel* panel = Find<ResultPanel>();
    std::vector<int> order;
    for (auto* slot : panel->MissionSlotParent->GetGameObject().GetComponentsInChildren<MissionSlot>(true)) {
        order.push_back(slot->MissionMasterID());
        // The slots on this panel only display progress, so their reward event has to be off.
        EXPECT_FALSE(slot->RewardEventEnabled());
    }
    // 13 and 12 are complete (the last completed on top); 11 follows; 99 has no row.
    EXPECT_EQ(order, (std::vector<int>{13, 12, 11}));
}

// Leaving after the season has run out must not go to the lobby. The player first confirms a
// popup; then the season index is stored and the game goes through the restart scene.
TEST_F(ResultSceneTest, EndedSeasonAsksThenStoresTheIndexAndRestarts) {
    PersonalSeasonInfo season;
    season.SeasonIndex = 7;
    season.ExpireDate = DeviceTime(-60);
    session->BattlePass->CurrentSeasonProgression = season;
    match->LatestPlayerResult = PlayerResult(4, {});
    Open();
    Find<ResultPanel>()->LobbyButton->onClick.Invoke();
    Frames(2);
    // The press alone must not change the scene; it waits for the popup's confirmation.
    EXPECT_EQ(ActiveScene(), "Result");
    CommonPopup* popup = nullptr;
    for (const auto& entry : PopupManager::Instance()->ActivePopups())
        if (auto* p = dynamic_cast<CommonPopup*>(entry.Popup.Get())) popup = p;
    ASSERT_NE(popup, nullptr);
    popup->OneConfirmButton->onClick.Invoke();
    Frames(10);
    // The default of -1 differs from the expected 7, so an index that was not stored makes this
    // fail.
    EXPECT_EQ(eng.Settings().GetInt(Prefs::LatestSeasonIndex(), -1), 7);
    EXPECT_EQ(ActiveScene(), "Restart");
}

// Builds a top-player entry whose name carries its id, so the text on a poster tells which entry
// landed there.
UITopPlayerInfo Top(std::int64_t uid, int kills) {
    UITopPlayerInfo p;
    p.playerUID = uid;
    p.killCount = kills;
    p.name = "P" + std::to_string(uid);
    return p;
}

// Runs the whole hand-over with no input: the winner panel plays, closes by itself and opens the
// result panel. The own player stands second in the list, so the expected name on the first poster
// also proves the reordering.
TEST_F(ResultSceneTest, WinnerPanelFirstThenResultPanel) {
    match->LatestPlayerResult = PlayerResult(1, {Delta(RewardType::Trophy, 0, 3)});
    C2G::EndGameRoomSig room;
    auto& top = rk::proto::EnsurePresent(room.topPlayerList);
    top = {Top(5, 0), Top(9001, 0), Top(6, 0)};
    match->LatestRoomResult = room;
    Open();
    WinnerPanel* winner = Find<WinnerPanel>();
    ResultPanel* panel = Find<ResultPanel>();
    ASSERT_TRUE(winner && panel);
    EXPECT_TRUE(winner->GetGameObject().ActiveSelf());
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    // Own entry swapped first; all kills 0: the MVP is the first entry.
    EXPECT_EQ(winner->PosterGroups[0].PosterView->UserName(), "P9001");
    EXPECT_EQ(winner->MvpGroup(), 0);
    EXPECT_TRUE(winner->PosterGroups[0].MVPIcon->ActiveSelf());
    // Skippable 1.25 s + 0.2 s x 2 after the start, forced 5 s later; nothing of the result
    // panel before.
    Seconds(1.6);
    EXPECT_FALSE(winner->IsSkippable());
    Seconds(0.1);
    EXPECT_TRUE(winner->IsSkippable());
    EXPECT_EQ(std::count(voice->played.begin(), voice->played.end(), "Champion"), 1);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    // The reward is applied when the result panel starts, not when the scene opens. The lobby's
    // trophy value therefore stays 0 here and becomes 3 only after the winner panel has closed.
    EXPECT_EQ(session->LobbyReward->Trophy, 0);
    Seconds(5.05);
    EXPECT_FALSE(winner->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(session->LobbyReward->Trophy, 3);
}

// Guards the limit on the presentation's length. If all 300 entries counted, the waits of 0.2 s
// between posters would add up to 299 x 0.2 = 59.8 s before a press could close the panel.
TEST_F(ResultSceneTest, ALongTopPlayerListWaitsOnlyForThePosterGroups) {
    match->LatestPlayerResult = PlayerResult(1, {});
    C2G::EndGameRoomSig room;
    auto& top = rk::proto::EnsurePresent(room.topPlayerList);
    for (int i = 0; i < 300; ++i) top.emplace_back(Top(100 + i, i % 7));
    match->LatestRoomResult = room;
    Open();
    WinnerPanel* winner = Find<WinnerPanel>();
    ASSERT_NE(winner, nullptr);
    const std::size_t groups = winner->PosterGroups.size();
    ASSERT_GE(groups, 1u);
    // With 300 groups or more the list would not be longer than the groups, and the test would
    // prove nothing.
    ASSERT_LT(groups, 300u);
    // 1.25 s to the first poster, 0.2 s for each further group, 0.25 s to skippable.
    const double skippableAt = 1.25 + 0.2 * static_cast<double>(groups - 1);
    // The extra 0.1 s allows for waits that end on a whole frame, a little after their exact time.
    Seconds(skippableAt + 0.1);
    EXPECT_TRUE(winner->IsSkippable());
    Seconds(5.05);
    EXPECT_FALSE(winner->GetGameObject().ActiveSelf());
}

// Checks the custom-room panel of a duo match. The results arrive with the two teams interleaved,
// and the panel has to gather them by team while keeping the order in which each team first
// appears.
TEST_F(ResultSceneTest, FriendlyResultGroupsTeamsByFirstMember) {
    match->IsFriendlyMatch = true;
    match->RuleSetID = 2;
    auto& teams = rk::proto::EnsurePresent(match->AllPlayers);
    auto info = [](std::int64_t uid, const char* name) {
        PlayerGameInfo p;
        p.playerUID = uid;
        p.name = name;
        return std::optional<PlayerGameInfo>(p);
    };
    // This map supplies the names, looked up by player id. Its keys are not the grouping: player 3
    // stands under key 2 here but belongs to team 7 in the results. Player 4 is left out on
    // purpose, to test a result without a known name.
    teams.Set(1, std::vector<std::optional<PlayerGameInfo>>{info(9001, "Me"), info(2, "LongerThanEight")});
    teams.Set(2, std::vector<std::optional<PlayerGameInfo>>{info(3, "Three")});
    auto result = [](std::int64_t uid, int rank, int team) {
        FriendlyRoomPlayerResult r;
        r.playerUID = uid;
        r.rank = rank;
        r.killCount = static_cast<int>(uid % 10);
        r.team = team;
        return std::optional<FriendlyRoomPlayerResult>(r);
    };
    C2G::EndGameRoomSig room;
    rk::proto::EnsurePresent(room.friendlyRoomResultList) = {result(3, 4, 7), result(9001, 1, 1), result(4, 4, 7), result(2, 1, 1)};
    match->LatestRoomResult = room;
    Open();
    // Closes the winner panel directly instead of playing its timeline. This runs the same exit
    // callback, which opens the friendly panel because the match is marked as friendly.
    Find<WinnerPanel>()->Close();
    Frames(1);
    FriendlyMatchResultPanel* panel = Find<FriendlyMatchResultPanel>();
    ASSERT_TRUE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->MatchTypeText->GetText(), "Duo Result");
    EXPECT_TRUE(panel->DuoResultBoard->ActiveSelf());
    std::vector<std::string> groups;
    for (auto* bundle : panel->DuoResultGridLayout->GetComponentsInChildren<SquadResultBundle>(true)) {
        std::string names;
        for (auto* slot : bundle->GridLayout->GetComponentsInChildren<ResultSlot>(true)) {
            names += slot->UserNameText->GetText() + ";";
            EXPECT_FALSE(slot->RankGroup->ActiveSelf());
        }
        // Each bundle becomes one string, the rank text or "medal" when that text is hidden, then
        // the names in slot order. One comparison thus covers the grouping, the order and the
        // shortened names.
        groups.push_back((bundle->RankText->GetGameObject().ActiveSelf() ? bundle->RankText->GetText() : "medal") + ":" + names);
    }
    // Team 7 first (its first member stands first); the missing player 4 has an empty name.
    ASSERT_EQ(groups.size(), 2u);
    // Just the part from the colon on is compared, so this check says nothing about how fourth
    // place shows its rank.
    EXPECT_EQ(groups[0].substr(groups[0].find(':')), ":Three;;");
    EXPECT_EQ(groups[1], "medal:Me;LongerTh...;");
    ResultSlot* mine = nullptr;
    for (auto* slot : panel->DuoResultGridLayout->GetComponentsInChildren<ResultSlot>(true))
        if (slot->UserNameText->GetText() == "Me") mine = slot;
    ASSERT_NE(mine, nullptr);
    // The own row is told apart by its text colour, which has to be the one the slot keeps for the
    // player.
    EXPECT_EQ(mine->UserNameText->GetColor(), mine->NameTextColor_Myself);
    panel->ExitButton->onClick.Invoke();
    Frames(120);
    EXPECT_EQ(ActiveScene(), "Lobby");
}

}  // namespace

// The preview camera draws just the layers in its culling mask, so a pilot model on another layer
// would be loaded yet invisible. The test opens the scene with a registered prefab and compares
// the model's layers with that mask.
TEST_F(ResultSceneTest, PilotModelSitsOnTheRenderersCameraLayer) {
    PilotTableRow pilot;
    pilot.UnitId = 101;
    pilot.DefaultSkinId = 1010;
    usertest::Load<PilotTable>({pilot});
    SkinTableRow skin;
    skin.Id = 1010;
    skin.UnitId = 101;
    // The skin row's name leads to the prefab registered below: it is placed between the
    // "Character/Pilot/" folder and the ".prefab" ending.
    skin.PrefabName_Outgame = "ResultTestPilot";
    usertest::Load<SkinTable>({skin});
    engine::RegisterPrefab("Character/Pilot/ResultTestPilot.prefab",
                           [](engine::GameObject& root) { root.CreateChild("Body"); });
    match->LatestPlayerResult = PlayerResult(1, {});
    Open();
    ResultPanel* panel = Find<ResultPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->PilotModelRenderer, nullptr);
    const engine::Camera* cam = panel->PilotModelRenderer->RenderCamera();
    ASSERT_NE(cam, nullptr);
    engine::Transform* holder = panel->PilotModelRenderer->ModelTransform();
    ASSERT_NE(holder, nullptr);
    // Exactly one child means the model was created once and stands alone under the holder.
    ASSERT_EQ(holder->ChildCount(), 1u);
    engine::GameObject& model = holder->GetChild(0)->GetGameObject();
    // The child is checked along with the root, because setting the layer on the root alone would
    // leave the body out of the picture. Each layer number is turned into its mask bit: layer 5,
    // for example, is tested with 1 << 5 = 32.
    for (const engine::GameObject* o : {&model, model.Find("Body")}) {
        ASSERT_NE(o, nullptr);
        EXPECT_NE(cam->cullingMask & (1u << o->Layer()), 0u) << o->Name();
    }
}
