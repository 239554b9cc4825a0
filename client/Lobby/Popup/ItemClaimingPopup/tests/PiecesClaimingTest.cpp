// The power-shot and robot-part reveals (one implementation): the gauge's maximum by level, the
// spray and the count-up after the first arrival, the notice, the waits for a tap, the skip; and
// the power-stone reveal's timeline.
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Pieces.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_PowerStone.h"
#include "client/Lobby/Popup/ItemClaimingPopup/tests/ClaimingFixture.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "platform/engine/Audio.h"
#include "tables/GrowthTables.h"

namespace lobbytest {
namespace {

// Drives the piece and power-stone reveal popups through simulated frames and checks what they
// show at chosen moments. The constructor fills the upgrade and power-stone tables, and a test
// then puts a unit into the shared session before it opens a popup, because the popup's numbers
// depend on the unit's level and points. Time moves through Seconds, Tap and Until, so the order
// of these calls is the timeline under test. A tap during a reveal jumps to its end state, and a
// further tap closes the popup.
class PiecesClaimingTest : public ClaimingTest {
protected:
    // The upgrade rows are keyed by the level they lead to: a level 1 pilot takes row 2 and needs
    // 20 pieces, a level 3 pilot takes row 4 and needs 50. No row leads past 5, which makes 5 the
    // last level here. The one power stone has ID 7, so an ID such as 8 finds no row.
    PiecesClaimingTest() {
        std::vector<PilotUpgradeTableRow> steps;
        for (auto [level, pieces] : {std::pair{2, 20}, std::pair{3, 30}, std::pair{4, 50}, std::pair{5, 80}}) {
            PilotUpgradeTableRow r;
            r.GoalLv = level;
            r.PiecesPilot = pieces;
            steps.push_back(r);
        }
        usertest::Load<PilotUpgradeTable>(steps);
        PowerStoneTableRow stone;
        stone.ID = 7;
        stone.Name = "Stone_7";
        stone.Description = "Stone_7_Desc";
        stone.Thumbnail = "PowerStone/Stone_7";
        usertest::Load<PowerStoneTable>({stone});
    }
    // Appends without looking for an existing entry, so a test that reuses an id clears the
    // entries first. The point value is the total after the grant: where pieces are added, it
    // equals before + amount, as in 40 + 20 = 60.
    void GivePilot(int id, int level, int point) {
        PilotData p(id);
        p.Lv = level;
        p.Point = point;
        session->Pilot->Entries.push_back(p);
    }
    ItemClaimingPopup_Powershot* Shots(int pilot, int before, int amount, bool exchanged = false) {
        auto* popup = Open<ItemClaimingPopup_Powershot>();
        // A constant in place of random numbers makes the spray the same on each run.
        popup->Random01 = [] { return 0.5; };
        popup->SetData(pilot, before, amount);
        if (exchanged) popup->SetExchanged(1, pilot, 100);
        return popup;
    }
    // Looks at the object's visibility and not at its text, since the text is already filled in
    // while the notice is still hidden.
    bool Notice(ItemClaimingPopup_Pieces& p) { return p.UpgradeNoticeText->GetGameObject().ActiveSelf(); }
    // Steps until the condition holds; the seconds it took, or -1.
    double Until(const std::function<bool()>& condition, double limit = 10) {
        // The condition is tested before the first step, so one that already holds gives 0 and a
        // timeout gives -1. A check for more than 0 therefore proves both that the state was not
        // there at the start and that it came within the limit.
        for (double t = 0; t < limit; t += 1.0 / 60) {
            if (condition()) return t;
            eng.Step(1.0 / 60);
        }
        return -1;
    }
};

TEST_F(PiecesClaimingTest, ThePilotsNextStepIsTheMaximumAndTheCountStartsAfterTheFirstArrival) {
    GivePilot(101, 3, 60);
    auto* popup = Shots(101, 40, 20);
    EXPECT_EQ(popup->GaugeBar().Maximum, 50);  // level 4's pieces
    EXPECT_EQ(popup->PowershotGaugeText->GetText(), "40");
    EXPECT_EQ(popup->AmountText->GetText(), "+20");
    EXPECT_FALSE(Notice(*popup));
    EXPECT_EQ(popup->UpgradeNoticeText->GetText(), "Ready to level up");
    EXPECT_GT(Until([&] { return popup->ParticleCount() == 20; }), 1.0);  // the spray after 1.05 s, one per shot
    ASSERT_GT(Until([&] { return popup->IsGaugeProcessing(); }), 0);
    EXPECT_NE(popup->StackSound(), nullptr);
    // The gauge has been processing for 0.45 s here, just short of the 0.5 s wait. The next 0.4 s
    // bring it to 0.85 s, about 0.35 s into the count, so the number must lie strictly between 40
    // and 60.
    Seconds(0.45);
    EXPECT_EQ(popup->PowershotGaugeText->GetText(), "40");  // the count waits 0.5 s
    Seconds(0.4);
    const int midway = std::stoi(popup->PowershotGaugeText->GetText());
    EXPECT_GT(midway, 40);
    EXPECT_LT(midway, 60);
    // The notice shows once the running total reaches 50.
    EXPECT_EQ(Notice(*popup), midway >= 50);
    // The final total of 60 is past the maximum of 50, so the notice must be up whichever way the
    // midway check went.
    ASSERT_GT(Until([&] { return popup->IsAnimationEnded; }), 0);
    EXPECT_EQ(popup->PowershotGaugeText->GetText(), "60");
    EXPECT_TRUE(Notice(*popup));
    EXPECT_EQ(popup->ParticleCount(), 0u);
    Tap();
    EXPECT_FALSE(IsOpen(popup));
}

TEST_F(PiecesClaimingTest, NoticesByLevel) {
    struct Case {
        const char* name;
        int level, point, before, amount, maximum;
        bool noticeAtEnd;
        const char* text;
    };
    // The first case ends at 35 + 20 = 55 against 50, so the notice shows. The second ends at 200
    // against 80 and still shows none, because level 5 has no next step. The third ends at 5 + 5 =
    // 10 against 20.
    const Case cases[] = {
        {"unowned pilot: its unlock pieces", 0, 55, 35, 20, 50, true, "Ready to unlock"},
        {"at the last level: never", 5, 200, 100, 100, 80, false, ""},
        {"short of the step", 1, 10, 5, 5, 20, false, ""},
    };
    for (const Case& c : cases) {
        // All cases use pilot 101, so the entry of the previous case has to go before the new one
        // is added.
        session->Pilot->Entries.clear();
        GivePilot(101, c.level, c.point);
        auto* popup = Shots(101, c.before, c.amount);
        EXPECT_EQ(popup->GaugeBar().Maximum, c.maximum) << c.name;
        // An empty text means that the case makes no claim about the notice's wording.
        if (*c.text) {
            EXPECT_EQ(popup->UpgradeNoticeText->GetText(), c.text) << c.name;
        }
        Seconds(0.2);
        // At about 0.2 s the spray has not begun, so this also shows that a skip before the first
        // arrival still lands on the full total.
        Tap();  // skip to the end
        EXPECT_EQ(Notice(*popup), c.noticeAtEnd) << c.name;
        EXPECT_EQ(popup->PowershotGaugeText->GetText(), std::to_string(c.before + c.amount)) << c.name;
        popup->Close();
    }
}

TEST_F(PiecesClaimingTest, NothingAddedWaitsForATapAndAFullExchangeShowsItsNotice) {
    GivePilot(101, 2, 25);
    // With 0 before and 0 added the gauge falls back to the points in the pilot's record, here 25,
    // and hides the amount.
    auto* popup = Shots(101, 0, 0);
    EXPECT_EQ(popup->PowershotGaugeText->GetText(), "25");  // the pilot's own shots
    EXPECT_FALSE(popup->AmountTransform->ActiveSelf());
    Seconds(4);
    EXPECT_FALSE(popup->IsAnimationEnded);
    EXPECT_TRUE(popup->IsSkippable);
    EXPECT_EQ(popup->ParticleCount(), 0u);
    Tap();
    EXPECT_TRUE(popup->IsAnimationEnded);
    popup->Close();

    // The exchange has an amount of 0 too, but a before value of 25, and its message appears
    // between 1.0 s and 1.1 s.
    popup = Shots(101, 25, 0, true);
    Seconds(1.0);
    EXPECT_FALSE(popup->ExchangedSystemMessage->GetGameObject().ActiveSelf());
    Seconds(0.1);
    EXPECT_TRUE(popup->ExchangedSystemMessage->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->PowershotGaugeText->GetText(), "25");
    Seconds(1.0);
    EXPECT_EQ(popup->ParticleCount(), 0u);
    popup->Close();
}

TEST_F(PiecesClaimingTest, ATapDuringTheSprayEndsItAtOnce) {
    GivePilot(101, 3, 60);
    auto* popup = Shots(101, 40, 20);
    ASSERT_GT(Until([&] { return popup->IsGaugeProcessing(); }), 0);
    // The source is kept from before the tap because the popup drops its own pointer on the skip.
    // Only through this copy can the test see that the sound really stopped.
    engine::AudioSource* stack = popup->StackSound();
    ASSERT_NE(stack, nullptr);
    Tap();
    EXPECT_TRUE(popup->IsAnimationEnded);
    EXPECT_EQ(popup->ParticleCount(), 0u);
    EXPECT_EQ(popup->StackSound(), nullptr);
    EXPECT_FALSE(stack->IsPlaying());
    EXPECT_EQ(popup->PowershotGaugeText->GetText(), "60");
    Tap();
    EXPECT_FALSE(IsOpen(popup));
}

TEST_F(PiecesClaimingTest, RobotPartsHaveNoLevelTest) {
    RobotData robot(203);
    // Level 0 stands for a robot not yet unlocked. Its 50 points are the 30 before plus the 20
    // added, which meets the maximum exactly, so the notice has to appear on reaching the maximum
    // and not only on passing it.
    robot.Lv = 0;
    robot.Point = 50;
    session->Robot->Entries.push_back(robot);
    auto* popup = Open<ItemClaimingPopup_RobotPart>();
    popup->Random01 = [] { return 0.25; };
    popup->SetData(203, 30, 20);
    EXPECT_EQ(popup->GaugeBar().Maximum, 50);
    EXPECT_EQ(popup->UpgradeNoticeText->GetText(), "Ready to unlock");
    EXPECT_FALSE(Notice(*popup));
    EXPECT_EQ(popup->SubNameText->GetText(), "Tank");
    ASSERT_GT(Until([&] { return popup->IsAnimationEnded; }), 0);
    EXPECT_TRUE(Notice(*popup));
    EXPECT_EQ(popup->RobotPartGaugeText->GetText(), "50");
    popup->Close();
}

TEST_F(PiecesClaimingTest, APowerStoneRevealsFourLines) {
    auto* popup = Open<ItemClaimingPopup_PowerStone>();
    // The last argument turns on the opening flash, during which the popup refuses to be skipped.
    popup->SetData(RewardType::RandPowerStone, 7, 101, true);
    EXPECT_EQ(popup->TypeNameText->GetText(), "Power stone");
    EXPECT_EQ(popup->SubNameText->GetText(), "Medusa the Bold");
    EXPECT_FALSE(popup->IsSkippable);  // the flash
    Seconds(0.15);
    EXPECT_TRUE(popup->IsSkippable);
    Seconds(0.1);
    Tap();  // all four lines at once, the flash gone, no shine
    EXPECT_TRUE(popup->IsAnimationEnded);
    EXPECT_FALSE(popup->WhiteOut->ActiveSelf());
    for (engine::Text* t : {popup->TypeNameText.Get(), popup->SubNameText.Get(), popup->NameText.Get(), popup->DescriptionText.Get()})
        EXPECT_FLOAT_EQ(t->Alpha(), 1);
    // The shine belongs to a reveal that ran to its end by itself; the untouched popup below does
    // show it.
    EXPECT_FALSE(popup->TwinkleParticle->ActiveSelf());
    popup->Close();

    // Left alone it ends 0.5 s after the picture shows; a pilot without a row leaves its line empty.
    popup = Open<ItemClaimingPopup_PowerStone>();
    popup->SetData(RewardType::RandPowerStone, 7, 999, false);
    EXPECT_EQ(popup->SubNameText->GetText(), "");
    // The checks at 0.45 s and 0.55 s enclose the end at 0.5 s with a margin on either side for
    // frame rounding.
    Seconds(0.45);
    EXPECT_FALSE(popup->IsAnimationEnded);
    Seconds(0.1);
    EXPECT_TRUE(popup->IsAnimationEnded);
    EXPECT_TRUE(popup->TwinkleParticle->ActiveSelf());
    popup->Close();

    popup = Open<ItemClaimingPopup_PowerStone>();
    popup->SetData(RewardType::RandPowerStone, 8, 101, false);  // no row: closed at once
    EXPECT_FALSE(IsOpen(popup));
}

}  // namespace
}  // namespace lobbytest
