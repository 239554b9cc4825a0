/*
 * Checks how an NPC view turns simulation state and events into animator writes, voices, model
 * visibility and materials, and how three small setter components pick a material or an animator
 * controller. The fixture tests put an entity into the frame, run a frame so that the updater
 * builds its view, then change the frame and run on, or call the view's handlers directly.
 * Animator results come from a write log that grows until it is cleared. The last two tests run no
 * simulation and create their objects straight in an engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/Game/NPC.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Game/UnitViewSetters.h"
#include "client/Game/tests/GameViewFixture.h"
#include "tables/SoundTables.h"

namespace {

using gametest::GameViewTest;

class NPCTest : public GameViewTest {
protected:
    NPCTest() {
        VoiceTableRow voice;
        voice.Key = "NpcFight";
        voice.FileNames = {"npc_fight_a", "npc_fight_b"};
        viewtest::LoadRows<VoiceTable>({voice});
        // Picks the last clip, so nothing depends on chance, and counts the requests. The lambda
        // holds this fixture, so the destructor has to replace it before the fixture is gone.
        NPC::VoicePick() = [this](std::size_t count) {
            ++voices;
            return count - 1;
        };
    }
    ~NPCTest() override {
        NPC::VoicePick() = [](std::size_t count) { return count - 1; };
    }
    // Needs a frame run since the entity was made: the view is used here without a null check.
    NPC* ViewNpc(lockstep::EntityRef e) { return updater->TryGetView(e)->GetGameObject().GetComponent<NPC>(); }
    // Counts from the animator's last ClearWrites, which lets a test tell a single write from one
    // repeated in later frames.
    static int Count(const engine::Animator& a, const std::string& op, const std::string& name) {
        int n = 0;
        for (const auto& w : a.Writes())
            if (w.op == op && w.name == name) ++n;
        return n;
    }
    int voices = 0;
};

TEST_F(NPCTest, TheModelIsBuiltByTypeAndSkillsTriggerTheirAnimations) {
    const lockstep::EntityRef npc = Npc(901);
    Frames(1);
    NPC* view = ViewNpc(npc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsInstantiated());
    engine::Animator* animator = view->GetAnimator();
    ASSERT_NE(animator, nullptr);
    // The log has not been cleared yet, so this covers everything written while the view was
    // built.
    EXPECT_EQ(Count(*animator, "SetTrigger", "Initialize"), 1);
    EXPECT_NE(GameObjectExtensions::FindByNameRecursively(*view->NpcObject(), "weaponEquipped_geo"), nullptr);

    struct Case {
        std::int32_t skill;
        const char* trigger;  // null: nothing
    };
    // The trigger number is the last two digits of the id: 90203 gives Skill3 and 90110 gives
    // Skill10. The hundreds play no part, and 89999 fires nothing.
    for (const Case c : {Case{90101, "Skill1"}, Case{90203, "Skill3"}, Case{90102, "Skill2"}, Case{90110, "Skill10"},
                         Case{90100, "Skill0"}, Case{99999, "Skill99"}, Case{89999, nullptr}}) {
        animator->ClearWrites();
        Sim::EventNPCActionEvent e;
        e.Source = npc;
        e.SkillId = c.skill;
        view->OnNPCActionEvent(e);
        if (c.trigger)
            EXPECT_EQ(Count(*animator, "SetTrigger", c.trigger), 1) << c.skill;
        else
            EXPECT_TRUE(animator->Writes().empty()) << c.skill;
    }
    // Three skills within 25 s: one voice (a missing clip starts the cooldown too).
    EXPECT_EQ(voices, 1);
    // 751 frames at 30 a second, one frame past the 25 s cooldown.
    Frames(static_cast<int>(25 * 30) + 1);
    Sim::EventNPCActionEvent again;
    again.Source = npc;
    again.SkillId = 90101;
    view->OnNPCActionEvent(again);
    EXPECT_EQ(voices, 2);

    Sim::EventNPCExtraEvent shield;
    shield.Source = npc;
    animator->ClearWrites();
    view->OnNPCExtraEvent(shield);
    EXPECT_EQ(Count(*animator, "SetTrigger", "CanUseShield"), 1);
}

TEST_F(NPCTest, StunAndWalkAreWrittenOnChangeAndDeathHidesTheModelUntilItLivesAgain) {
    const lockstep::EntityRef npc = Npc(902);
    Frames(1);
    NPC* view = ViewNpc(npc);
    engine::Animator* animator = view->GetAnimator();
    animator->ClearWrites();
    // The stun lasts five frames and its absence another five, so a write per frame would give
    // about ten entries instead of two.
    frame.AddBuff(npc, viewtest::Buff(Sim::CharacterBuffType::Stun));
    Frames(5);
    frame.ClearBuffs(npc);
    Frames(5);
    EXPECT_EQ(Count(*animator, "SetBool", "IsStunned"), 2);  // once at the start, once at the end
    frame.CharacterOf(npc).Velocity = {viewtest::F(1), lockstep::FP::Zero};
    Frames(1);
    EXPECT_TRUE(animator->GetBool("IsWalking"));

    Sim::EventCharacterDestroyEvent destroyed;
    destroyed.Target = npc;
    view->OnCharacterDestroy(destroyed);
    EXPECT_FALSE(view->NpcObject()->ActiveSelf());
    // No frame runs between the event and this flag, so the next frame already finds a dead
    // character and has to leave the model hidden.
    frame.CharacterOf(npc).IsDead = true;
    Frames(1);
    EXPECT_FALSE(view->NpcObject()->ActiveSelf());
    frame.CharacterOf(npc).IsDead = false;
    Frames(1);
    EXPECT_TRUE(view->NpcObject()->ActiveSelf());
}

TEST_F(NPCTest, OnlyTheBossKeepsItsModelsMaterialsOnReuse) {
    struct Case {
        std::int32_t type;
        bool keepsTint;
    };
    for (const Case c : {Case{901, false}, Case{903, true}}) {
        const lockstep::EntityRef npc = Npc(c.type);
        Frames(1);
        NPC* view = ViewNpc(npc);
        engine::GameObject* model = view->NpcObject();
        auto* materials = model->GetComponent<MaterialController>();
        // The tint marks the materials: gone after the reuse means they were reset (901), still
        // there means they were kept (903).
        materials->SetRGB("_Color", {0.2f, 0.2f, 0.2f});
        // A second instantiation reuses the pooled model.
        view->OnEntityInstantiated(*updater->TryGetView(npc));
        // The colour below is read from this model's controller, so it tells something only if the
        // view still holds the same object.
        ASSERT_EQ(view->NpcObject(), model) << c.type;
        const RGBColor now(materials->Materials().front()->GetColor("_Color"));
        EXPECT_EQ(now == RGBColor(0.2f, 0.2f, 0.2f), c.keepsTint) << c.type;
    }
}

TEST(NPCMaterialSetterTest, TheWeaponMeshTakesTheMaterialOfItsLevel) {
    engine::Engine eng;
    MatchViewTemplates::Register();
    engine::GameObject& npc = eng.Instantiate(*eng.GetResources().LoadPrefab("Prefabs/NPCs/NPC901.prefab"));
    auto* setter = npc.GetComponent<NPCMaterialSetter>();
    ASSERT_NE(setter, nullptr);
    ASSERT_EQ(setter->Materials.size(), 3u);
    struct Case {
        std::int32_t level;
        bool shown;
        int material;  // index, -1: unchanged
    };
    // Levels count from 1 and the list from 0: level 1 takes index 0, level 3 takes index 2. Level
    // 0 hides the mesh.
    for (const Case c : {Case{1, true, 0}, Case{3, true, 2}, Case{0, false, -1}}) {
        // Switched on again so that a hidden mesh afterwards is the work of this call. The guard
        // is for the first pass, when no mesh may have been found yet.
        if (setter->ItemMesh()) setter->ItemMesh()->GetGameObject().SetActive(true);
        setter->SetMaterial(901, c.level);
        ASSERT_NE(setter->ItemMesh(), nullptr);
        EXPECT_EQ(setter->ItemMesh()->GetGameObject().ActiveSelf(), c.shown) << c.level;
        // The -1 must not reach the cast, which would turn it into a huge index.
        if (c.material >= 0) {
            EXPECT_EQ(setter->ItemMesh()->SharedMaterial(), setter->Materials[static_cast<std::size_t>(c.material)]) << c.level;
        }
    }
    // Type 903 names no node: nothing happens.
    NPCMaterialSetter& plain = eng.Instantiate(*eng.GetResources().LoadPrefab("Prefabs/NPCs/NPC903.prefab")).AddComponent<NPCMaterialSetter>();
    plain.SetMaterial(903, 1);
    EXPECT_EQ(plain.ItemMesh(), nullptr);
}

TEST(PilotAnimatorSetterTest, ThePilotTakesTheControllerOfItsRobot) {
    engine::Engine eng;
    engine::GameObject& pilot = engine::GameObject::Create("Pilot");
    auto& animator = pilot.AddComponent<engine::Animator>();
    auto& setter = pilot.AddComponent<PilotAnimatorSetter2>();
    auto rapid = std::make_shared<engine::AnimatorController>();
    rapid->name = "InRapidFire";
    auto speedster = std::make_shared<engine::AnimatorController>();
    speedster->name = "InSpeedster";
    setter.PilotAnimatorDatas = {{Sim::RobotType::RapidFire, rapid, nullptr}, {Sim::RobotType::Speedster, speedster, nullptr}};
    // Speedster is the second entry, so the match must go by robot type, not by position. The call
    // for RapidFire then shows that a controller already set is replaced.
    setter.SetPilotAnimator(Sim::RobotType::Speedster);
    EXPECT_EQ(animator.Controller(), speedster);
    setter.SetPilotAnimator(Sim::RobotType::RapidFire);
    EXPECT_EQ(animator.Controller(), rapid);

    auto& common = pilot.AddComponent<CommonAnimatorSetter>();
    common.Animator = &animator;
    common.GameAnimator = rapid;
    common.LobbyAnimator = speedster;
    // The animator holds rapid here, so finding speedster afterwards shows that false chose the
    // lobby controller.
    common.SetCommonAnimator(false);
    EXPECT_EQ(animator.Controller(), speedster);
}

}  // namespace
