/*
 * Builds lobby models through the real template registration and instance pool, then plays their
 * signatures frame by frame. The fixture fills a small Skin table and Voice table, swaps in fake
 * clips and voices, and calls Register last, so that Fetch can ask the pool for a model by its
 * resource path. The tests then drive the model with PlaySignature and step the engine, checking
 * animator states, kept audio sources, effects and positions. The service registry and the tables
 * are global, so the fixture clears them again when it is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "client/Game/HudInterfaces.h"
#include "client/Model/Outgame/OutgameModelTemplates.h"
#include "client/Model/Outgame/OutgamePilotModel_Dryad.h"
#include "client/Model/Outgame/tests/OutgameFakes.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Rendering.h"
#include "platform/tween/EngineTweens.h"
#include "tables/SoundTables.h"
#include "tables/UnitTables.h"
#include "tables/tests/TableLoad.h"

namespace {

constexpr const char* kMedusa = "Character/Pilot/Medusa/Medusa_Outgame.prefab";
constexpr const char* kDryad = "Character/Pilot/Dryad/Dryad_Outgame.prefab";
constexpr const char* kRobot = "Character/Robot/RapidFire/RapidFire_Outgame.prefab";

class OutgameModelTemplatesTest : public clienttest::CoreFixture {
protected:
    OutgameModelTemplatesTest() {
        // A function-local static runs RegisterSound once per process, however many tests
        // construct the fixture.
        static const bool sound = (RegisterSound(), true);
        (void)sound;
        tween::InstallDriver(eng);
        eng.GetResources().SetProvider(std::make_shared<outgametest::Clips>("Audios/"));
        voices = &engine::GameObject::Create("Voices").AddComponent<outgametest::Voices>();
        // Forced voices last 5 s here; the fake's default length is 0.
        voices->clipLength = 5;
        HudRegistry::SetService<IVoiceController>(voices, voices);
        std::vector<SkinTableRow> skins;
        // The rows name the prefab with a backslash and without folder root or extension, while
        // the tests fetch by full path: "Medusa\Medusa_Outgame" of unit 101 has to be reachable as
        // "Character/Pilot/Medusa/Medusa_Outgame.prefab".
        for (auto [id, unit, name] : {std::tuple{1010001, 101, "Medusa\\Medusa_Outgame"}, std::tuple{1240001, 124, "Dryad\\Dryad_Outgame"},
                                      std::tuple{2010001, 201, "RapidFire\\RapidFire_Outgame"}}) {
            SkinTableRow s;
            s.Id = id;
            s.UnitId = unit;
            s.PrefabName_Outgame = name;
            skins.push_back(s);
        }
        rk::tables::testing::LoadRows<SkinTable>(skins);
        VoiceTableRow voice;
        // Medusa alone gets a voice row, which is why the Dryad and the robot are expected to have
        // an empty voice key.
        voice.Key = "MedusaIdle";
        voice.FileNames = {"Medusa_Idle"};
        rk::tables::testing::LoadRows<VoiceTable>({voice});
        OutgameModelTemplates::Register();
    }
    ~OutgameModelTemplatesTest() override {
        // The registry still holds the raw voices pointer, and a later test must not find it there
        // once this fixture's objects are gone.
        HudRegistry::Clear();
        Tables::Clear();
    }

    // Gives null both when the pool has nothing for the path and when the object lacks a component
    // of type M, so callers assert the result before using it.
    template <typename M = OutgameUnitModel>
    M* Fetch(const char* path, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = InstancePool::Fetch(path, InstancePool::Category::Outgame, parent);
        return go ? go->GetComponent<M>() : nullptr;
    }
    // Steps through the signature clip in frames of 1/60 s, calling `at` after each.
    template <typename F>
    void ThroughSignature(F&& at) {
        // The 30 extra frames give half a second after the clip for the return to idle and the end
        // of the shakes. A clip of 2 s would give 150 calls, the last one with 2.5.
        for (int i = 0; i < static_cast<int>(OutgameModelTemplates::SignatureLength * 60) + 30; ++i) {
            Frames(1);
            at(static_cast<float>(i + 1) / 60.0f);
        }
    }
    outgametest::Voices* voices = nullptr;
};

// Each "_Outgame" path of the Skin table gives its model with what the lobby reads: an idle
// default clip, a "Signature" state, the signature clip, the voice where the Voice table has it,
// an effect that loads, the robot's joints and the Dryad's turret.
TEST_F(OutgameModelTemplatesTest, EverySkinPathGivesAModelWithItsSignature) {
    struct Case {
        const char* path;
        bool pilot;
        const char* voice;
    };
    for (const Case& c : {Case{kMedusa, true, "MedusaIdle"}, Case{kDryad, true, ""}, Case{kRobot, false, ""}}) {
        SCOPED_TRACE(c.path);
        OutgameUnitModel* model = Fetch(c.path);
        ASSERT_NE(model, nullptr);
        // Fetch asks for the base type, so the casts check which concrete model the template
        // chose: a pilot or a robot, not both.
        EXPECT_EQ(dynamic_cast<OutgamePilotModel*>(model) != nullptr, c.pilot);
        EXPECT_EQ(dynamic_cast<OutgameRobotModel*>(model) != nullptr, !c.pilot);
        engine::Animator* animator = model->GetAnimator();
        ASSERT_NE(animator, nullptr);
        // The state's name just has to contain "Idle", as the seated and the lone idle clips have
        // different names.
        EXPECT_NE(animator->GetCurrentAnimatorStateInfo(0).name.find("Idle"), std::string::npos);
        EXPECT_FALSE(model->IsPlayingSignature());
        EXPECT_TRUE(animator->HasState(0, "Signature"));
        EXPECT_EQ(animator->ContainsParam("OnRobot"), c.pilot);
        ASSERT_NE(model->SignatureClip, nullptr);
        EXPECT_EQ(model->SignatureVoiceKey, c.voice);
        ASSERT_EQ(model->SignatureEffectDatas.size(), 1u);
        engine::GameObject* fx = InstancePool::FetchUnmanaged(model->SignatureEffectDatas[0].Path);
        ASSERT_NE(fx, nullptr);
        EXPECT_NE(fx->GetComponentInChildren<engine::ParticleSystem>(true), nullptr);
        if (!c.pilot) {
            // The first joint is the seat the next test puts its pilot on; a robot without it
            // could not carry one.
            for (const char* joint : {"pilotSlot_jnt", "Fx_Dummy01", "Fx_Dummy02"}) EXPECT_NE(model->GetGameObject().Find(joint), nullptr) << joint;
        }
    }
    auto* dryad = Fetch<OutgamePilotModel_Dryad>(kDryad);
    ASSERT_NE(dryad, nullptr);
    ASSERT_NE(dryad->Turret(), nullptr);
    EXPECT_FALSE(dryad->Turret()->ActiveSelf());
}

// A pilot seated in a robot: "OnRobot" gives the seated idle clip; both signatures play their
// clips with the events (the pilot's sound event plays "Audios/Pilots/...", the robot ignores
// it), spawn no effects, shake and come back to the place they started, and end in an idle clip
// so that a second signature plays again.
TEST_F(OutgameModelTemplatesTest, SeatedPairPlaysItsSignatureClips) {
    OutgameRobotModel* robot = Fetch<OutgameRobotModel>(kRobot);
    ASSERT_NE(robot, nullptr);
    engine::GameObject* seat = robot->GetGameObject().Find("pilotSlot_jnt");
    ASSERT_NE(seat, nullptr);
    // Fetching under the seat makes the pilot a descendant of the robot, which is what both
    // IsAttached checks below rely on.
    OutgamePilotModel* pilot = Fetch<OutgamePilotModel>(kMedusa, seat);
    ASSERT_NE(pilot, nullptr);
    // Starting from exactly zero lets the checks after the signature compare x and y with 0.
    pilot->GetTransform().SetLocalPosition({0, 0, 0});
    pilot->OnModelRenderer(true);
    // The animator needs a frame to act on the trigger before its state can be read.
    Frames(1);
    EXPECT_EQ(pilot->GetAnimator()->GetCurrentAnimatorStateInfo(0).name, "Idle_OnRobot");
    ASSERT_TRUE(pilot->IsAttached());
    ASSERT_TRUE(robot->IsAttached());

    const engine::Vector3 robotHome = robot->GetTransform().LocalPosition();
    // The second round proves the return to idle: PlaySignature does nothing while a non-idle clip
    // plays, so a model stuck in its signature clip would not move again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        robot->PlaySignature(true, true);
        pilot->PlaySignature(true, true);
        EXPECT_TRUE(pilot->IsPlayingSignature());
        EXPECT_TRUE(robot->AudioSources().count("Signature"));
        EXPECT_TRUE(pilot->AudioSources().count("MedusaIdle"));
        // The shake swings around the home position and may be at home in a given frame, so the
        // flags gather any displacement over the whole run. The pilot is watched along x and the
        // robot along y.
        bool pilotMoved = false, robotMoved = false;
        ThroughSignature([&](float) {
            pilotMoved = pilotMoved || pilot->GetTransform().LocalPosition().x != 0;
            robotMoved = robotMoved || robot->GetTransform().LocalPosition().y != robotHome.y;
        });
        EXPECT_TRUE(pilotMoved);
        EXPECT_TRUE(robotMoved);
        // These are exact comparisons: the shake has to restore the stored position, as a small
        // rest would add up over repeated signatures.
        EXPECT_EQ(pilot->GetTransform().LocalPosition().x, 0);
        EXPECT_EQ(pilot->GetTransform().LocalPosition().y, 0);
        EXPECT_EQ(robot->GetTransform().LocalPosition().y, robotHome.y);
        EXPECT_TRUE(pilot->AudioSources().count(std::string(OutgameModelTemplates::PilotSoundKey)));
        EXPECT_FALSE(robot->AudioSources().count(std::string(OutgameModelTemplates::PilotSoundKey)));
        EXPECT_TRUE(pilot->SignatureEffects().empty());
        EXPECT_TRUE(robot->SignatureEffects().empty());
        EXPECT_FALSE(pilot->IsPlayingSignature());
        EXPECT_FALSE(robot->IsPlayingSignature());
    }
}

// The Dryad alone: its signature clip shows the turret and hides it again, and spawns its
// effect; hiding the model mid-signature stops the sounds and removes the effect.
TEST_F(OutgameModelTemplatesTest, DryadSignatureShowsTheTurretAndHidingEndsIt) {
    auto* dryad = Fetch<OutgamePilotModel_Dryad>(kDryad);
    ASSERT_NE(dryad, nullptr);
    Frames(1);
    dryad->PlaySignature(true, true);
    ASSERT_EQ(dryad->SignatureEffects().size(), 1u);
    bool shown = false;
    // The turret is visible for part of the clip, so it is sampled after each frame rather than at
    // one chosen time.
    ThroughSignature([&](float) { shown = shown || dryad->Turret()->ActiveSelf(); });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(dryad->Turret()->ActiveSelf());

    dryad->PlaySignature(true, true);
    // 20 frames of 1/60 s are a third of a second, which leaves the signature still running when
    // the model is hidden.
    Frames(20);
    engine::AudioSource* sound = dryad->AudioSources().at("Signature").Get();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsPlaying());
    ASSERT_FALSE(dryad->SignatureEffects().empty());
    // The newest effect is at the back. Both pointers are taken before hiding, because hiding may
    // empty the lists they come from.
    engine::GameObject* fx = dryad->SignatureEffects().back().Get();
    dryad->GetGameObject().SetActive(false);
    EXPECT_FALSE(sound->IsPlaying());
    // Destruction is deferred, so right after hiding the object can still be there, marked as
    // pending.
    EXPECT_TRUE(fx == nullptr || fx->IsPendingDestroy());
}

}  // namespace
