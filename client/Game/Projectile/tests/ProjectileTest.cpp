/*
 * Drives the projectile views through simulated frames and checks the models, poses and sounds
 * they give. A test makes a shot with Shot, changes its simulation components directly, lets
 * Frames carry the change to the view, and then reads the view, the count of live models or the
 * playing clips. Cases in one test share the world, so a loop destroys its shot and runs the frame
 * that ends the view before the next case. Where sounds are counted, it also waits until they have
 * stopped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "client/Common/LifetimeComponents.h"
#include "client/Game/Effect/LineRendererLinker.h"
#include "client/Game/Projectile/Projectile.h"
#include "client/Game/Projectile/ProjectilePrefabs.h"
#include "client/Game/Projectile/tests/WorldViewFixture.h"
#include "client/Libraries/UIExtensions/Extensions.h"

namespace {

using worldtest::F;
using worldtest::ProjectileRow;
using worldtest::SoundRow;

std::string ModelOf(const std::string& name) { return Projectile::ModelPath(name); }

class ProjectileTest : public worldtest::WorldViewTest {
protected:
    ProjectileTest() {
        // Ids 1 to 7 have rows. Tests use 99 as an id without a row, and 0 for turtle bombs, whose
        // model is picked by the sub value and not by a row.
        viewtest::LoadRows<ProjectileTable>({ProjectileRow(1, "Medusa_Skill01"), ProjectileRow(2, "Witch_Skill01"), ProjectileRow(3, "Hook_Skill01"),
                                             ProjectileRow(4, "Zazivurov_Skill01_Cluster"), ProjectileRow(5, "Bomber_Skill01"),
                                             ProjectileRow(6, "Dragonian_Skill01"), ProjectileRow(7, "KusariTest")});
        // The two skin rows form a chain. The pilot row turns Medusa_Skill01 into
        // Medusa_Skill01_Skin1010081, and the robot row starts from that replaced name, not from
        // the original. The robot row can therefore match only after the pilot row has been
        // applied.
        SkinTableRow pilotSkin;
        pilotSkin.Id = 1010081;
        pilotSkin.UnitId = 101;
        pilotSkin.IsChangeProjectile = true;
        pilotSkin.Projectile1 = "Medusa_Skill01";
        pilotSkin.Projectile1_Replace = "Medusa_Skill01_Skin1010081";
        pilotSkin.Projectile2 = "ZazivurovSkill1_2";
        pilotSkin.Projectile2_Replace = "ZazivurovSkill1_2_Gold";
        SkinTableRow robotSkin;
        robotSkin.Id = 2010081;
        robotSkin.UnitId = 201;
        robotSkin.IsChangeProjectile = true;
        robotSkin.Projectile1 = "Medusa_Skill01_Skin1010081";
        robotSkin.Projectile1_Replace = "Medusa_Skill01_Robot";
        SkinTableRow plain;
        plain.Id = 2010001;
        plain.UnitId = 201;
        plain.PrefabName_Ingame = "RapidFire\\RapidFire_Ingame";
        viewtest::LoadRows<SkinTable>({pilotSkin, robotSkin, plain});
        // Just the cluster's ready sound has a row for skin 1010081. The other names have a plain
        // row alone, so a skinned player gets the plain sound for them, which the turtle bomb
        // cases rely on.
        viewtest::LoadRows<SkinSoundTable>({SoundRow("Zazivurov_Skill_01_Blow_Enhanced", "Pilots/blow_enhanced"),
                                            SoundRow("Zazivurov_Skill_01_Blow_Normal", "Pilots/blow_normal"),
                                            SoundRow("Zazivurov_Skill_01_Bounce", "Pilots/turtle_bounce"),
                                            SoundRow("Zazivurov_Skill_01_Ready", "Pilots/cluster_ready"),
                                            SoundRow("Zazivurov_Skill_02_Ready", "Pilots/trap_ready"),
                                            SoundRow("Zazivurov_Skill_01_Ready_Skin1010081", "Pilots/cluster_ready_gold")});
        // A model with a chain linker for the thrown-chain rule.
        eng.GetResources().RegisterPrefab(ModelOf("KusariTest"), [](engine::GameObject& root) {
            root.AddComponent<ProjectileClientData>();
            root.CreateChild("Chain").AddComponent<LineRendererLinker>();
        });
        // Has to follow the LoadRows calls above, because the model names to register are read
        // from the loaded tables.
        RegisterProjectilePrefabs();
        thrower = Player(1);
    }
    // Makes a shot that has just been fired: Time is the flight time left, and it starts equal to
    // the LifeTime of the kind's own component. A test reaches a later moment by lowering Time, so
    // with a life of 1 a Time of 0.25 means 0.75 has passed. The prototype must carry
    // Sim::Projectile, as the pointer is used unchecked; the kind components are set where
    // present.
    lockstep::EntityRef Shot(const std::string& proto, std::int32_t id, lockstep::EntityRef source, double lifeTime = 1, double speed = 10) {
        const lockstep::EntityRef e = Make(proto, {F(2), F(3)});
        Sim::Projectile* p = frame->TryGet<Sim::Projectile>(e);
        p->ID = id;
        p->Source = source;
        p->Time = F(lifeTime);
        p->Velocity = {F(0), F(speed)};
        if (auto* c = frame->TryGet<Sim::CurveProjectile>(e)) c->LifeTime = F(lifeTime);
        if (auto* c = frame->TryGet<Sim::ClusterProjectile>(e)) c->LifeTime = F(lifeTime);
        if (auto* c = frame->TryGet<Sim::TurtleBomb>(e)) c->LifeTime = F(lifeTime);
        if (auto* c = frame->TryGet<Sim::BounceBomb>(e)) c->LifeTime = F(lifeTime);
        return e;
    }
    // What a view shows and holds: its fields, then its object tree (names, layers, active flags,
    // local poses), the root's world place left out.
    static std::string Look(Projectile& view) {
        // Values that differ between two equal views, such as addresses, must stay out of this
        // text, because the reuse test compares it for two view objects as a plain string. A view
        // without a spec id prints -1.
        std::string out;
        const worldtest::TextOut add{out};
        add("spec %d current %d", view.PreviousSpecId().value_or(-1), view.SourceByCurrentRef() ? 1 : 0);
        engine::GameObject* model = view.ProjectileObject();
        // Tells whether an object is the current model or lies below it. A reused view that still
        // points to an effect or animator of its last model prints 0 here, where a new view prints
        // 1.
        const auto inModel = [model](engine::GameObject* o) { return o != nullptr && model != nullptr && (o == model || o->IsChildOf(*model)); };
        if (auto* curve = dynamic_cast<CurveProjectile*>(&view)) add(" gravity %.2f slant %.2f", curve->Gravity, curve->SlantedAngle());
        if (auto* bomb = dynamic_cast<BounceBomb*>(&view))
            add(" bounces %d smoke %d blast %d", bomb->BounceNumber(), inModel(bomb->SmokeEffect()) ? 1 : 0, inModel(bomb->BombEffect()) ? 1 : 0);
        if (auto* turtle = dynamic_cast<TurtleBomb*>(&view)) add(" bounces %d sub %d", turtle->BounceNumber(), turtle->SubValue());
        if (auto* bat = dynamic_cast<VampireBoomerang*>(&view)) {
            engine::Animator* animator = bat->GetAnimator();
            add(" state %d animator %d %d", static_cast<int>(bat->CurrentState()), inModel(animator ? &animator->GetGameObject() : nullptr) ? 1 : 0,
                animator ? animator->GetInteger("State") : -1);
        }
        const engine::Vector3 lean = view.GetTransform().LocalEulerAngles();
        // Brings the angle into the range from 0 up to 360, so that equal leans print equally: -45
        // and 315 both give 315.00.
        add(" lean %.2f", std::fmod(lean.z + 360.0f, 360.0f));
        worldtest::AppendTree(out, view.GetGameObject());
        return out;
    }
    // The usual source of the shots. Tests also put it in hub.current when the shot has to come
    // from the followed player.
    lockstep::EntityRef thrower;
};

// Follows one entity through a change of row, an unknown row and its end. The live counts show
// that the old model is given back when a new one is taken, so no two models hang on one view.
TEST_F(ProjectileTest, ModelComesFromThePoolOnTheProjectileLayerAndSwapsWhenTheRowChanges) {
    const lockstep::EntityRef e = Shot("Projectile", 1, thrower);
    Frames(1);
    Projectile* view = View<Projectile>(e);
    ASSERT_NE(view, nullptr);
    engine::GameObject* model = view->ProjectileObject();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(Live(ModelOf("Medusa_Skill01")), 1u);
    EXPECT_EQ(model->Parent(), &view->GetGameObject());
    EXPECT_EQ(model->GetTransform().LocalPosition(), (engine::Vector3{0, 0, 0}));  // local values kept
    // A layer name that isn't known would give a negative number, and the comparisons below would
    // then say little.
    const int layer = engine::Layers::NameToLayer("Projectile");
    ASSERT_GE(layer, 0);
    EXPECT_EQ(model->Layer(), layer);
    // The layer has to reach the children too, since the picture is drawn by a child and not by
    // the model's root.
    EXPECT_EQ(model->GetChild(0)->Layer(), layer);
    EXPECT_EQ(view->PreviousSpecId(), std::optional<std::int32_t>(1));

    // The entity and its view stay the same and only the row id changes, so the swap has to be
    // noticed during the flight.
    frame->TryGet<Sim::Projectile>(e)->ID = 2;
    Frames(1);
    EXPECT_EQ(Live(ModelOf("Medusa_Skill01")), 0u);
    EXPECT_EQ(Live(ModelOf("Witch_Skill01")), 1u);
    // An unknown row keeps what is shown.
    frame->TryGet<Sim::Projectile>(e)->ID = 99;
    Frames(1);
    EXPECT_EQ(Live(ModelOf("Witch_Skill01")), 1u);

    frame->Destroy(e);
    Frames(1);
    EXPECT_EQ(Live(ModelOf("Witch_Skill01")), 0u);
    // The unknown row 99 must not have been reported as an error either.
    EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectileTest, SkinReplacementsChainPilotThenRobotAndReturningBoomerangKeepsItsModel) {
    struct Case {
        std::string name;
        std::int32_t pilotSkin, robotSkin;
        std::string model;
    };
    // With both skins the name goes from Medusa_Skill01 to Medusa_Skill01_Skin1010081 by the pilot
    // row and on to Medusa_Skill01_Robot by the robot row. With the robot skin alone the lookup
    // starts at Medusa_Skill01, for which the robot row has no pair, so the name stays.
    for (const Case& c : {Case{"no skin", 0, 0, "Medusa_Skill01"}, Case{"pilot skin", 1010081, 0, "Medusa_Skill01_Skin1010081"},
                          Case{"pilot then robot", 1010081, 2010081, "Medusa_Skill01_Robot"},
                          Case{"robot alone finds no pair", 0, 2010081, "Medusa_Skill01"}}) {
        const lockstep::EntityRef source = Player(1, c.pilotSkin, c.robotSkin);
        const lockstep::EntityRef e = Shot("Projectile", 1, source);
        Frames(1);
        EXPECT_EQ(Live(ModelOf(c.model)), 1u) << c.name;
        frame->Destroy(e);
        Frames(1);
    }
    // The shot first shows row 1. It is then turned back and given row 2 in one step: an ordinary
    // shot would swap to Witch_Skill01, as the test above shows, but a boomerang on its way back
    // keeps the model it was thrown with.
    const lockstep::EntityRef bat = Shot("Projectile", 1, thrower);
    frame->Add(bat, Sim::BoomerangProjectile{});
    Frames(1);
    frame->TryGet<Sim::BoomerangProjectile>(bat)->ExtraType = Sim::ExtraType::Boomerang_GoingBack;
    frame->TryGet<Sim::Projectile>(bat)->ID = 2;
    Frames(2);
    EXPECT_EQ(Live(ModelOf("Medusa_Skill01")), 1u);
    EXPECT_EQ(Live(ModelOf("Witch_Skill01")), 0u);
}

TEST_F(ProjectileTest, HookGeometryLayerAndChainLinkFollowTheThrower) {
    struct Case {
        bool followed;
        const char* layer;
    };
    // Row 3 is Hook_Skill01, and the prefix "Hook_" is what gives its model a child named
    // "geo_grp". The two rounds differ in nothing but the followed entity.
    for (const Case c : {Case{true, "Character"}, Case{false, "Default"}}) {
        // Set before the shot's first frame, in which the view and its model come into being. An
        // empty reference means that nobody is followed.
        hub.current = c.followed ? thrower : lockstep::EntityRef{};
        const lockstep::EntityRef e = Shot("Projectile", 3, thrower);
        Frames(1);
        Projectile* view = View<Projectile>(e);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->SourceByCurrentRef(), c.followed);
        engine::GameObject* geo = GameObjectExtensions::FindByNameRecursively(view->GetGameObject(), "geo_grp");
        ASSERT_NE(geo, nullptr);
        EXPECT_EQ(geo->Layer(), engine::Layers::NameToLayer(c.layer)) << c.layer;
        frame->Destroy(e);
        Frames(1);
    }
    // Type 11701 links the chain from the projectile to the thrower's view; none without a view.
    struct Link {
        bool throwerHasView;
    };
    // The source made by frame.Character(3) is an entity without a view, so there is no transform
    // the chain could end at. The projectile must still appear, with the far end of its chain left
    // null.
    for (const Link l : {Link{false}, Link{true}}) {
        const lockstep::EntityRef source = l.throwerHasView ? thrower : frame.Character(3);
        const lockstep::EntityRef e = Shot("Projectile", 7, source);
        // The row gives the model that carries the linker, but the type is what asks for the link,
        // so it is set before the first frame.
        frame->TryGet<Sim::Projectile>(e)->Type = Sim::ProjectileType::NinjaKusarigama;
        Frames(1);
        auto* linker = View<Projectile>(e)->GetGameObject().GetComponentInChildren<LineRendererLinker>(true);
        ASSERT_NE(linker, nullptr);
        if (l.throwerHasView) {
            EXPECT_EQ(linker->From.Get(), &View<Projectile>(e)->GetTransform());
            EXPECT_EQ(linker->To.Get(), &updater->TryGetView(thrower)->GetTransform());
        } else {
            EXPECT_EQ(linker->To.Get(), nullptr);
        }
        frame->Destroy(e);
        Frames(1);
    }
}

TEST_F(ProjectileTest, LobbedKindsRiseFromOneAndLandAtZeroWithoutNaNForAZeroFlight) {
    struct Case {
        std::string proto;
        std::int32_t id;
        float gravity;
        double lifeTime;
    };
    // Besides normal flights the table has lives of 0 and -0.2. The start speed of a lob comes
    // from a division by the life, which would give NaN or infinity at zero, so these rows expect
    // height 0 and no pitch.
    for (const Case& c : {Case{"CurveProjectile", 2, 32, 1}, Case{"ClusterProjectile", 4, 32, 1}, Case{"BounceBomb", 5, 64, 1},
                          Case{"TurtleBomb", 0, 64, 1}, Case{"CurveProjectile", 2, 32, 0.5}, Case{"TurtleBomb", 0, 64, 0},
                          Case{"CurveProjectile", 2, 32, 0}, Case{"ClusterProjectile", 4, 32, -0.2}}) {
        const std::string label = c.proto + " T=" + std::to_string(c.lifeTime);
        const lockstep::EntityRef e = Shot(c.proto, c.id, thrower, c.lifeTime);
        Frames(1);
        Projectile* view = View<Projectile>(e);
        ASSERT_NE(view, nullptr) << label;
        engine::GameObject* model = view->ProjectileObject();
        ASSERT_NE(model, nullptr) << label;
        Sim::Projectile* p = frame->TryGet<Sim::Projectile>(e);
        const double T = c.lifeTime;
        struct Step {
            double elapsed;
            float height;
        };
        // A lob from height 1 to 0 in time T needs the start speed v = (g × T² / 2 - 1) / T. With
        // g 32 and T 1 that is 15, and the height 1 + 15t - 16t² gives 1 at the start and 0 at t =
        // 1. With T 0.5 it is 6, and 1 + 3 - 4 is 0 again.
        const float g = c.gravity;
        const float peakT = static_cast<float>(T) / 2 + (T > 0 ? 1 / (g * static_cast<float>(T)) : 0);
        // Checks the two ends of the flight. With a life of 0 both steps set Time to 0; with -0.2
        // they set it to -0.2 and then to 0, so a negative time left is covered as well.
        for (const Step s : {Step{0, T > 0 ? 1.0f : 0.0f}, Step{T, 0}}) {
            p->Time = F(T - s.elapsed);
            Frames(1);
            const engine::Vector3 pos = model->GetTransform().LocalPosition();
            EXPECT_FALSE(std::isnan(pos.y)) << label;
            EXPECT_NEAR(pos.y, s.height, 2e-3f) << label << " at " << s.elapsed;
            const engine::Vector3 euler = model->GetTransform().LocalEulerAngles();
            EXPECT_FALSE(std::isnan(euler.x)) << label;
            if (T <= 0) {
                EXPECT_NEAR(std::fmod(euler.x + 360.0f, 360.0f), 0, 1e-3f) << label;
            }
        }
        if (T > 0) {
            p->Time = F(T - peakT);
            Frames(1);
            const float peak = model->GetTransform().LocalPosition().y;
            EXPECT_GT(peak, 1.0f) << label;
        }
        frame->Destroy(e);
        Frames(1);
    }
}

TEST_F(ProjectileTest, KumihoPassiveCurveIsSteeperAndLeansTheView) {
    const lockstep::EntityRef source = Player(1, 0, 0, {F(0), F(0)});
    const lockstep::EntityRef e = Shot("CurveProjectile", 2, source, 1, 1);
    // The position is moved from the default (2, 3) before the first frame. The source stands at
    // the origin, so the shot starts one unit beside it and flies along the other axis.
    frame->TryGet<lockstep::Transform2D>(e)->Position = {F(1), F(0)};
    frame->TryGet<Sim::Projectile>(e)->ExtraType = Sim::ExtraType::Curve_KumihoPassive;
    Frames(1);
    auto* view = View<CurveProjectile>(e);
    ASSERT_NE(view, nullptr);
    // Four times the 32 that a plain CurveProjectile has in the test above, and set by the extra
    // type alone.
    EXPECT_EQ(view->Gravity, 128.0f);
    // The expected slant is 45 × sin(45°), about 31.82 degrees. The absolute value leaves open to
    // which side the view leans.
    EXPECT_NEAR(std::abs(view->SlantedAngle()), 45 * std::sin(3.14159265f / 4), 0.05f);
    frame->TryGet<Sim::Projectile>(e)->Time = F(0.5);
    Frames(1);
    const float z = view->GetTransform().LocalEulerAngles().z;
    // Compares the angles as directions. A slant of -31.82 may be read back as 328.18; the
    // difference of 360 plus 720 is 1080, and its remainder by 360 is 0. Adding 720 keeps the left
    // side of the remainder positive.
    EXPECT_NEAR(std::fmod(z - view->SlantedAngle() + 720.0f, 360.0f), 0, 0.05f);
    // Height at half time with g 128: 1 + v/2 - 16 where v = (64 - 1) / 1.
    EXPECT_NEAR(view->ProjectileObject()->GetTransform().LocalPosition().y, 1 + 31.5f - 16, 1e-3f);

    // Without the source's transform nothing is fetched at all.
    const lockstep::EntityRef orphan = Shot("CurveProjectile", 2, frame.Character(2), 1, 1);
    // It is this extra type that makes the curve depend on where its source stands. The source
    // here is a bare character without a place.
    frame->TryGet<Sim::Projectile>(orphan)->ExtraType = Sim::ExtraType::Curve_KumihoPassive;
    Frames(1);
    EXPECT_EQ(View<CurveProjectile>(orphan)->ProjectileObject(), nullptr);
}

TEST_F(ProjectileTest, TurtleBombPicksModelAndBlowSoundBySubValueAndNeedsAPlayerSource) {
    struct Case {
        double subValue;
        std::int32_t pilotSkin;
        std::string model;
        std::string blow;
    };
    // The model and the blow sound follow different rules, and the value 1.5 tells them apart: it
    // shows the normal model ZazivurovSkill1_1 but ends with the enhanced blow. With skin 1010081
    // the model becomes the gold one, while the blow stays plain because that skin has no blow
    // row.
    for (const Case& c : {Case{1.0, 0, "ZazivurovSkill1_2", "Audios/Pilots/blow_enhanced.ogg"},
                          Case{0.0, 0, "ZazivurovSkill1_1", "Audios/Pilots/blow_normal.ogg"},
                          Case{1.0, 1010081, "ZazivurovSkill1_2_Gold", "Audios/Pilots/blow_enhanced.ogg"},
                          Case{1.5, 0, "ZazivurovSkill1_1", "Audios/Pilots/blow_enhanced.ogg"}}) {
        // An empty template is enough for the gold model, as the test reads nothing from it but
        // its count and the position of its root.
        eng.GetResources().RegisterPrefab(ModelOf("ZazivurovSkill1_2_Gold"), [](engine::GameObject&) {});
        const lockstep::EntityRef source = Player(1, c.pilotSkin);
        const lockstep::EntityRef e = Shot("TurtleBomb", 0, source);
        // Set before the first frame, since the model is chosen when the view starts.
        frame->TryGet<Sim::Projectile>(e)->SubValue = F(c.subValue);
        Frames(1);
        EXPECT_EQ(Live(ModelOf(c.model)), 1u) << c.model;
        // The first bounce plays the bounce sound once and drops the model to the ground.
        frame->TryGet<Sim::TurtleBomb>(e)->BounceCount = 1;
        // The bounce count stays at 1 through both frames, so a view that played the sound in each
        // frame with a bounce, and not at the change, would be counted twice.
        Frames(2);
        EXPECT_EQ(View<TurtleBomb>(e)->ProjectileObject()->GetTransform().LocalPosition().y, 0);
        const auto bounced = Playing();
        EXPECT_EQ(std::count(bounced.begin(), bounced.end(), "Audios/Pilots/turtle_bounce.ogg"), 1) << c.model;
        frame->Destroy(e);
        Frames(1);
        // Read straight after the frame that ends the view, while the blow is still sounding.
        const auto playing = Playing();
        EXPECT_NE(std::find(playing.begin(), playing.end(), c.blow), playing.end()) << c.model;
        EXPECT_EQ(Live(ModelOf(c.model)), 0u);
        // The next case counts the bounce sound again, so a clip left over from this one would
        // make it 2.
        Frames(40);  // sounds end
    }
    // A character that isn't a player has no configuration and so no skin to choose a model by.
    // The view exists all the same but stays without a model.
    const lockstep::EntityRef npcThrow = Shot("TurtleBomb", 0, frame.Character(2));
    Frames(1);
    EXPECT_EQ(View<TurtleBomb>(npcThrow)->ProjectileObject(), nullptr);
}

TEST_F(ProjectileTest, BounceBombSmokesAndSoundsOnFirstAndSecondBounceOnly) {
    const lockstep::EntityRef e = Shot("BounceBomb", 5, thrower, 1);
    Frames(1);
    auto* view = View<BounceBomb>(e);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->SmokeEffect(), nullptr);
    ASSERT_NE(view->BombEffect(), nullptr);
    // Counts the smoke copies, not the template. The template stays inactive below the model,
    // while a copy is active and has no parent. The name is searched for and not compared whole,
    // so a copy may carry a longer one.
    auto smokes = [&] {
        int n = 0;
        for (AutoDestroyWithLifetime* c : eng.FindObjectsOfType<AutoDestroyWithLifetime>()) {
            const engine::GameObject& o = c->GetGameObject();
            if (o.Name().find("pt_smoke") != std::string::npos && o.ActiveInHierarchy() && o.Parent() == nullptr) ++n;
        }
        return n;
    };
    struct Step {
        std::int32_t bounces;
        int smokes;
        bool bounceSound;
    };
    // The same entity goes through its bounces one after another. The third leaves neither smoke
    // nor sound, yet BounceNumber still has to follow it to 3.
    for (const Step s : {Step{1, 1, true}, Step{2, 1, true}, Step{3, 0, false}}) {
        frame->TryGet<Sim::BounceBomb>(e)->BounceCount = s.bounces;
        frame->TryGet<Sim::Projectile>(e)->Time = F(0.25);
        Frames(1);
        EXPECT_EQ(smokes(), s.smokes) << s.bounces;
        const auto playing = Playing();
        EXPECT_EQ(std::count(playing.begin(), playing.end(), BounceBomb::kBounceSound), s.bounceSound ? 1 : 0) << s.bounces;
        EXPECT_EQ(view->BounceNumber(), s.bounces);
        Frames(40);  // the copies end by their lifetime, the sounds stop
        // With the count back at 0, the next step sees its own copy and none from the step before.
        EXPECT_EQ(smokes(), 0);
    }
    // The hop: 0.5 + h after the first bounce, with h = sin(3.14 × 0.5) at Time 0.25.
    EXPECT_NEAR(view->ProjectileObject()->GetTransform().LocalPosition().y, 0.5f + std::sin(3.14f * 0.5f), 2e-3f);
    // The blow belongs to the end of the view and not to a bounce, so it is looked for after the
    // entity is gone.
    frame->Destroy(e);
    Frames(1);
    const auto playing = Playing();
    EXPECT_NE(std::find(playing.begin(), playing.end(), BounceBomb::kBlowSound), playing.end());
}

TEST_F(ProjectileTest, ClusterEndSoundFollowsItsExtraTypeAndTheSourceSkin) {
    struct Case {
        Sim::ExtraType extra;
        std::int32_t pilotSkin;
        const char* sound;
    };
    // The extra type picks the sound name: a cluster plays Zazivurov_Skill_01_Ready, and the
    // default value plays Zazivurov_Skill_02_Ready. The second case shows the row for the pilot
    // skin going before the plain row of the same name.
    for (const Case c : {Case{Sim::ExtraType::Zazivurov_Cluster, 0, "Audios/Pilots/cluster_ready.ogg"},
                         Case{Sim::ExtraType::Zazivurov_Cluster, 1010081, "Audios/Pilots/cluster_ready_gold.ogg"},
                         Case{Sim::ExtraType{}, 0, "Audios/Pilots/trap_ready.ogg"}}) {
        const lockstep::EntityRef source = Player(1, c.pilotSkin);
        const lockstep::EntityRef e = Shot("ClusterProjectile", 4, source);
        frame->TryGet<Sim::Projectile>(e)->ExtraType = c.extra;
        // The angle lies on the cluster component and not on the projectile. It must turn the
        // model about the vertical axis, which is why the world angle is read below.
        frame->TryGet<Sim::ClusterProjectile>(e)->Angle = F(90);
        Frames(2);
        auto* view = View<ClusterProjectile>(e);
        ASSERT_NE(view->ProjectileObject(), nullptr);
        EXPECT_NEAR(view->ProjectileObject()->GetTransform().EulerAngles().y, 90, 0.01f);
        frame->Destroy(e);
        Frames(1);
        const auto playing = Playing();
        EXPECT_NE(std::find(playing.begin(), playing.end(), c.sound), playing.end()) << c.sound;
        Frames(40);
    }
}

TEST_F(ProjectileTest, BoomerangAnimatesByExtraTypeAndBreathOutlivesItsView) {
    const lockstep::EntityRef bat = Shot("VampireBoomerang", 1, thrower);
    Frames(1);
    auto* vampire = View<VampireBoomerang>(bat);
    ASSERT_NE(vampire->GetAnimator(), nullptr);
    // The id 1 stands for Medusa_Skill01 in the table, but this view shows the fixed model
    // VampireSkill, the one that is built with an animator.
    EXPECT_EQ(Live(ModelOf("VampireSkill")), 1u);
    struct Case {
        Sim::ExtraType extra;
        VampireBoomerang::AnimationState state;
    };
    // The cases run on one living bat, so each also tests the change from the state before it.
    // Zazivurov_Cluster isn't a bat value; coming after Redirect, it must leave the bat in Return.
    // Idle and Shoot follow to show that the state can leave Return again.
    for (const Case c : {Case{Sim::ExtraType::VampireBat_Redirect, VampireBoomerang::AnimationState::Return},
                         Case{Sim::ExtraType::Zazivurov_Cluster, VampireBoomerang::AnimationState::Return},
                         Case{Sim::ExtraType::VampireBat_Wait, VampireBoomerang::AnimationState::Idle},
                         Case{Sim::ExtraType::VampireBat_Direct, VampireBoomerang::AnimationState::Shoot}}) {
        frame->TryGet<Sim::Projectile>(bat)->ExtraType = c.extra;
        Frames(1);
        EXPECT_EQ(vampire->CurrentState(), c.state);
        EXPECT_EQ(vampire->GetAnimator()->GetInteger("State"), static_cast<int>(c.state));
    }

    // Row 6 is Dragonian_Skill01, whose template has the burning child and the
    // AutoDestroyWithEmission that the view leaves to finish the flame.
    const lockstep::EntityRef breath = Shot("DoomBreathProjectile", 6, thrower);
    Frames(1);
    engine::GameObject* flame = View<DoomBreathProjectile>(breath)->ProjectileObject();
    ASSERT_NE(flame, nullptr);
    // Read before the entity is destroyed, because afterwards its view can't be looked up. The
    // flame has to stay at this place once it has no parent to carry it.
    const engine::Vector3 at = View<DoomBreathProjectile>(breath)->GetTransform().Position();
    frame->Destroy(breath);
    Frames(1);
    EXPECT_TRUE(flame->ActiveInHierarchy());
    EXPECT_EQ(flame->Parent(), nullptr);
    EXPECT_EQ(flame->GetTransform().Position(), at);
    // Still visible but no longer emitting: the particles already out fade, and the model then
    // ends by itself. The pointer to the flame must not be used after the long wait below.
    EXPECT_TRUE(flame->GetComponent<AutoDestroyWithEmission>()->IsStopped());
    Frames(60);  // the emission component ends it
    EXPECT_EQ(Live(ModelOf("Dragonian_Skill01")), 0u);
}

TEST_F(ProjectileTest, BandageStretchesToItsTargetAndGoesWithItTipIncluded) {
    // The target's view has to exist before the bandage can be tied to it, hence the frame before
    // the lookup.
    const lockstep::EntityRef target = Player(2, 0, 0, {F(0), F(5)});
    Frames(1);
    lockstepview::EntityView* targetView = updater->TryGetView(target);
    ASSERT_NE(targetView, nullptr);
    // Fetched from the pool by hand, without a projectile entity or view, so what the script does
    // can be tested alone.
    engine::GameObject* bandage = InstancePool::FetchUnmanaged(ModelOf("MummySkillBandage"));
    ASSERT_NE(bandage, nullptr);
    auto* script = bandage->GetComponent<MummySkillBandage>();
    engine::GameObject* tip = script->BandageTipGrow.Get();
    script->SetTarget(*targetView, 2);
    // The tip now hangs on the target, 2 units along its z axis, and is no longer below the
    // bandage. Whoever ends the bandage therefore has to end the tip separately, which the last
    // checks cover.
    EXPECT_EQ(tip->Parent(), &targetView->GetGameObject());
    EXPECT_EQ(tip->GetTransform().LocalPosition(), (engine::Vector3{0, 0, 2}));
    EXPECT_NEAR(bandage->GetTransform().LocalEulerAngles().x, 0, 1e-4f);
    // References are needed for the end, as a raw pointer can't tell that its object is gone. Both
    // must be destroyed and not just switched off.
    engine::Ref<engine::GameObject> bandageRef(bandage), tipRef(tip);
    frame->Destroy(target);
    Frames(2);
    EXPECT_FALSE(bandageRef);
    EXPECT_FALSE(tipRef);
}

// A view object shows one shot after another. The next shot's view, when it is the last shot's
// object again, must look and behave as a new view of the same shot: each case plays a last shot
// to its end, then two equal next shots at once (one takes the kept object, one gets a new one)
// and compares the two over their flight and their end.
TEST_F(ProjectileTest, AReusedViewShowsItsNextShotExactlyAsANewView) {
    eng.GetResources().RegisterPrefab(ModelOf("ZazivurovSkill1_2_Gold"), [](engine::GameObject& root) { root.AddComponent<ProjectileClientData>(); });
    // Has both skins, so its shots run through the whole chain to Medusa_Skill01_Robot, the model
    // furthest from the plain one.
    const lockstep::EntityRef skinned = Player(1, 1010081, 2010081);
    const lockstep::EntityRef other = Player(2);
    using Shoot = std::function<lockstep::EntityRef()>;
    using Fly = std::function<void(lockstep::EntityRef)>;
    const Fly none = [](lockstep::EntityRef) {};
    // The first two functions leave traces in a view object, the last two make the shot that must
    // not show them. The next shot is called twice and has to give two equal shots, so it must not
    // depend on a call before it.
    struct Case {
        std::string name;
        Shoot last;
        Fly lastFlight;  // what the last shot went through before its end
        Shoot next;
        Fly nextFlight;  // applied to both next shots alike
    };
    // These helpers return functions and fire nothing themselves. A shot made while the table is
    // being filled would already fly during the earlier cases. The captures are copies, because
    // the arguments are gone by the time a case runs.
    const auto hookBy = [this](lockstep::EntityRef source) { return [this, source] { return Shot("Projectile", 3, source); }; };
    const auto shotBy = [this](lockstep::EntityRef source) { return [this, source] { return Shot("Projectile", 1, source); }; };
    const auto kind = [this](std::string proto, std::int32_t id, lockstep::EntityRef source) {
        return [this, proto, id, source] { return Shot(proto, id, source); };
    };
    const std::vector<Case> cases = {
        {"fired: a hook of the followed player, then another's", hookBy(thrower), none, hookBy(other), none},
        {"fired: a shot whose row changed in flight, then a plain one", shotBy(thrower),
         [this](lockstep::EntityRef e) {
             // The view ends with spec id 2 remembered, while the next shot has id 1 again. A
             // remembered id that wasn't reset could lead to the wrong model or to none.
             frame->TryGet<Sim::Projectile>(e)->ID = 2;
             Frames(1);
         },
         shotBy(thrower), none},
        {"skinned: a pilot and robot skin's shot, then a plain one", shotBy(skinned), none, shotBy(other), none},
        {"skinned: a gold turtle bomb that bounced, then a plain one",
         [this, skinned] {
             const lockstep::EntityRef e = Shot("TurtleBomb", 0, skinned);
             // Set to 1 to choose ZazivurovSkill1_2, the one turtle model for which the pilot skin
             // has a gold replacement.
             frame->TryGet<Sim::Projectile>(e)->SubValue = F(1);
             return e;
         },
         [this](lockstep::EntityRef e) {
             frame->TryGet<Sim::TurtleBomb>(e)->BounceCount = 1;
             Frames(2);
         },
         kind("TurtleBomb", 0, other),
         [this](lockstep::EntityRef e) { frame->TryGet<Sim::Projectile>(e)->Time = F(0.5); }},
        {"hit: a bomb that bounced twice and blew, then a new bomb", kind("BounceBomb", 5, thrower),
         [this](lockstep::EntityRef e) {
             // One frame for each bounce, so the view goes through the first and the second and
             // makes the smoke and sound of both.
             for (std::int32_t bounce : {1, 2}) {
                 frame->TryGet<Sim::BounceBomb>(e)->BounceCount = bounce;
                 Frames(1);
             }
         },
         kind("BounceBomb", 5, thrower), [this](lockstep::EntityRef e) { frame->TryGet<Sim::Projectile>(e)->Time = F(0.5); }},
        {"hit: the fox passive's steep leaning curve, then a plain curve",
         [this] {
             // The same setup as in the test of the steep curve. Gravity 128, the slant or the
             // lean would show in the text of the next view, which has to print 32 and no slant.
             const lockstep::EntityRef e = Shot("CurveProjectile", 2, thrower, 1, 1);
             frame->TryGet<lockstep::Transform2D>(e)->Position = {F(1), F(0)};
             frame->TryGet<Sim::Projectile>(e)->ExtraType = Sim::ExtraType::Curve_KumihoPassive;
             return e;
         },
         [this](lockstep::EntityRef e) {
             frame->TryGet<Sim::Projectile>(e)->Time = F(0.5);
             Frames(1);
         },
         kind("CurveProjectile", 2, thrower), [this](lockstep::EntityRef e) { frame->TryGet<Sim::Projectile>(e)->Time = F(0.5); }},
        {"hit: a skinned cluster, then another's trap",
         [this, skinned] {
             const lockstep::EntityRef e = Shot("ClusterProjectile", 4, skinned);
             frame->TryGet<Sim::Projectile>(e)->ExtraType = Sim::ExtraType::Zazivurov_Cluster;
             return e;
         },
         none,
         kind("ClusterProjectile", 4, other), [this](lockstep::EntityRef e) { frame->TryGet<Sim::ClusterProjectile>(e)->Angle = F(45); }},
        {"returned boomerang: a fired shot of the followed player, then a boomerang coming back", shotBy(thrower), none,
         [this] {
             const lockstep::EntityRef e = Shot("Projectile", 1, thrower);
             frame->Add(e, Sim::BoomerangProjectile{});
             // On its way back from its very first frame. There is no earlier model of this shot
             // to keep, so a model or spec id left from the last shot would be easy to take for
             // its own.
             frame->TryGet<Sim::BoomerangProjectile>(e)->ExtraType = Sim::ExtraType::Boomerang_GoingBack;
             return e;
         },
         none},
        {"returned boomerang: a bat that came back, then a new bat", kind("VampireBoomerang", 1, thrower),
         [this](lockstep::EntityRef e) {
             frame->TryGet<Sim::Projectile>(e)->ExtraType = Sim::ExtraType::VampireBat_Redirect;
             Frames(1);
         },
         kind("VampireBoomerang", 1, other), none},
        {"a breath that left its flame, then a new breath", kind("DoomBreathProjectile", 6, thrower), none,
         kind("DoomBreathProjectile", 6, thrower), none},
    };
    // Makes the thrower's shots those of the followed player and the other player's not, so the
    // first case goes from the layer "Character" to "Default".
    hub.current = thrower;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const lockstep::EntityRef last = c.last();
        Frames(1);
        c.lastFlight(last);
        ASSERT_NE(View<Projectile>(last), nullptr);
        // Taken while the entity still has a view, as it can't be looked up afterwards. The
        // reference shows later whether the object was kept or destroyed.
        const engine::Ref<engine::GameObject> kept(&View<Projectile>(last)->GetGameObject());
        frame->Destroy(last);
        Frames(1);
        ASSERT_TRUE(kept);  // waiting for the next shot
        const auto afterLast = Playing();
        EXPECT_EQ(std::count(afterLast.begin(), afterLast.end(), BounceBomb::kShootSound), 0);  // ended with its shot
        Frames(60);  // the last shot's end sounds and flame end
        ASSERT_TRUE(kept);
        // The comparison at the end counts the playing clips, so nothing of the last shot may
        // still sound when the next two start.
        ASSERT_TRUE(Playing().empty());

        // Both shots appear in the same frame, so one idle object can serve just one of them and
        // the other needs a new one.
        const lockstep::EntityRef a = c.next(), b = c.next();
        Frames(1);
        Projectile* viewA = View<Projectile>(a);
        Projectile* viewB = View<Projectile>(b);
        ASSERT_NE(viewA, nullptr);
        ASSERT_NE(viewB, nullptr);
        // Which of the two gets the kept object isn't laid down, but one of them must, or the
        // comparison would be between two new views and prove nothing.
        ASSERT_TRUE(&viewA->GetGameObject() == kept.Get() || &viewB->GetGameObject() == kept.Get());
        EXPECT_EQ(Look(*viewA), Look(*viewB));
        for (const lockstep::EntityRef e : {a, b}) c.nextFlight(e);
        Frames(2);
        // Compared a second time in flight, since some leftovers, such as a bounce count or a
        // gravity, act on the pose only once time has passed.
        EXPECT_EQ(Look(*viewA), Look(*viewB));
        // Both end alike: each leaves what a new view leaves (sounds, flames), and both wait.
        const std::size_t idle = updater->IdleCount();
        // Both end in one frame, so their end sounds play together and can be paired. The idle
        // count must rise by 2, as the object made new is kept for later shots as well.
        frame->Destroy(a);
        frame->Destroy(b);
        Frames(1);
        EXPECT_EQ(updater->IdleCount(), idle + 2);
        const auto ended = Playing();
        // Equal ends give each clip an even count. If one view plays an end sound that the other
        // doesn't, that clip is counted once, and 1 % 2 is not 0.
        for (const auto& clip : ended) EXPECT_EQ(std::count(ended.begin(), ended.end(), clip) % 2, 0) << clip;
        // Counts the burning models that were left behind without a parent: two after the breath
        // case and none after kinds that leave no flame. An odd number means that one view alone
        // left its flame.
        std::size_t flames = 0;
        for (AutoDestroyWithEmission* fade : eng.FindObjectsOfType<AutoDestroyWithEmission>())
            if (fade->GetGameObject().ActiveInHierarchy() && fade->GetGameObject().Parent() == nullptr) ++flames;
        EXPECT_EQ(flames % 2, 0u);
        Frames(60);  // sounds and flames end
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectileTest, ModelsComeBackFromThePoolWithoutOldTrails) {
    const lockstep::EntityRef e = Shot("Projectile", 1, thrower);
    Frames(1);
    engine::GameObject* model = View<Projectile>(e)->ProjectileObject();
    auto* trail = model->GetComponentInChildren<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    // A trail gets points only by moving, so the shot jumps from (2, 3) to (4, 4). Without the
    // points seen below, the empty trail at the end would prove nothing.
    frame->TryGet<lockstep::Transform2D>(e)->Position = {F(4), F(4)};
    Frames(3);
    EXPECT_FALSE(trail->Points().empty());
    frame->Destroy(e);
    Frames(1);
    // The model is back in the pool and not destroyed, so the pointer still holds. Its trail was
    // emptied as it became inactive, through OnDisable and TrailClear, and not at the next use.
    EXPECT_TRUE(trail->Points().empty());
    // Every fixed model name has a template.
    for (const std::string& name : ProjectilePrefabs::FixedModelNames())
        EXPECT_NE(eng.GetResources().LoadPrefab(ModelOf(name)), nullptr) << name;
}

}  // namespace
