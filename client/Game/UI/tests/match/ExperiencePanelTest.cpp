// The trial panels on the match hub: levels cycle 1-4 with the reset message, cooldown commands,
// grades sent again for a new followed entity, one command a frame, and the meter's rounding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Game/UI/ExperiencePanel.h"
#include "client/Game/UI/GameUI.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/tests/HubFixture.h"
#include "platform/engine/Device.h"
#include "platform/engine/Resources.h"
#include "sim/flow/CheatCommands.h"
#include "tables/Columns.h"
#include "tables/MatchTables.h"
#include "tables/TextTables.h"

namespace {

// One command as the panel sent it. Attach and detach commands carry no skill, so skillType stays
// 0 for them.
struct Sent {
    std::string kind;
    std::int32_t skillType = 0, value = 0;
    lockstep::EntityRef entity;
};

class Experience : public hubtest::HubFixture {
protected:
    Experience() {
        // A static local is initialised once in the process, so the registrations run for the
        // first test only although the fixture is built for each.
        static const bool registered = (RegisterGameUI(), RegisterExperiencePanels(), true);
        (void)registered;
        // Short texts with distinct beginnings let the tests tell the messages apart by their
        // first word.
        std::vector<LanguageTableRow> texts;
        for (auto [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"ExperienceMode_Skill_Reset", "reset {0}"}, {"ExperienceMode_Skill_Toggle", "level {0}"},
                 {"ExperienceMode_Cooltime_Off", "cooldowns off"}, {"ExperienceMode_Cooltime_On", "cooldowns on"}}) {
            LanguageTableRow row;
            row.Key = key;
            row.English = text;
            texts.push_back(row);
        }
        Tables::Load_Seperate(rk::tables::WriteTableFile<LanguageTableRow>(texts), LanguageTable::FileName);
        // The hub's match plays the trial rule here (the panels leave every other match).
        std::vector<RuleSetTableRow> rules(Tables::RuleSet()->Rows().begin(), Tables::RuleSet()->Rows().end());
        // Works on a copy of the rows, because the loaded table is const and the load below puts a
        // new one in its place. Only the hub's own rule set is changed.
        for (auto& row : rules)
            if (row.RuleSetID == harness::kSquadRuleSet) row.BaseRule = BaseRuleType::Experience;
        Tables::Load_Seperate(rk::tables::WriteTableFile<RuleSetTableRow>(rules), RuleSetTable::FileName);
        // Stands in for the match's command channel. A refused command returns false and is not
        // recorded. With oneAFrame set, accepting one command turns refuse on, so later ones are
        // refused until the test clears it. Commands of other types are accepted without a record.
        ExperienceCheatPanel::SendCommandOverride = [this](const lockstep::DeterministicCommand& c) {
            if (refuse) return false;
            if (auto* g = dynamic_cast<const Sim::Flow::CommandSetSkillGrade*>(&c)) sent.push_back({"grade", g->SkillType, g->Grade, g->EntityRef});
            if (auto* a = dynamic_cast<const Sim::Flow::CommandAttachComponent*>(&c)) sent.push_back({"attach", 0, a->Value, a->EntityRef});
            if (auto* d = dynamic_cast<const Sim::Flow::CommandDetachComponent*>(&c)) sent.push_back({"detach", 0, d->Value, d->EntityRef});
            refuse = oneAFrame;
            return true;
        };
        eng.GetDevice().SetScreen(1280, 720, 96);
        controller->SetCurrentReference(Entity(0));
        hud = &engine::Instantiate(*eng.GetResources().LoadPrefab(ingamecanvas::IngameCanvasPath));
        cheat = hud->GetComponentInChildren<ExperienceCheatPanel>(true);
        practice = hud->GetComponentInChildren<ExperiencePanel>(true);
        Steps(1);
        // Drops whatever the panel sent while it was set up for Entity(0), so that a test counts
        // only its own commands.
        sent.clear();
    }
    // The override is static and captures this fixture, so it must not outlive it.
    ~Experience() override { ExperienceCheatPanel::SendCommandOverride = nullptr; }

    engine::GameObject* hud = nullptr;
    ExperienceCheatPanel* cheat = nullptr;
    ExperiencePanel* practice = nullptr;
    std::vector<Sent> sent;
    bool refuse = false;
    bool oneAFrame = false;
};

TEST_F(Experience, LevelsCycleAndLevelFourResets) {
    ASSERT_TRUE(cheat && practice);
    // The level starts at 1, so the first click gives 2. The click after 4 wraps to 1 and is the
    // one that shows the reset text.
    for (int expected : {2, 3, 4, 1, 2}) {
        cheat->CyclePilotSkill2LevelButton->onClick.Invoke();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().kind, "grade");
        EXPECT_EQ(sent.back().skillType, static_cast<std::int32_t>(Sim::SkillType::PilotSkill2));
        EXPECT_EQ(sent.back().value, expected);
        EXPECT_EQ(sent.back().entity, Entity(0));
        // rfind with position 0 can match only at the start, so this tests the prefix and leaves
        // the number after it free.
        EXPECT_EQ(cheat->GuideText->GetText().rfind(expected == 1 ? "reset" : "level", 0), 0u) << cheat->GuideText->GetText();
        EXPECT_EQ(cheat->Data(Sim::SkillType::PilotSkill2)->ButtonText->GetText(), "Lv." + std::to_string(expected));
    }
    // Values outside 1 to 4 wrap in steps of four: 0 + 4 = 4 and -3 + 4 = 1.
    EXPECT_EQ(ExperienceCheatPanel::MatchLevelInCyclicRange(0), 4);
    EXPECT_EQ(ExperienceCheatPanel::MatchLevelInCyclicRange(-3), 1);
}

TEST_F(Experience, ZeroCooldownAttachesAndDetaches) {
    cheat->ZeroCoolTimeToggle->SetIsOn(true);
    EXPECT_EQ(cheat->GuideText->GetText(), "cooldowns off");
    cheat->ZeroCoolTimeToggle->SetIsOn(false);
    EXPECT_EQ(cheat->GuideText->GetText(), "cooldowns on");
    // Exactly two: switching the toggle sends one command each way, with no grades in between.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, "attach");
    EXPECT_EQ(sent[1].kind, "detach");
    EXPECT_EQ(sent[0].value, 0);  // ZeroCooldown
}

TEST_F(Experience, ANewFollowedEntityGetsTheChosenGradesOneAFrame) {
    // One click takes the robot skill to 2, two clicks take pilot skill 1 to 3, and pilot skill 2
    // stays at 1. These are the values expected below, in the order of sending.
    cheat->CycleRobotSkillLevelButton->onClick.Invoke();
    cheat->CyclePilotSkill1LevelButton->onClick.Invoke();
    cheat->CyclePilotSkill1LevelButton->onClick.Invoke();
    sent.clear();
    // Set before the entity changes, so the first grade goes out within that call and the next is
    // refused and has to wait.
    oneAFrame = true;
    controller->SetCurrentReference(Entity(1));
    ASSERT_EQ(sent.size(), 1u);
    // Clearing refuse before each step admits one command a step. Two steps would serve the
    // waiting grades; the others leave room for a repeat.
    for (int i = 0; i < 8; ++i) {
        refuse = false;
        Steps(1);
    }
    // (The hub may follow the living local player again afterwards, which sends them once more.)
    ASSERT_GE(sent.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sent[i].entity, Entity(1));
    EXPECT_EQ(sent[0].value, 2);  // robot skill 1
    EXPECT_EQ(sent[1].value, 3);  // pilot skill 1
    EXPECT_EQ(sent[2].value, 1);  // pilot skill 2, never cycled
    // Nothing may stay queued, even if the grades were sent a second time.
    EXPECT_EQ(cheat->PendingCommands(), 0u);
}

TEST_F(Experience, OtherMatchesHaveNoTrialPanels) {
    std::vector<RuleSetTableRow> rules(Tables::RuleSet()->Rows().begin(), Tables::RuleSet()->Rows().end());
    // The rule changes under panels that already exist, so they have to notice it on their next
    // step and hide.
    for (auto& row : rules) row.BaseRule = BaseRuleType::BattleRoyale;
    Tables::Load_Seperate(rk::tables::WriteTableFile<RuleSetTableRow>(rules), RuleSetTable::FileName);
    Steps(1);
    EXPECT_FALSE(practice->GetGameObject().ActiveSelf());
    EXPECT_FALSE(cheat->GetGameObject().ActiveSelf());
}

TEST_F(Experience, MeterRoundsHalvesToEvenAndHidesWithTheGroup) {
    // The two halves go to the even neighbour, 12.5 down and 13.5 up, which rounding half up would
    // not do.
    EXPECT_EQ(ExperiencePanel::DpsText(12.5), "12");
    EXPECT_EQ(ExperiencePanel::DpsText(13.5), "14");
    EXPECT_EQ(ExperiencePanel::DpsText(12.49), "12");
    Sim::CheatDPSTracker tracker;
    // 13 * 65536 + 32768 is 13.5 in fixed point, so the panel must show "14" by the same rule.
    tracker.DamagePerSecond = lockstep::FP::FromRaw(13 * 65536 + 32768);
    tracker.TotalDamage = 420;
    tracker.IsDamageActivated = lockstep::Bool32{true};
    Frame().Add(Entity(0), tracker);
    Steps(1);
    EXPECT_EQ(practice->DamagePerSecondText->GetText(), "14");
    EXPECT_EQ(practice->DamageTotalText->GetText(), "420");
    EXPECT_EQ(practice->DamageTotalText->GetColor(), engine::Color::FromBytes(255, 235, 4, 255));
    // Alpha 0 on the group must also switch off the cheat panel and the exit button, not merely
    // make them invisible.
    practice->CanvasGroup()->SetAlpha(0);
    Steps(1);
    EXPECT_FALSE(practice->CheatPanel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(practice->ExitButton->Interactable());
}

}  // namespace
