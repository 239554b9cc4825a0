/*
 * Tests the model classes on hand-built objects, without templates, tables or pool.
 * LobbyController supplies a minimal animator and Model puts it on an object together with the
 * model under test and its signature data. The tests then call PlaySignature, PlaySound,
 * ForceStopSignatureSounds or OnAnimationEvent directly and look at the kept sources and effects.
 * No frames are stepped, so what they see is the immediate result of the calls.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/Game/HudInterfaces.h"
#include "client/Model/Outgame/OutgamePilotModel_Dryad.h"
#include "client/Model/Outgame/tests/OutgameFakes.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Rendering.h"

namespace {

// The default state has "Idle" in its name, so a signature may start from it; "Signature" is the
// state it plays, with a transition back to the idle one.
std::shared_ptr<const engine::AnimatorController> LobbyController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->parameters.push_back({"OnRobot", engine::AnimatorParameter::Type::Trigger});
    engine::AnimatorLayer base{"Base Layer", {{"Lobby_Idle", 1, 1, true}, {"Signature", 2, 1, false}, {"Pose", 1, 1, true}}, "Lobby_Idle", {}, 1};
    base.transitions.push_back({"Signature", "Lobby_Idle", {}, true, 1});
    c->layers = {base};
    return c;
}

class OutgameUnitModelTest : public clienttest::CoreFixture {
protected:
    OutgameUnitModelTest() {
        static const bool sound = (RegisterSound(), true);
        (void)sound;
        // Paths outside "Audios/Pilots/" load nothing from this provider.
        eng.GetResources().SetProvider(std::make_shared<outgametest::Clips>("Audios/Pilots/"));
        // This is the one effect prefab registered; the second effect that Model lists has no
        // prefab behind it, which exercises the skipping of a failed load.
        eng.GetResources().RegisterPrefab("Prefabs/Effects/fx_signature", [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); });
        eng.GetResources().RegisterPrefab("Prefabs/Lobby/DryadTurret", [](engine::GameObject&) {});
        voices = &engine::GameObject::Create("Voices").AddComponent<outgametest::Voices>();
        HudRegistry::SetService<IVoiceController>(voices, voices);
    }
    ~OutgameUnitModelTest() override { HudRegistry::Clear(); }

    template <typename M>
    M& Model(engine::GameObject& object) {
        // The animator and its controller are in place before the model is added, so the model can
        // find them from its first callback on.
        object.AddComponent<engine::Animator>().SetController(LobbyController());
        auto& m = object.AddComponent<M>();
        // The signature data is set after AddComponent. On an active object the model is therefore
        // already enabled by then, and a test that needs a field during enabling has to deactivate
        // the object first.
        m.SignatureClip = std::make_shared<engine::AudioClip>();
        m.SignatureClip->name = "signature";
        m.SignatureVoiceKey = "MedusaIdle";
        m.SignatureEffectDatas = {{"Prefabs/Effects/fx_signature", ""}, {"Prefabs/Effects/missing", ""}};
        return m;
    }
    outgametest::Voices* voices = nullptr;
};

// A pilot alone spawns its signature effects; seated in a robot it plays animation, sound and
// voice but no effects. A signature during a non-idle clip does nothing.
TEST_F(OutgameUnitModelTest, SignatureSeatedOrAloneAndOnlyFromAnIdleClip) {
    for (bool seated : {false, true}) {
        engine::GameObject& robotObject = engine::GameObject::Create("Robot");
        auto& robot = robotObject.AddComponent<OutgameRobotModel>();
        engine::GameObject& seat = robotObject.CreateChild("pilotSlot_jnt");
        // Both passes create a robot with a seat; what differs is whether the pilot hangs under
        // that seat. The robot's own IsAttached must follow, so an empty seat does not count.
        engine::GameObject& pilotObject = seated ? seat.CreateChild("Pilot") : engine::GameObject::Create("Pilot");
        auto& pilot = Model<OutgamePilotModel>(pilotObject);
        EXPECT_EQ(pilot.IsAttached(), seated);
        EXPECT_EQ(robot.IsAttached(), seated);
        EXPECT_FALSE(pilot.IsPlayingSignature());
        pilot.PlaySignature(true, true);
        EXPECT_TRUE(pilot.IsPlayingSignature());
        EXPECT_EQ(pilot.SignatureEffects().size(), seated ? 0u : 1u) << "a path that loads nothing is skipped";
        ASSERT_TRUE(pilot.AudioSources().count("Signature"));
        ASSERT_TRUE(pilot.AudioSources().count("MedusaIdle"));
        const auto* voice = pilot.AudioSources().at("MedusaIdle").Get();
        pilot.PlaySignature(true, true);  // a non-idle clip plays: nothing
        // The fake adds a new audio source for each forced voice, so an unchanged pointer shows
        // that the second call started no voice.
        EXPECT_EQ(pilot.AudioSources().at("MedusaIdle").Get(), voice);
    }
}

// The same pilot sound key restarts its source while it exists; hiding mid-signature stops
// the sounds and removes the effects.
TEST_F(OutgameUnitModelTest, SoundRestartAndHidingMidSignature) {
    auto& pilot = Model<OutgamePilotModel>(engine::GameObject::Create("Pilot"));
    // The key becomes "Audios/Pilots/sfx_medusa_step.ogg", which has the provider's prefix and so
    // gets a 1 s clip.
    pilot.PlaySound("sfx_medusa_step");
    ASSERT_TRUE(pilot.AudioSources().count("sfx_medusa_step"));
    engine::AudioSource* first = pilot.AudioSources().at("sfx_medusa_step").Get();
    ASSERT_NE(first, nullptr);
    pilot.PlaySound("sfx_medusa_step");
    // The same pointer means that the source was restarted in place and no second one was added
    // beside it.
    EXPECT_EQ(pilot.AudioSources().at("sfx_medusa_step").Get(), first);
    EXPECT_TRUE(first->IsPlaying());

    pilot.PlaySignature(true, true);
    engine::AudioSource* voice = pilot.AudioSources().at("MedusaIdle").Get();
    ASSERT_EQ(pilot.SignatureEffects().size(), 1u);
    // The raw pointers are taken first because hiding empties both containers, as the checks below
    // require.
    engine::GameObject* fx = pilot.SignatureEffects().front().Get();
    pilot.GetGameObject().SetActive(false);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_TRUE(pilot.AudioSources().empty());
    EXPECT_TRUE(pilot.SignatureEffects().empty());
    EXPECT_TRUE(fx == nullptr || fx->IsPendingDestroy());
}

// Stopping the signature sounds: the voice, the clip, both or neither; the sources stay kept.
TEST_F(OutgameUnitModelTest, ForceStopSignatureSounds) {
    struct Case {
        bool voice, sfx;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        auto& pilot = Model<OutgamePilotModel>(engine::GameObject::Create("Pilot"));
        // No frame passes between the start and the checks, and the clip is long besides, so a
        // silent source was stopped by the call and did not run out.
        pilot.SignatureClip->length = 5;
        pilot.PlaySignature(true, true);
        engine::AudioSource* voice = pilot.AudioSources().at("MedusaIdle").Get();
        engine::AudioSource* sfx = pilot.AudioSources().at("Signature").Get();
        ASSERT_TRUE(voice && sfx);
        pilot.ForceStopSignatureSounds(c.voice, c.sfx);
        EXPECT_EQ(voice->IsPlaying(), !c.voice) << c.voice << c.sfx;
        EXPECT_EQ(sfx->IsPlaying(), !c.sfx) << c.voice << c.sfx;
        // The two entries are "Signature" and "MedusaIdle". Stopping keeps them, unlike hiding the
        // model, which drops them.
        EXPECT_EQ(pilot.AudioSources().size(), 2u);
    }
}

// Shake defaults: a float of 0 or less lasts 0.5 s, an integer below 1 is 0.25.
TEST_F(OutgameUnitModelTest, ShakeDefaults) {
    struct Case {
        float f;
        int i;
        float time, strength;
    };
    // The two parameters default independently. With 0.3 and 20 both are used: 0.3 s and 20 * 0.01
    // = 0.2. An integer of 1 is the smallest that counts and gives 0.01, far weaker than the
    // default.
    for (const Case& c : {Case{0, 0, 0.5f, 0.25f}, Case{-1, 0, 0.5f, 0.25f}, Case{0.3f, 20, 0.3f, 0.2f}, Case{1, 1, 1, 0.01f}}) {
        const auto s = OutgameUnitModel::ShakeOf(c.f, c.i);
        EXPECT_FLOAT_EQ(s.time, c.time);
        EXPECT_FLOAT_EQ(s.strength, c.strength);
    }
}

// The Dryad's turret: fetched hidden when the model shows, shown by event 1, hidden by 2.
TEST_F(OutgameUnitModelTest, DryadTurretByEvents) {
    engine::GameObject& object = engine::GameObject::Create("Dryad");
    // The object stays inactive until the path is set, because the turret is fetched when the
    // model becomes enabled; added to an active object, the model would look for it with no path
    // yet.
    object.SetActive(false);
    auto& dryad = Model<OutgamePilotModel_Dryad>(object);
    dryad.TurretPrefabPath = "Prefabs/Lobby/DryadTurret";
    object.SetActive(true);
    ASSERT_NE(dryad.Turret(), nullptr);
    EXPECT_FALSE(dryad.Turret()->ActiveSelf());
    struct Case {
        int parameter;
        bool shown;
    };
    // The order matters, as the cases share one turret: 1 shows it, 3 must leave it shown, and 2
    // then hides it.
    for (const Case& c : {Case{1, true}, Case{3, true}, Case{2, false}}) {
        engine::AnimationEvent e;
        e.functionName = "PlayEvent";
        e.intParameter = c.parameter;
        dryad.OnAnimationEvent(e);
        EXPECT_EQ(dryad.Turret()->ActiveSelf(), c.shown) << c.parameter;
    }
}

}  // namespace
