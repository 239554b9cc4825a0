// The after-match trophy gauge (a win inside a step, a crossing with its timing, a loss below a
// step, the ranked tiers up, down and equal), the unit status slot (badges, the no-record form,
// the trophy count-up) and the power-stone slots and panel (locks, the searching toast).
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/AscensionDescriptionElement.h"
#include "client/Lobby/PowerStoneWidgets.h"
#include "client/Lobby/TrophyStatus.h"
#include "client/Lobby/UnitStatusSlot.h"
#include "client/System/Managers/MatchManager.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RankGameStructure.h"
#include "protocol/C2G/PartyPushes.h"
#include "platform/engine/Canvas.h"
#include "tables/ConfigTable.h"
#include "tables/RankTables.h"

namespace lobbytest {
namespace {

TrophyLeagueTableRow Road(int step, int league, int trophy) {
    TrophyLeagueTableRow r;
    r.Id = step + 1;
    r.UnitId = 101;
    r.Step = step;
    r.League = league;
    r.Trophy = trophy;
    return r;
}

class TrophyWidgetsTest : public LobbyTest {
protected:
    TrophyWidgetsTest() {
        // Pilot 101's road: steps at 0, 100, 200, 300 (leagues 1, 1, 2, 2).
        usertest::Load<TrophyLeagueTable>({Road(0, 1, 0), Road(1, 1, 100), Road(2, 2, 200), Road(3, 2, 300)});
        auto tier = [](int id, int point, int range) {
            RankLeagueTableRow r;
            r.Id = id;
            r.RankPoint = point;
            r.RankPointRange = range;
            return r;
        };
        usertest::Load<RankLeagueTable>({tier(1, 0, 100), tier(2, 100, 100), tier(3, 200, 200)});
        canvas = &eng.CreateObject("Canvas");
        canvas->MakeRect().SetSizeDelta({1280, 720});
        canvas->AddComponent<engine::Canvas>();
        status = &BuildTrophyStatus(*canvas, "TrophyStatus", {0, 0}, {500, 30}, engine::Color::White());
        status->AnimationDelay = 0.5f;
        SoundManager::Instance();  // the sounds play through it
    }
    void Played(int trophiesNow, int change) {
        PilotData p(101);
        p.Trophy = trophiesNow;
        session->Pilot->Entries = {p};
        session->LobbyReward->Trophy = change;
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (auto* s : SoundManager::Instance()->GetGameObject().GetComponentsInChildren<engine::AudioSource>(true))
            if (s->clip) out.push_back(s->clip->name);
        return out;
    }
    std::vector<std::string> Triggers() const {
        std::vector<std::string> out;
        for (const auto& w : status->TierUpAnimator->Writes())
            if (w.op == "SetTrigger") out.push_back(w.name);
        return out;
    }
    CommonGaugeBar& Gauge() const { return *status->TrophyGauge; }
    engine::GameObject* canvas = nullptr;
    TrophyStatus* status = nullptr;
};

TEST_F(TrophyWidgetsTest, TrophySequences) {
    // +25 inside step 1 (100 → 125): the up sound at once, the fill by 25 after the delay, the
    // text counting to the absolute trophies, no trigger.
    Played(125, 25);
    status->SetTrophyStatus(101);
    EXPECT_EQ(status->TrophyCountText->GetText(), "25");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{std::string(TrophyStatus::GaugeUpSound)}));
    Frames(2);
    EXPECT_FLOAT_EQ(Gauge().Shown(), 0.0f);  // still waiting
    EXPECT_FLOAT_EQ(Gauge().Maximum(), 100.0f);
    Frames(70);
    EXPECT_FLOAT_EQ(Gauge().Shown(), 25.0f);
    EXPECT_EQ(Gauge().GaugeText->GetText(), "125");
    EXPECT_TRUE(Triggers().empty());

    // 180 → 230 crosses into step 2: fill to full, then at delay + 0.5 s "TierUp" and a refill
    // from 0 to 30 inside the new step.
    Played(230, 50);
    status->SetTrophyStatus(101);
    Frames(30);
    EXPECT_TRUE(Triggers().empty());
    Frames(40);  // 1.17 s
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"TierUp"}));
    Frames(60);
    EXPECT_FLOAT_EQ(Gauge().Shown(), 30.0f);
    EXPECT_FLOAT_EQ(Gauge().Maximum(), 100.0f);
    EXPECT_EQ(Gauge().GaugeText->GetText(), "230");

    // 210 → 190 falls below step 2: only the down sound and the change; gauge and icon stay.
    status->TierUpAnimator->ClearWrites();
    const float shown = Gauge().Shown();
    Played(190, -20);
    status->SetTrophyStatus(101);
    EXPECT_EQ(status->TrophyCountText->GetText(), "-20");
    const auto sounds = Sounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), TrophyStatus::GaugeDownSound);
    Frames(90);
    EXPECT_FLOAT_EQ(Gauge().Shown(), shown);
    EXPECT_TRUE(Triggers().empty());

    // The last row: the maximum is 0 and the gauge reads full.
    Played(350, 10);
    status->SetTrophyStatus(101);
    Frames(90);
    EXPECT_FLOAT_EQ(Gauge().FillAmount(), 1.0f);
    // A pilot without road rows plays nothing.
    const auto leagues = TrophyStatus::GetTrophyLeagues(777, 10, 5);
    EXPECT_EQ(leagues.next, nullptr);
}

TEST_F(TrophyWidgetsTest, RankedSequences) {
    C2G::PRankGameResult result;
    session->RankGame->RankGameSeasonInfo.curPoint = 150;
    // Up within tier 2: 120 → 150.
    result.originPoint = 120;
    result.finalPoint = 150;
    status->SetTrophyStatus_RankGame(result);
    EXPECT_EQ(status->TrophyCountText->GetText(), "150");
    Frames(90);
    EXPECT_FLOAT_EQ(Gauge().Shown(), 50.0f);
    EXPECT_EQ(Gauge().GaugeText->GetText(), "150");
    EXPECT_TRUE(Triggers().empty());

    // Down from tier 2 into tier 1: 120 → 80; drain to empty, "TierDown", then from full to 80.
    result.originPoint = 120;
    result.finalPoint = 80;
    status->SetTrophyStatus_RankGame(result);
    Frames(30);
    EXPECT_TRUE(Triggers().empty());
    Frames(90);
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"TierDown"}));
    EXPECT_FLOAT_EQ(Gauge().Shown(), 80.0f);
    EXPECT_EQ(Gauge().GaugeText->GetText(), "80");

    // Equal points play the down sound (after the delay).
    result.originPoint = result.finalPoint = 150;
    status->SetTrophyStatus_RankGame(result);
    Frames(1);
    bool downPending = false;
    for (auto* s : SoundManager::Instance()->GetGameObject().GetComponentsInChildren<engine::AudioSource>(true))
        if (s->clip && s->clip->name == TrophyStatus::GaugeDownSound && s->StartPending()) downPending = true;
    EXPECT_TRUE(downPending);
}

AscensionGroupTableRow Ascension(int id, int group, int type) {
    AscensionGroupTableRow r;
    r.Id = id;
    r.Group = group;
    r.AscensionTypeId = type;
    return r;
}

TEST_F(TrophyWidgetsTest, UnitStatusSlot) {
    usertest::Load<AscensionGroupTable>({Ascension(1, 1, 1002), Ascension(2, 1, 1001), Ascension(3, 1, 1003), Ascension(4, 2, 1)});
    struct Case {
        int level, badge;
    } cases[] = {{0, 0}, {1, 1002}, {2, 1002}, {3, 1003}, {5, 1003}};
    for (const auto& c : cases) EXPECT_EQ(UnitStatusSlot::BadgeType(107, c.level), 0) << c.level;  // 107's group 0 has no rows
    PilotTableRow withGroup;
    withGroup.UnitId = 101;
    withGroup.AscensionGroupId = 1;
    usertest::Load<PilotTable>({withGroup});
    for (const auto& c : cases) EXPECT_EQ(UnitStatusSlot::BadgeType(101, c.level), c.badge) << c.level;
    EXPECT_EQ(UnitStatusSlot::BadgeType(555, 3), 1003);  // no pilot row: group 1

    engine::GameObject& go = canvas->CreateChild("Slot");
    go.MakeRect();
    auto& slot = go.AddComponent<UnitStatusSlot>();
    auto text = [&](const char* name) { return engine::Ref<engine::Text>(&go.CreateChild(name).AddComponent<engine::Text>()); };
    slot.LevelText = text("Level");
    slot.TrophyText = text("Trophy");
    slot.AscensionLevelText = text("Ascension");
    slot.AscensionLevelGroup = engine::Ref<engine::GameObject>(&go.CreateChild("Group"));
    slot.AscensionBadge = engine::Ref<engine::Image>(&go.CreateChild("Badge").AddComponent<engine::Image>());
    slot.TierImage = engine::Ref<engine::Image>(&go.CreateChild("Tier").AddComponent<engine::Image>());
    slot.TrophyGauge = engine::Ref<engine::Image>(&go.CreateChild("Gauge").AddComponent<engine::Image>());

    PilotData pilot(101);
    pilot.Lv = 0;
    pilot.Trophy = 150;
    C2G::PNftPilotInfo nft;
    nft.ascensionLevel = 0;
    slot.UpdateUI(&pilot, &nft);
    EXPECT_EQ(slot.LevelText->GetText(), "1");  // a level-0 record shows 1
    EXPECT_TRUE(slot.AscensionLevelGroup->ActiveSelf());
    EXPECT_EQ(slot.AscensionLevelText->GetText(), "0");
    EXPECT_FALSE(slot.AscensionBadge->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(slot.TrophyGauge->FillAmount(), 0.75f);  // 150 between the leagues at 0 and 200
    nft.ascensionLevel = 2;
    slot.UpdateUI(&pilot, &nft);
    EXPECT_TRUE(slot.AscensionBadge->GetGameObject().ActiveSelf());
    slot.UpdateUI(&pilot, nullptr);  // an ordinary pilot
    EXPECT_FALSE(slot.AscensionLevelGroup->ActiveSelf());
    EXPECT_EQ(slot.AscensionLevelText->GetText(), "");
    slot.UpdateUI(nullptr, nullptr);
    EXPECT_EQ(slot.LevelText->GetText(), "1");
    EXPECT_EQ(slot.TrophyText->GetText(), "0");
    EXPECT_FLOAT_EQ(slot.TrophyGauge->FillAmount(), 0.0f);

    // The count-up: after the delay, halves to even, the target at the end.
    slot.TrophyText->SetText("100");
    slot.TrophyTextChange(110, 0.1f, 1.0f);
    Frames(3);
    EXPECT_EQ(slot.TrophyText->GetText(), "100");
    Frames(70);
    EXPECT_EQ(slot.TrophyText->GetText(), "110");
}

TEST_F(TrophyWidgetsTest, PowerStoneSlotsAndPanel) {
    ConfigTableRow unlock;
    unlock.ID = "PowerStoneSlotUnlockLevel_1";
    unlock.Value = Real(10, 10 << 16);
    usertest::Load<ConfigTable>({unlock});
    PowerStoneTableRow stone;
    stone.ID = 7;
    stone.ReleaseState = 2;
    usertest::Load<PowerStoneTable>({stone});
    PilotData p(101);
    p.Lv = 9;
    p.PowerStones = {7, 0, 0};
    session->Pilot->Entries = {p};

    PowerStonePanel& panel = BuildPowerStonePanel(*canvas, "Panel", {0, 0}, 80);
    panel.SetData(101, "");
    const PowerStoneSlot& first = *panel.PowerStoneSlots[0];
    EXPECT_EQ(first.SlotState, PowerStoneSlot::State::Locked);
    EXPECT_EQ(first.LvConditionText->GetText(), "Lv.10");
    EXPECT_TRUE(first.PowerStoneImage->GetGameObject().ActiveSelf());  // under the lock
    EXPECT_EQ(panel.PowerStoneSlots[1]->SlotState, PowerStoneSlot::State::NotEquiped);  // no row: never locked

    // While searching for a match the panel only toasts.
    usertest::LoadTexts({{"PowerStone_Toast_SelectFail", "Not while searching"}});
    Dispatch(C2G::TeamStartMatchmakingSig{});  // a party search began
    ASSERT_EQ(MatchManager::Instance()->State(), MatchManager::StateType::Finding);
    panel.OnClickPanelButton();
    EXPECT_EQ(Toast(), "Not while searching");
}

}  // namespace
}  // namespace lobbytest
