/*
 * Checks the display drawn over a character's head by building a small world, attaching displays
 * to its characters and reading back the widgets. Each test changes the players, buffs, sight or
 * match state in the frame and then calls UpdateData, which carries that state over to the
 * display; a change in the frame is not expected on screen before that call. Player displays also
 * own an exclusive group for names, stacks, icons and the knockdown gauge, while other characters
 * have only the shared handle and gauge. The last test drives timed effects by advancing frames
 * instead, and also takes a display through release and reuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "client/Game/UI/OverHeadUI.h"
#include "client/Game/UI/PlayerExclusiveOverHeadUIGroup.h"
#include "client/Game/UI/tests/WorldDisplayFixture.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "sim/combat/PlayerGrowth.h"
#include "tables/BuffTables.h"

namespace over_head_ui_test {
namespace {

using worldtest::F;
using BT = Sim::CharacterBuffType;
using HT = HPGauge::HealthType;

// Sets up the shared starting point: a followed player, a teammate and a foe, with both of the
// others in sight. A test that says nothing about sight therefore begins with displays that are
// allowed to show.
class OverHeadTest : public worldtest::WorldDisplayTest {
protected:
    OverHeadTest() {
        me = Player(1);
        mate = Player(1);
        enemy = Player(2);
        match->followed = me;
        SetSeen(me, mate, true);
        SetSeen(me, enemy, true);
    }
    // A display attached as the character view attaches it (player group for players).
    OverHeadUI& Attach(lockstep::EntityRef e) {
        // The cast is unchecked, so it relies on the registry's implementation of the interface
        // being OverHeadUI. The tests need the concrete type to reach the handle, group and gauge.
        auto* ui = static_cast<OverHeadUI*>(HudRegistry::Fetch<IOverHeadUI>());
        EXPECT_NE(ui, nullptr);
        engine::GameObject& model = engine::GameObject::Create("Model");
        // The last argument is true only for entities with a Player component, and it decides
        // whether the display gets a player group. Group is therefore null for a crate or monster.
        ui->Initialize(model.GetTransform(), 150, frame->Has<Sim::Player>(e));
        // One update runs here, so a test can read the widgets straight after attaching. State
        // that should affect this first look has to be in the frame beforehand.
        ui->UpdateData(*frame, e);
        return *ui;
    }
    // Reads the handle's own active flag, not whether its parents are active too.
    bool HandleShown(OverHeadUI& ui) { return ui.Handle->ActiveSelf(); }
    lockstep::EntityRef me, mate, enemy;
};

// The foe's display needs three things at once: sight, a battle state that allows it, and no
// running newbie revive on the followed character. Each hidden case breaks just one of them.
TEST_F(OverHeadTest, PlayersAreShownBySightBattleStateAndTheFollowedNewbieRevive) {
    struct Case {
        const char* name;
        Sim::PlayerBattleState state;
        bool seen;
        std::int32_t newbieSubValue;  // -1: no NewbieResurrection buff on the followed character
        bool shown;
    };
    const Case cases[] = {
        {"normal, seen", Sim::PlayerBattleState::Normal, true, -1, true},
        {"normal, unseen", Sim::PlayerBattleState::Normal, false, -1, false},
        {"pre-knockdown, seen", Sim::PlayerBattleState::PreKnockdown, true, -1, false},
        {"knockdown, seen", Sim::PlayerBattleState::Knockdown, true, -1, true},
        {"newbie revive running", Sim::PlayerBattleState::Normal, true, 1, false},
        {"newbie revive at 0", Sim::PlayerBattleState::Normal, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one frame, so a revive buff left by an earlier case would otherwise
        // still be there in the next.
        frame->ResolveList(C(me).Buffs()).Clear();
        // The buff goes on the followed character although the foe's display is the one judged. A
        // sub-value of 1 hides the display, while 0 counts as finished and leaves it shown.
        if (c.newbieSubValue >= 0) AddBuff(me, Buff(BT::NewbieResurrection, 0, c.newbieSubValue));
        P(enemy).BattleData.State = c.state;
        SetSeen(me, enemy, c.seen);
        OverHeadUI& ui = Attach(enemy);
        EXPECT_EQ(HandleShown(ui), c.shown);
        // Detaches this case's display from its player group before the next case attaches another
        // to the same foe.
        ui.CleanUpBeforeRelease();
    }
    // The newbie revive hides the followed character's own display too.
    AddBuff(me, Buff(BT::NewbieResurrection, 0, 2));
    // The buff list is not cleared after the loop, so the last case's buff with value 0 was added
    // before this one with value 2. The display must still be hidden.
    EXPECT_FALSE(HandleShown(Attach(me)));
}

TEST_F(OverHeadTest, ObjectsStayVisibleUnseenOtherCharactersNeedSight) {
    const lockstep::EntityRef crate = Character(100);
    const lockstep::EntityRef monster = Character(100);
    // This type is the only difference set up between the two characters. Neither is marked as
    // seen, so the visible crate shows that objects skip the sight check.
    C(crate).Type = Sim::CharacterType::Object;
    OverHeadUI& crateUi = Attach(crate);
    OverHeadUI& monsterUi = Attach(monster);
    EXPECT_TRUE(HandleShown(crateUi));
    EXPECT_FALSE(HandleShown(monsterUi));
    EXPECT_EQ(crateUi.Group.Get(), nullptr);  // no player group for non-players
    EXPECT_FLOAT_EQ(crateUi.HpGauge->GaugeFill->FillAmount(), 0.8f);
    // Without a followed character the visibility stays as it was.
    match->followed = lockstep::EntityRef{};
    // The monster is still unseen, so an update that judged sight here would hide it again.
    // Forcing it visible first makes "left alone" distinguishable from "hidden".
    monsterUi.SetVisible(true);
    monsterUi.UpdateData(*frame, monster);
    EXPECT_TRUE(HandleShown(monsterUi));
}

TEST_F(OverHeadTest, OwnDisplayIsScaledAndTypesFollowTheTeams) {
    OverHeadUI& own = Attach(me);
    OverHeadUI& teammate = Attach(mate);
    OverHeadUI& foe = Attach(enemy);
    PlayerExclusiveOverHeadUIGroup& g = *own.Group;
    EXPECT_FLOAT_EQ(g.GetTransform().LocalScale().x, 1.2f);
    EXPECT_FLOAT_EQ(own.HpGauge->GetTransform().LocalScale().x, 1.2f);  // synced last
    EXPECT_FLOAT_EQ(teammate.Group->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(g.NameText->GetColor(), g.NameTextColor_Own);
    // The teammate's and foe's colours are compared with the fields of the own group, which relies
    // on all groups being configured with the same colours.
    EXPECT_EQ(teammate.Group->NameText->GetColor(), g.NameTextColor_Team);
    EXPECT_EQ(foe.Group->NameText->GetColor(), g.NameTextColor_Enemy);
    EXPECT_EQ(foe.HpGauge->GaugeBackground->GetColor(), foe.HpGauge->HPBackgroundColor_Enemy);
    // Player handles move right; names are plain text.
    EXPECT_FLOAT_EQ(own.Handle->GetTransform().LocalPosition().x, OverHeadUI::PlayerHandleX);
    EXPECT_EQ(g.NameText->GetText(), "P0");
    EXPECT_FALSE(g.NameText->RichTextEnabled());
    // Without a current reference nothing about teams changes.
    match->controller = false;
    // Gives the update a changed value to work through while there is no current reference; the
    // background must still keep the foe's colour from the earlier update.
    P(enemy).KillBonus = 1;
    foe.UpdateData(*frame, enemy);
    EXPECT_EQ(foe.HpGauge->GaugeBackground->GetColor(), foe.HpGauge->HPBackgroundColor_Enemy);
}

TEST_F(OverHeadTest, KillBonusRadozoziPipsAndZazivurovStacks) {
    OverHeadUI& ui = Attach(enemy);
    PlayerExclusiveOverHeadUIGroup& g = *ui.Group;
    // Writes the icons as a string of flags, so a failure shows the whole row rather than one
    // icon.
    auto pips = [&] {
        std::string s;
        for (auto& r : g.KillBonusIcons) s += r->ActiveSelf() ? '1' : '0';
        return s;
    };
    P(enemy).KillBonus = 4;
    ui.UpdateData(*frame, enemy);
    EXPECT_EQ(pips(), "11110");
    P(enemy).KillBonus = 5;
    ui.UpdateData(*frame, enemy);
    // The fifth bonus does not fill up the row: its own icon replaces the first four.
    EXPECT_EQ(pips(), "00001");

    P(enemy).PilotType = Sim::PilotType::Radozozi;
    // Stacks are shown in cycles of five. 30 is six full cycles with nothing over, and that lights
    // all five pips rather than none, with 6 as the text.
    AddBuff(enemy, Buff(BT::RadozoziPassive, 0, 30));
    auto lit = [&] {
        std::string s;
        for (auto& r : g.RadozoziStackOns) s += r->GetGameObject().ActiveSelf() ? '1' : '0';
        return s;
    };
    ui.UpdateData(*frame, enemy);
    EXPECT_EQ(lit(), "11111");
    EXPECT_EQ(g.RadozoziStackText->GetText(), "6");
    // 7 is one full cycle plus two, so two pips are lit and the text reads 1. Index 0 is the
    // passive, the only buff this test adds to the foe.
    frame->ResolveList(C(enemy).Buffs())[0].SubValue = 7;
    ui.UpdateData(*frame, enemy);
    EXPECT_EQ(lit(), "11000");
    EXPECT_EQ(g.RadozoziStackText->GetText(), "1");
    EXPECT_TRUE(g.RadozoziStackText->GetGameObject().ActiveSelf());
    frame->ResolveList(C(enemy).Buffs())[0].SubValue = 3;
    ui.UpdateData(*frame, enemy);
    EXPECT_EQ(lit(), "11100");
    EXPECT_FALSE(g.RadozoziStackText->GetGameObject().ActiveSelf());  // no full cycle yet
}

// A display keeps what it last gave the parts only it writes; through a run of changes it must
// look at every step like a display given that frame for the first time.
TEST_F(OverHeadTest, AKeptDisplayLooksLikeAFreshOneThroughChanges) {
    OverHeadUI& kept = Attach(enemy);
    // Turns everything compared into one string, so two displays can be checked with a single
    // equality. A part that keeps remembered state but is left out of this string is not covered
    // by the test.
    auto look = [](OverHeadUI& ui) {
        PlayerExclusiveOverHeadUIGroup& g = *ui.Group;
        std::string s;
        // As drawn: a part under a hidden one is hidden whatever its own flag.
        auto on = [&](const engine::GameObject* o) { s += o == nullptr ? '-' : o->ActiveInHierarchy() ? '1' : '0'; };
        for (auto& r : g.Stacks) on(&r->GetGameObject());
        for (auto& r : g.StackOns) on(r.Get());
        for (auto& r : g.RadozoziStacks) on(r.Get());
        for (auto& r : g.RadozoziStackOns) on(&r->GetGameObject());
        on(&g.RadozoziStackText->GetGameObject());
        on(g.RadozoziStackFrame.Get());
        on(&g.KOGaugeBackground->GetGameObject());
        on(&g.NameText->GetGameObject());
        on(&g.LevelText->GetGameObject());
        on(g.KillBonusGroup.Get());
        on(&g.Shield->GetGameObject());
        on(&g.ExtraFillBackground->GetGameObject());
        on(&g.ExtraCustomFillImage->GetGameObject());
        on(&g.ExtraFillImage->GetGameObject());
        on(&ui.HpGauge->KOText->GetGameObject());
        on(ui.HpGauge->PassiveConditionIndicator.Get());
        on(g.GrimoireIcon.Get());
        on(&g.BuffBoxIcon->GetGameObject());
        // Colours of what is shown (a hidden part keeps the colour it last had, as it always
        // did; so does the gauge's background in a knockdown).
        auto colour = [&](const engine::Graphic& part) {
            if (!part.GetGameObject().ActiveInHierarchy()) return;
            const engine::Color c = part.GetColor();
            s += " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
        };
        colour(*g.NameText);
        colour(*g.KOGauge);
        colour(*g.KOGaugeBackground);
        if (!ui.HpGauge->KOText->GetGameObject().ActiveSelf()) colour(*ui.HpGauge->GaugeBackground);
        // Compares the gauge sprite by name, with a fixed word when there is none, so a missing
        // sprite also counts as a difference.
        s += ui.HpGauge->GaugeFill->GetSprite() ? " " + ui.HpGauge->GaugeFill->GetSprite()->name : " none";
        s += " " + std::to_string(ui.HpGauge->GaugeValueText->GetTransform().LocalPosition().y);
        return s;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other: each starts from the state the previous one left, so moving
    // or removing one changes what the later ones cover. Several undo an earlier step, because
    // hiding a part again is where a remembered value could go stale.
    const Step steps[] = {
        {"Zazivurov with two stacks", [&] { P(enemy).PilotType = Sim::PilotType::Zazivurov; AddBuff(enemy, Buff(BT::ZazivurovPassive, 0, 2)); }},
        {"one stack", [&] { frame->ResolveList(C(enemy).Buffs())[0].SubValue = 1; }},
        {"the stacks' buff gone", [&] { frame->ResolveList(C(enemy).Buffs()).Clear(); }},
        {"holding its own grimoire",
         [&] {
             Sim::CharacterBuff grimoire = Buff(BT::OwnGrimoire);
             // The source has to be the holder itself, since a grimoire held for someone else
             // shows no icon.
             grimoire.Source = enemy;
             AddBuff(enemy, grimoire);
         }},
        {"the grimoire gone", [&] { frame->ResolveList(C(enemy).Buffs()).Clear(); }},
        {"Radozozi with seven", [&] { P(enemy).PilotType = Sim::PilotType::Radozozi; AddBuff(enemy, Buff(BT::RadozoziPassive, 0, 7)); }},
        {"Radozozi's buff gone", [&] { frame->ResolveList(C(enemy).Buffs()).Clear(); }},
        {"knocked down", [&] { P(enemy).BattleData.State = Sim::PlayerBattleState::Knockdown; }},
        {"followed by its teammate while down", [&] { match->followed = Player(2); SetSeen(match->followed, enemy, true); }},
        {"up again", [&] { P(enemy).BattleData.State = Sim::PlayerBattleState::Normal; }},
        {"followed by a foe", [&] { match->followed = me; }},
        {"a Minotaur", [&] { P(enemy).PilotType = Sim::PilotType::Minotaur; AddBuff(enemy, Buff(BT::MinotaurPassive, 40, 1)); }},
        {"a Minotaur knocked down", [&] { P(enemy).BattleData.State = Sim::PlayerBattleState::Knockdown; }},
        {"a Minotaur up without its passive", [&] { P(enemy).BattleData.State = Sim::PlayerBattleState::Normal; frame->ResolveList(C(enemy).Buffs()).Clear(); }},
        {"followed itself", [&] { match->followed = enemy; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        kept.UpdateData(*frame, enemy);
        // Catches a display that is right on the frame of the change but drifts once its
        // remembered values match the input.
        kept.UpdateData(*frame, enemy);  // a second frame with nothing changed
        // The reference has no history from earlier steps. No display is released inside the loop,
        // so none goes back for reuse between steps.
        OverHeadUI& fresh = Attach(enemy);
        EXPECT_EQ(look(kept), look(fresh));
    }
}

// One blink lasts a second. With 4.75 s left the angle is 10 pi * 0.05, half pi, whose cosine is
// 0, giving an alpha of 0.5; at 4 s it is two pi and the alpha is back to 1.
TEST_F(OverHeadTest, BuffBoxBlinkInFixedPoint) {
    struct Case {
        double remaining;
        float alpha;
    };
    // |0.5 cos(10 pi (1 - t/5)) + 0.5|: 4.5 s left is half a blink in (alpha near 0).
    for (const Case& c : {Case{5.0, 1}, Case{7.0, 1}, Case{4.5, 0}, Case{4.0, 1}, Case{4.75, 0.5f}}) {
        SCOPED_TRACE(c.remaining);
        // The tolerance leaves room for the rounding of fixed-point arithmetic.
        EXPECT_NEAR(PlayerExclusiveOverHeadUIGroup::BuffBoxAlpha(F(c.remaining)), c.alpha, 1e-3);
    }
}

TEST_F(OverHeadTest, BuffBoxAndGrimoireIconsNeedTheirOwnBuffs) {
    BuffBoxTableRow search;
    search.ID = 1;
    search.BuffType = static_cast<std::int32_t>(BT::PlayerSearch);
    search.BuffBoxIcon = "buffbox_search";
    // The table is replaced by one with a single row, so PlayerSearch is the only buff type with
    // an icon. The last part of the test depends on MoveSpeedUp having no row.
    rk::tables::TableSlot<BuffBoxTable>::value = std::make_shared<const BuffBoxTable>(std::vector<BuffBoxTableRow>{search});
    OverHeadUI& ui = Attach(enemy);
    PlayerExclusiveOverHeadUIGroup& g = *ui.Group;
    EXPECT_FALSE(g.BuffBoxIcon->GetGameObject().ActiveSelf());
    Sim::CharacterBuff box = Buff(BT::PlayerSearch);
    box.Source = enemy;
    // This value, not the buff's type, marks the buff as coming from a box; the same type with
    // skill 7 below hides the icon.
    box.SkillID = -2;  // granted by a buff box
    // 4.5 s is the dark point of the blink, so the alpha of 0 checked below shows that the
    // remaining time reached the icon even though its object is active.
    box.Time = Sim::NullableFP{F(4.5)};
    AddBuff(enemy, box);
    Sim::CharacterBuff grimoire = Buff(BT::OwnGrimoire);
    grimoire.Source = me;  // held for someone else: no icon
    AddBuff(enemy, grimoire);
    ui.UpdateData(*frame, enemy);
    EXPECT_TRUE(g.BuffBoxIcon->GetGameObject().ActiveSelf());
    EXPECT_NEAR(g.BuffBoxIconCanvasGroup->Alpha(), 0, 1e-3);
    EXPECT_FALSE(g.GrimoireIcon->ActiveSelf());
    // Edits through this handle change the list in the frame. Index 0 is the box buff and 1 the
    // grimoire, in the order they were added.
    auto buffs = frame->ResolveList(C(enemy).Buffs());
    buffs[0].SkillID = 7;  // the same type from a skill: not a buff-box buff
    buffs[1].Source = enemy;
    ui.UpdateData(*frame, enemy);
    EXPECT_FALSE(g.BuffBoxIcon->GetGameObject().ActiveSelf());
    EXPECT_TRUE(g.GrimoireIcon->ActiveSelf());
    // A buff-box buff without a table row leaves the icon as it was.
    buffs[0].SkillID = -2;
    ui.UpdateData(*frame, enemy);
    EXPECT_TRUE(g.BuffBoxIcon->GetGameObject().ActiveSelf());
    buffs[0].Type = BT::MoveSpeedUp;
    // 5 s would give an alpha of 1 if the icon were refreshed, so the 0 that remains shows the
    // update left it untouched.
    buffs[0].Time = Sim::NullableFP{F(5)};
    ui.UpdateData(*frame, enemy);
    EXPECT_TRUE(g.BuffBoxIcon->GetGameObject().ActiveSelf());
    EXPECT_NEAR(g.BuffBoxIconCanvasGroup->Alpha(), 0, 1e-3);  // not refreshed either
}

TEST_F(OverHeadTest, KnockedDownPlayersShowTheKnockdownGaugeAgainstTheirKnockdownHitPoints) {
    OverHeadUI& ui = Attach(enemy);
    PlayerExclusiveOverHeadUIGroup& g = *ui.Group;
    EXPECT_FALSE(g.KOGaugeBackground->GetGameObject().ActiveSelf());
    P(enemy).BattleData.State = Sim::PlayerBattleState::Knockdown;
    // The knockdown gauge measures this value against 100, so 25 must fill a quarter of it.
    P(enemy).BattleData.ResurrectionValue = F(25);
    P(enemy).PilotLevel = 1;
    frame->TryGet<Sim::Health>(enemy)->Current = 10;
    ui.UpdateData(*frame, enemy);
    const std::int32_t max = Sim::GetKnockdownHitPoint(P(enemy));
    // The fill is current over knockdown maximum, capped at 1, and 0 when the maximum is not
    // positive. The expected value is computed from the simulation's own maximum, so the test
    // survives a change in balance tables.
    EXPECT_FLOAT_EQ(ui.HpGauge->GaugeFill->FillAmount(), max > 0 ? std::min(1.0f, 10.0f / static_cast<float>(max)) : 0.0f);
    EXPECT_FALSE(g.NameText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(g.KOGaugeBackground->GetGameObject().ActiveSelf());
    EXPECT_EQ(g.KOGauge->GetColor(), g.KOGaugeColor_Enemy);
    EXPECT_FLOAT_EQ(g.KOGauge->FillAmount(), 0.25f);
    EXPECT_TRUE(ui.HpGauge->KOText->GetGameObject().ActiveSelf());
    // Back up: the knockdown gauge goes, the name returns.
    P(enemy).BattleData.State = Sim::PlayerBattleState::Normal;
    ui.UpdateData(*frame, enemy);
    EXPECT_FALSE(g.KOGaugeBackground->GetGameObject().ActiveSelf());
    EXPECT_TRUE(g.NameText->GetGameObject().ActiveSelf());
}

TEST_F(OverHeadTest, MummyRitualKunoichiSneakAndReaperWraith) {
    // Mummy: remaining 0.25 s of 0.75 s: 12.5 and 37.5 round half to even (12, 38); no trail.
    P(enemy).PilotType = Sim::PilotType::Mummy;
    Sim::CharacterBuff ritual = Buff(BT::MummyPassiveSoulRitual);
    ritual.Time = Sim::NullableFP{F(0.25)};
    // The total is the remaining time plus this, 0.25 + 0.5 = 0.75 s. At 50 points a second that
    // gives the 12.5 and 37.5 named above.
    ritual.SubTime = F(0.5);
    AddBuff(enemy, ritual);
    OverHeadUI& mummy = Attach(enemy);
    EXPECT_EQ(mummy.HpGauge->GaugeValueText->GetText(), "12");
    // The fill uses the rounded numbers: 12 / 38 is about 0.316, whereas the unrounded times would
    // give a third.
    EXPECT_FLOAT_EQ(mummy.HpGauge->GaugeFill->FillAmount(), 12.0f / 38.0f);
    EXPECT_FALSE(mummy.HpGauge->TrailRunning());

    P(mate).PilotType = Sim::PilotType::Kunoichi;
    AddBuff(mate, Buff(BT::Sneak));
    // An unseen sneaking teammate loses the top group and has a bottom alpha of 0, which also
    // switches the bottom group's object off. Back in sight, the same buff leaves it faint at
    // 0.25.
    SetSeen(me, mate, false);
    OverHeadUI& ninja = Attach(mate);
    EXPECT_FALSE(ninja.Group->TopGroup->ActiveSelf());
    EXPECT_FLOAT_EQ(ninja.Group->LatestBottomGroupAlpha(), 0);
    EXPECT_FALSE(ninja.Group->BottomGroup->GetGameObject().ActiveSelf());
    SetSeen(me, mate, true);
    ninja.UpdateData(*frame, mate);
    EXPECT_TRUE(ninja.Group->TopGroup->ActiveSelf());
    EXPECT_FLOAT_EQ(ninja.Group->BottomGroup->Alpha(), 0.25f);

    const lockstep::EntityRef reaper = Player(2, Sim::PilotType::Reaper);
    // The fixture only marks its own two players as seen, so a player created inside a test needs
    // sight of its own.
    SetSeen(me, reaper, true);
    AddBuff(reaper, Buff(BT::ReaperWraithForm));
    EXPECT_FLOAT_EQ(Attach(reaper).Group->LatestBottomGroupAlpha(), 0.25f);
}

TEST_F(OverHeadTest, AReleasedGroupIsSetUpAgainOnItsNextUse) {
    OverHeadUI& ui = Attach(enemy);
    // Keeps a plain pointer because the cleanup empties the display's reference. The group is
    // still read afterwards, which relies on the cleanup not destroying it.
    PlayerExclusiveOverHeadUIGroup* first = ui.Group.Get();
    ASSERT_NE(first, nullptr);
    // Leaves a notice running at the moment of cleanup, so the reuse starts from a group that was
    // busy.
    ui.Group->ShowNoticeImage(PlayerExclusiveOverHeadUIGroup::NoticeType::Cooltime);
    ui.CleanUpBeforeRelease();
    EXPECT_EQ(ui.Group.Get(), nullptr);
    EXPECT_FALSE(first->IsInitialized());
    EXPECT_EQ(first->HpGauge.Get(), nullptr);
    IOverHeadUI* released = &ui;
    // Cleanup comes first, so the display goes back to the registry already parted from its group.
    HudRegistry::Release(released);
    OverHeadUI& again = Attach(enemy);
    ASSERT_NE(again.Group.Get(), nullptr);
    EXPECT_TRUE(again.Group->IsInitialized());
    // The cleanup cleared the group's link to its gauge, so this checks that the next use ties it
    // to the gauge of the display that now owns it.
    EXPECT_EQ(again.Group->HpGauge.Get(), again.HpGauge.Get());
    // The notice pops and ends (cooltime: fade from 0.7 s, gone by 0.9 s).
    again.ShowNoticeImage(PlayerExclusiveOverHeadUIGroup::NoticeType::Cooltime);
    EXPECT_TRUE(again.Group->ItemNoticeImage->GetGameObject().ActiveSelf());
    // Sixty frames have to cover the full 0.9 s of the notice; a shorter run would find it still
    // fading.
    Frames(60);
    EXPECT_FALSE(again.Group->ItemNoticeImage->GetGameObject().ActiveSelf());
    // The hit pulse starts at the configured scale and ends at one.
    again.OnHit();
    // A single very short frame is enough to start the pulse while its scale is still within 1e-4
    // of the starting 1.25.
    Frames(1, 0.01);
    EXPECT_NEAR(again.Group->GetTransform().LocalScale().x, 1.25f, 1e-4);
    Frames(30);
    // The pulse ends at 1 because this is a foe's display; the followed player's own group rests
    // at 1.2.
    EXPECT_NEAR(again.Group->GetTransform().LocalScale().x, 1.0f, 1e-4);
}

}  // namespace

}  // namespace over_head_ui_test
