/*
 * Drives the heal-kit button by writing the player's components in the frame, calling UpdateData
 * by hand and reading the widgets back. The button keeps state between calls, such as its shown
 * text and IsCooldown, so the order of the UpdateData calls within a test matters. The grade
 * effect and the skill tooltip are built directly on the canvas and need nothing from the button.
 */
#include <string>
#include <vector>

#include "client/Game/UI/ButtonGradeEffect.h"
#include "client/Game/UI/IngameSkillTooltip.h"
#include "client/Game/UI/tests/MatchFixture.h"
#include "platform/engine/Graphic.h"
#include "platform/tween/EngineTweens.h"

namespace hud_controls_test {
namespace {

using lockstep::FP;

class HudControlsTest : public hudtest::MatchFixture {
protected:
    HealKitButton& Kit() { return *input->HealKitButton; }
    Sim::Character& C() { return *frame->Get<Sim::Character>(player); }
    // Effects of a path spawned under the heal kit's use button.
    int Spawned(const std::string& path) {
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is then
        // taken as the name.
        const std::string name = path.substr(path.rfind('/') + 1);
        int n = 0;
        // The name is compared as a prefix, so a child whose name has something appended still
        // counts. Inactive children are left out.
        for (engine::GameObject* child : Kit().UseButton->GetGameObject().Children())
            if (child->Name().rfind(name, 0) == 0 && child->ActiveSelf()) ++n;
        return n;
    }
};

TEST_F(HudControlsTest, HealKitGainEffectOnlyWhenTheShownCountRises) {
    struct Case {
        const char* shown;
        std::int16_t count;
        bool effects;
        int spawned;
    };
    // The old count comes from the text on the button: "2/3" reads as 2, and 3 is a rise. Text
    // that does not start with a number gives no old count, so no effect plays.
    const std::vector<Case> cases = {
        {"2/3", 3, true, 1},
        {"2/3", 3, false, 0},
        {"3/3", 3, true, 0},
        {"x/3", 3, true, 0},
        {"", 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Effects of earlier cases may still be there, so each case checks the difference and not
        // the total.
        const int before = Spawned(HealKitButton::GainEffectPath);
        Kit().CountText->SetText(c.shown);
        P().HealKitCount = c.count;
        Kit().UpdateData(*frame, P(), C(), c.effects);
        EXPECT_EQ(Spawned(HealKitButton::GainEffectPath) - before, c.spawned);
        // The text is rewritten even when no effect plays. A count above the maximum is not
        // clamped: 3 shows as "3/2".
        EXPECT_EQ(Kit().CountText->GetText(), std::to_string(c.count) + "/2");
    }
}

TEST_F(HudControlsTest, HealKitCooldownShowsAndEnds) {
    P().HealKitCooldownTime = FP(10);
    P().HealKitCooldown = FP(4);
    Kit().UpdateData(*frame, P(), C(), true);
    EXPECT_TRUE(Kit().IsCooldown);
    EXPECT_TRUE(Kit().CooldownBase->ActiveSelf());
    EXPECT_EQ(Spawned(HealKitButton::ActiveEffectPath), 1);
    // The second update runs with the cooldown already on. 4 left of 10 fills 0.4 of the image.
    Kit().UpdateData(*frame, P(), C(), true);
    EXPECT_FLOAT_EQ(Kit().CooldownImage->FillAmount(), 0.4f);
    EXPECT_EQ(Kit().CooldownText->GetText(), "4");
    P().HealKitCooldown = FP(0);
    Kit().UpdateData(*frame, P(), C(), true);
    EXPECT_FALSE(Kit().IsCooldown);
    EXPECT_FALSE(Kit().CooldownBase->ActiveSelf());
    EXPECT_EQ(Spawned(HealKitButton::ReadyEffectPath), 1);
}

TEST_F(HudControlsTest, ACooldownStartedAndEndedBetweenCallsLeavesNoTrace) {
    P().HealKitCooldown = FP(0);
    Kit().UpdateData(*frame, P(), C(), true);
    EXPECT_FALSE(Kit().IsCooldown);
    EXPECT_EQ(Spawned(HealKitButton::ActiveEffectPath) + Spawned(HealKitButton::ReadyEffectPath), 0);
}

TEST_F(HudControlsTest, HealKitImagesLockAndLowHealthHint) {
    // The match's player entity starts without a Health component, so it is added before Max and
    // Current can be written.
    frame->Add(player, Sim::Health{});
    frame->Get<Sim::Health>(player)->Max = 100;
    struct Case {
        std::int16_t count;
        std::int32_t hp;
        bool locked;
        bool greyed;
        float v;
        bool hint;
    };
    const std::vector<Case> cases = {
        {0, 50, false, true, 1, false},   // none left: grey and white
        {2, 50, false, false, 1, true},   // usable now
        {2, 100, false, false, 0.5f, false},  // full health: cannot use it now
        {2, 60, true, false, 0.5f, true},     // locked
    };
    // The hint depends on the count and the health but not on the lock: 60 of 100 with the lock on
    // still shows it, while 50 of 100 with no kits left does not.
    for (const Case& c : cases) {
        P().HealKitCount = c.count;
        frame->Get<Sim::Health>(player)->Current = c.hp;
        C().HealKitLock = c.locked;
        Kit().UpdateData(*frame, P(), C(), false);
        const HealKitButton::KitImage& image = Kit().HealKitImages.front();
        EXPECT_EQ(image.Effect->Enabled(), c.greyed);
        EXPECT_FLOAT_EQ(image.Image->GetColor().r, c.v);
        EXPECT_EQ(Kit().LockImage->GetGameObject().ActiveSelf(), c.locked);
        EXPECT_EQ(Kit().NotifyEffect->ActiveSelf(), c.hint);
    }
}

TEST_F(HudControlsTest, ArrowStartsOneLoopAndIgnoresRepeats) {
    Kit().SetArrow(false);
    EXPECT_FALSE(Kit().Arrow->ActiveSelf());
    Kit().SetArrow(true);
    Kit().SetArrow(true);
    EXPECT_TRUE(Kit().Arrow->ActiveSelf());
    // DOKill returns how many tweens it stopped, so 1 shows that the second SetArrow(true) did not
    // stack another loop.
    EXPECT_EQ(tween::DOKill(Kit().Arrow->GetTransform()), 1);
}

TEST_F(HudControlsTest, GradeEffectTintsItsImages) {
    auto& root = canvas->CreateChild("Effect");
    root.AddComponent<engine::Image>();
    auto& child = root.CreateChild("Child").AddComponent<engine::Image>();
    auto& effect = root.AddComponent<ButtonGradeEffect>();
    // Grades count from 1, so SetColor(2) takes the second entry. Channels are bytes and are
    // scaled by 255: an alpha of 51 becomes 0.2.
    effect.gradeColors = {{255, 0, 0, 255}, {0, 0, 255, 51}};
    effect.SetColor(2);
    EXPECT_EQ(child.GetColor(), (engine::Color{0, 0, 1, 0.2f}));
    effect.SetColor();
    EXPECT_EQ(child.GetColor(), (engine::Color{1, 1, 1, 150.0f / 255.0f}));
    effect.SetColor(3);  // no such grade: unchanged
    EXPECT_EQ(child.GetColor(), (engine::Color{1, 1, 1, 150.0f / 255.0f}));
}

TEST_F(HudControlsTest, TooltipWithoutSkillDataHidesItsCells) {
    auto& root = canvas->CreateChild("Tooltip");
    root.MakeRect();
    auto& tooltip = root.AddComponent<IngameSkillTooltip>();
    auto& cell = root.CreateChild("Cell");
    // Two of the cell's three members are null, so the tooltip has to hide the cell without
    // touching them.
    tooltip.IconItems.push_back({&cell, nullptr, nullptr});
    SkillTableRow row;
    // The installed skill table holds the ids 11, 12, 14 and 15, so id 5 finds nothing there.
    row.SkillID = 5;
    tooltip.SetData(row, 1, 1, {300, 200});
    EXPECT_FALSE(cell.ActiveSelf());
    EXPECT_EQ(root.GetTransform().Position(), (engine::Vector3{300, 200, 0}));
}

}  // namespace

}  // namespace hud_controls_test
