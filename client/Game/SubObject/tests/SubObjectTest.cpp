/*
 * Drives sub-object views through a simulated world: a test makes or edits entities in the
 * simulation frame, runs engine frames so that the updater creates, updates or ends their views,
 * and then reads the views, the pool, the animators and the playing sounds. The fixture supplies
 * tables, stub prefabs and three players, and recording components stand in for the range circle,
 * its ring and the turret gauge. A change to an entity shows in its view only after the next call
 * to Frames, so nearly every check follows one. The longest test compares views in pairs through a
 * text dump, to show that a reused view object carries nothing over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "client/Game/Character.h"
#include "client/Game/Projectile/Projectile.h"
#include "client/Game/Projectile/ProjectilePrefabs.h"
#include "client/Game/Projectile/tests/WorldViewFixture.h"
#include "client/Game/SubObject/StatefulSubObjects.h"
#include "client/Game/SubObject/SubObjectPrefabs.h"
#include "client/Game/SubObject/SubObjects.h"
#include "client/Model/Ingame/IngameUnitModel.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "tables/SkillTables.h"

namespace {

using worldtest::F;
using worldtest::ProjectileRow;
using worldtest::SoundRow;

// The range circle template's script and ring, recorded.
class RecordingRange : public engine::Component, public ICircularFillingRange {
public:
    // Calls are kept in order and never cleared. A pooled circle therefore still holds the entries
    // of earlier uses, and tests read the last one.
    std::vector<std::pair<float, float>> restarts;
    std::vector<engine::Color> colors;
    void SetColor(engine::Color c) override { colors.push_back(c); }
    void Restart(float lifeTime, float radius) override { restarts.emplace_back(lifeTime, radius); }
};
// Fill and outline share one colour field, so a test sees whichever of the two setters ran last.
class RecordingRing : public engine::Component, public IAimingCircleMesh {
public:
    float scale = 0;
    engine::Color color;
    engine::GameObject& Object() override { return GetGameObject(); }
    void SetScale(float r) override { scale = r; }
    void SetColor(engine::Color c) override { color = c; }
    engine::Color OutlineColor() const override { return color; }
    void SetOutlineColor(engine::Color c) override { color = c; }
};
// Keeps the last fill amount so that a test can read back what the turret wrote.
class RecordingGauge : public engine::Component, public ILootingGauge {
public:
    float fill = 0;
    engine::GameObject& Object() override { return GetGameObject(); }
    void SetFillAmount(float a) override { fill = a; }
    float FillAmount() const override { return fill; }
};

// Players 1 and 2 in the Player calls are teams: owner and ally share a side, enemy stands on the
// other. The match follows the owner unless a test changes hub.current.
class SubObjectTest : public worldtest::WorldViewTest {
protected:
    SubObjectTest() {
        // The ring sits on a child object, which is why tests reach it with GetComponentInChildren
        // while the range script is on the root.
        eng.GetResources().RegisterPrefab(SubObjectBase::kRangePath, [](engine::GameObject& root) {
            root.AddComponent<RecordingRange>();
            root.CreateChild("Ring").AddComponent<RecordingRing>();
        });
        // Skill and projectile rows are joined by id: a pilot skill 11702 leads to skill row
        // 11702, whose ProjectileID leads to projectile row 11702, "Ninja_Skill02".
        viewtest::LoadRows<ProjectileTable>({ProjectileRow(11701, "Ninja_Skill01"), ProjectileRow(11702, "Ninja_Skill02")});
        SkillTableRow chain;
        chain.SkillID = 11701;
        chain.ProjectileID = 11701;
        SkillTableRow caltrop;
        caltrop.SkillID = 11702;
        caltrop.ProjectileID = 11702;
        viewtest::LoadRows<SkillTable>({chain, caltrop});
        SkinTableRow dryad;
        dryad.Id = 1240001;
        dryad.UnitId = 124;
        dryad.SkinNumber = 1;
        // The folder part of this name ends up in the turret's model path: skin 1240001 gives
        // "Character/Pilot/Dryad/Dryad_SkillObj_02.prefab", which the turret test checks.
        dryad.PrefabName_Ingame = "Dryad\\Dryad_InGame";
        SkinTableRow robot;
        robot.Id = 2010001;
        robot.UnitId = 201;
        robot.PrefabName_Ingame = "RapidFire\\RapidFire_Ingame";
        viewtest::LoadRows<SkinTable>({dryad, robot});
        PilotTableRow pilot;
        pilot.UnitId = 124;
        // A player with skin 0 falls back to this id, so unit 124 resolves to skin row 1240001.
        pilot.DefaultSkinId = 1240001;
        viewtest::LoadRows<PilotTable>({pilot});
        std::vector<EffectTableRow> effects;
        for (const char* name : {"Medusa_Skill02_Begin", "Seth_Avatar", "Dokkaebi_Skill01_Projectile", "Dokkaebi_Skill01_Onground",
                                 "Kumiho_Skill_01_Begin", "Saja_Skill_03_Killmarker", "Saja_Skill_03_Begin", "SnowQueen_Skill_02_Decal"})
            effects.push_back(viewtest::EffectRow(name, std::string("Test/") + name));
        // A skin's own effect is found by the base name with "_Skin" and the skin id appended. A
        // player with skin 1010081 thus gets Medusa_Gold where others get the plain effect; an
        // effect without such a row has no gold form here.
        effects.push_back(viewtest::EffectRow("Medusa_Skill02_Begin_Skin1010081", "Test/Medusa_Gold"));
        effects.push_back(viewtest::EffectRow("SnowQueen_Skill_02_Decal_Skin1010081", "Test/SnowQueen_Gold"));
        // Each effect is a bare object with an animator, registered under the path built from its
        // row, for example "Prefabs/Effects/Test/Medusa_Gold". Live is asked with these same full
        // paths.
        for (const EffectTableRow& r : effects)
            eng.GetResources().RegisterPrefab("Prefabs/Effects/" + r.PrefabName, [](engine::GameObject& root) {
                root.AddComponent<engine::Animator>();
            });
        viewtest::LoadRows<EffectTable>(effects);
        viewtest::LoadRows<SkinSoundTable>({SoundRow("Dryad_Skill_02_Summon", "Pilots/dryad_summon"),
                                            SoundRow("Dryad_Skill_02_Unsummon", "Pilots/dryad_unsummon"),
                                            SoundRow("Seth_Skill_00_Appear", "Pilots/seth_appear"), SoundRow("Seth_Skill_00_Ready", "Pilots/seth_ready"),
                                            SoundRow("Seth_Skill_00_Shoot", "Pilots/seth_shoot"),
                                            SoundRow("Seth_Skill_00_Disappear", "Pilots/seth_disappear")});
        RegisterProjectilePrefabs();
        RegisterSubObjectPrefabs();
        // The provider is a pair of create and destroy functions. Each gauge is a new object that
        // is destroyed on release, so no fill amount survives from one turret to the next through
        // the gauge itself.
        HudRegistry::SetProvider<ILootingGauge>({[](engine::GameObject* parent) -> ILootingGauge* {
                                                     engine::GameObject& g = engine::GameObject::Create("Gauge");
                                                     if (parent) g.SetParent(parent, false);
                                                     return &g.AddComponent<RecordingGauge>();
                                                 },
                                                 [](ILootingGauge& g) { engine::Destroy(&g.Object()); }});
        owner = Player(1);
        ally = Player(1);
        enemy = Player(2);
        // One frame gives the three players their views, which GivePilotModel needs to find.
        Frames(1);
        hub.current = owner;
    }
    // Makes the entity from its "Sub/" prototype and names its source. The view does not exist yet
    // on return; it appears with the next frame, so a test can still set further fields before the
    // view first reads them.
    lockstep::EntityRef Sub(const std::string& type, lockstep::EntityRef source, lockstep::FPVector2 at = {}) {
        const lockstep::EntityRef e = Make("Sub/" + type, at);
        Sim::SubObject* s = frame->TryGet<Sim::SubObject>(e);
        s->Source = source;
        s->EntityRef = e;
        return e;
    }
    // A pilot model under the player's view (its skin 0: the unit's default skin).
    void GivePilotModel(lockstep::EntityRef player) {
        // The player's view must already exist, so a frame has to have run since the player was
        // made.
        updater->TryGetView(player)->GetGameObject().CreateChild("Pilot").AddComponent<IngamePilotModel>();
    }
    // What a view shows and holds: its fields, then its object tree (names, layers, active flags,
    // local poses, what the renderers draw), the root's world place left out.
    static std::string Look(SubObjectBase& view) {
        std::string out;
        const worldtest::TextOut add{out};
        // Objects are written as 0 for none, 1 for inside the view's own tree and 2 for elsewhere.
        // Addresses would differ between two equal views, while this still reveals a reference
        // left pointing outside.
        const auto under = [&view](const engine::GameObject* o) { return o == nullptr ? 0 : o->IsChildOf(view.GetGameObject()) ? 1 : 2; };
        add("prefab %d range %d", under(view.Prefab()), under(view.CircularRange()));
        const auto shadow = [&](const TeamShadow& t) { add(" shadow %d team %d", t.sprite ? 1 : 0, t.sourceTeam); };
        // The casts are separate tests rather than a chain, so a view that matches several types
        // contributes the state of each.
        if (auto* zone = dynamic_cast<SubObjectOwnerZone*>(&view)) add(" owner %d zone %d", zone->Owner().Index, under(zone->ZoneEffect()));
        if (auto* field = dynamic_cast<SubObjectSoundField*>(&view)) add(" loop %d", field->Loop() && field->Loop()->IsPlaying() ? 1 : 0);
        if (auto* decal = dynamic_cast<SubObjectDecal*>(&view)) add(" decal %d", under(decal->Decal()));
        if (auto* fox = dynamic_cast<SubObject_KumihoFox*>(&view)) add(" fire %d", under(fox->FireEffect()));
        if (auto* soul = dynamic_cast<SubObject_SajaSoul*>(&view)) add(" soul %d", under(soul->SoulEffect()));
        if (auto* caltrop = dynamic_cast<SubObject_NinjaSkill2Caltrop*>(&view)) shadow(caltrop->Shadow());
        if (auto* wisp = dynamic_cast<SubObject_DokkaebiWisp*>(&view)) {
            // Two decimals keep tiny float differences from making equal views look unequal.
            add(" create %d wait %d time %.2f height %.2f", under(wisp->CreateEffect()), under(wisp->WaitEffect()), wisp->TotalTime(), wisp->MaxHeight());
            shadow(wisp->Shadow());
        }
        if (auto* turret = dynamic_cast<SubObject_DryadTurret*>(&view)) {
            // The sound paths are quoted so that an empty one is still visible in the dump.
            add(" turret %d animator %d gauge %d state %d sfx '%s' '%s'", under(turret->Turret()), turret->GetAnimator() ? 1 : 0,
                turret->Gauge() ? 1 : 0, turret->CurrentState(), turret->SummonSfxPath().c_str(), turret->UnsummonSfxPath().c_str());
            shadow(turret->Shadow());
        }
        if (auto* seth = dynamic_cast<SubObject_SethAvatar*>(&view))
            add(" animator %d state %d shot %d", seth->GetAnimator() ? 1 : 0, seth->CurrentState(), seth->ShootSound() ? 1 : 0);
        if (auto* chain = dynamic_cast<SubObject_NinjaSkill1Kusarigama*>(&view)) {
            LineRendererLinker* linker = chain->Linker();
            add(" chain %d linker %d", under(chain->Kusarigama()), linker ? 1 : 0);
        }
        worldtest::AppendTree(out, view.GetGameObject(), [](const worldtest::TextOut& add, const engine::GameObject& o) {
            for (const auto& c : o.Components()) {
                if (auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(c.get()))
                    add(" sprite %d %.2f %.2f %.2f %.2f", sprite->enabled ? 1 : 0, sprite->color.r, sprite->color.g, sprite->color.b, sprite->color.a);
                if (auto* line = dynamic_cast<engine::LineRenderer*>(c.get())) {
                    add(" line %d points %zu", line->enabled ? 1 : 0, line->PositionCount());
                    if (line->PositionCount() == 2)
                        add(" %.2f %.2f", line->positions[0].x + 0.0f, line->positions[1].x + 0.0f);
                    const auto m = line->SharedMaterial();
                    // The shared material is checked first, and -1 marks a line without one; the
                    // chain's glow is then read from the material that GetMaterial returns.
                    add(" hot %.2f", m ? line->GetMaterial()->GetFloat("_Hot") : -1.0f);
                }
                if (auto* linker = dynamic_cast<const LineRendererLinker*>(c.get())) add(" from %d to %d", linker->From ? 1 : 0, linker->To ? 1 : 0);
            }
        });
        return out;
    }
    lockstep::EntityRef owner, ally, enemy;
};

// States 2 to 6 count as playing. The range circle serves as the sign that OnInit ran, since the
// view itself exists in either case.
TEST_F(SubObjectTest, OnInitRunsOnlyForSubObjectsMadeWhileTheMatchIsPlaying) {
    struct Case {
        std::int32_t state;
        bool init;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}, Case{4, true}, Case{5, true}, Case{6, true},
                         Case{7, false}, Case{8, false}, Case{9, false}}) {
        // Set before the frame that makes the view, because that is when the view decides whether
        // to initialise.
        hub.state = c.state;
        const lockstep::EntityRef e = Sub("CircularFillingRange", owner);
        Frames(1);
        auto* view = View<SubObjectBase>(e);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->CircularRange() != nullptr, c.init) << c.state;
        frame->Destroy(e);
        Frames(1);
        // Zero holds for both outcomes: a circle that was fetched has gone back to the pool, and
        // one that was not fetched never counted.
        EXPECT_EQ(Live(SubObjectBase::kRangePath), 0u) << c.state;
    }
}

TEST_F(SubObjectTest, RangeCirclesTakeTheirLifeAndRadiusAndTheCastersSideColour) {
    struct Case {
        std::string type;
        float lifeTime, radius;
    };
    // All five get a LifeTime of 1.5 and a SubValue of 4, but only the generic
    // CircularFillingRange uses them. The other four must show their own fixed values, so a trap
    // still expects 0.5 and 3.6.
    for (const Case& c : {Case{"ZazivUrov_Cluster", 0.8f, 3.6f}, Case{"ZazivUrov_Trap", 0.5f, 3.6f}, Case{"HumanoidSkill1_Missile", 0.5f, 2.8f},
                          Case{"RockStarSkill1_ThunderStroke", 0.7f, 6.8f}, Case{"CircularFillingRange", 1.5f, 4}}) {
        const lockstep::EntityRef e = Sub(c.type, owner);
        frame->TryGet<Sim::SubObject>(e)->LifeTime = F(1.5);
        frame->TryGet<Sim::SubObject>(e)->SubValue = F(4);
        Frames(1);
        engine::GameObject* range = View<SubObjectBase>(e)->CircularRange();
        ASSERT_NE(range, nullptr) << c.type;
        auto* rec = range->GetComponent<RecordingRange>();
        ASSERT_FALSE(rec->restarts.empty()) << c.type;  // the pooled circle is reused: its last restart
        EXPECT_NEAR(rec->restarts.back().first, c.lifeTime, 1e-3f) << c.type;
        EXPECT_NEAR(rec->restarts.back().second, c.radius, 1e-3f) << c.type;
        // The ring's scale is half the circle's radius: 3.6 gives 1.8.
        EXPECT_NEAR(range->GetComponentInChildren<RecordingRing>()->scale, c.radius * 0.5f, 1e-3f) << c.type;
        frame->Destroy(e);
        Frames(1);
    }
    struct Side {
        std::string name;
        // Points at the fixture's player field, so the table names a role and the entity is read
        // when the case runs.
        lockstep::EntityRef* source;
        bool followSomeone;
        engine::Color color;
    };
    // A source on the followed player's side gives the friendly colour, one on the other side the
    // enemy colour. With nobody followed there is no side to compare, and plain red is expected.
    for (const Side& s : {Side{"own", &owner, true, ICircularFillingRange::FriendlyColor},
                          Side{"teammate", &ally, true, ICircularFillingRange::FriendlyColor},
                          Side{"enemy", &enemy, true, ICircularFillingRange::EnemyColor}, Side{"nobody followed", &enemy, false, {1, 0, 0, 1}}}) {
        hub.current = s.followSomeone ? owner : lockstep::EntityRef{};
        const lockstep::EntityRef e = Sub("CircularFillingRange", *s.source);
        Frames(1);
        engine::GameObject* range = View<SubObjectBase>(e)->CircularRange();
        ASSERT_NE(range, nullptr) << s.name;
        EXPECT_EQ(range->GetComponent<RecordingRange>()->colors.back(), s.color) << s.name;
        EXPECT_EQ(range->GetComponentInChildren<RecordingRing>()->color, s.color) << s.name;
        frame->Destroy(e);
        Frames(1);
    }
    // The mines also show their model; it goes back to the pool with the view.
    const lockstep::EntityRef mine = Sub("ZazivUrov_Trap", owner);
    // The trap takes its angle in degrees, so 90 turns the model by 90. The fox further down takes
    // radians.
    frame->TryGet<Sim::SubObject>(mine)->Angle = F(90);
    Frames(1);
    engine::GameObject* model = View<SubObjectBase>(mine)->Prefab();
    ASSERT_NE(model, nullptr);
    EXPECT_NEAR(model->GetTransform().LocalEulerAngles().y, 90, 0.01f);
    EXPECT_EQ(Live(Projectile::ModelPath("ZazivurovSkill2")), 1u);
    frame->Destroy(mine);
    Frames(1);
    EXPECT_EQ(Live(Projectile::ModelPath("ZazivurovSkill2")), 0u);
}

TEST_F(SubObjectTest, PoisonZoneIsRedrawnWithTheNewOwnersSkin) {
    const lockstep::EntityRef gold = Player(2, 1010081);
    const lockstep::EntityRef zone = Sub("MedusaPoisonZone", owner);
    Frames(1);
    EXPECT_EQ(Live("Prefabs/Effects/Test/Medusa_Skill02_Begin"), 1u);
    // The owner changes while the zone is alive. The next frame must return the plain effect to
    // the pool and fetch the gold one, which is why both counts are checked.
    frame->TryGet<Sim::SubObject>(zone)->Source = gold;
    Frames(1);
    EXPECT_EQ(Live("Prefabs/Effects/Test/Medusa_Skill02_Begin"), 0u);
    EXPECT_EQ(Live("Prefabs/Effects/Test/Medusa_Gold"), 1u);
    EXPECT_EQ(View<SubObject_MedusaPoisonZone>(zone)->Owner(), gold);
    frame->Destroy(zone);
    Frames(1);
    EXPECT_EQ(Live("Prefabs/Effects/Test/Medusa_Gold"), 0u);
}

TEST_F(SubObjectTest, CatalystAndSoulShowOnlyToTheirPilot) {
    struct Case {
        std::string type;
        Sim::PilotType viewerPilot;
        bool follow;
        bool visible;
    };
    // The source is the enemy throughout, so its side cannot explain the result. What counts is
    // the pilot type of the followed player: 130 sees the catalyst, 116 sees the soul, and
    // following nobody hides the soul even when the owner's type fits.
    for (const Case& c : {Case{"Radozozi_Catalyst", static_cast<Sim::PilotType>(130), true, true},
                          Case{"Radozozi_Catalyst", static_cast<Sim::PilotType>(116), true, false},
                          Case{"Saja_Soul", static_cast<Sim::PilotType>(116), true, true},
                          Case{"Saja_Soul", static_cast<Sim::PilotType>(130), true, false},
                          Case{"Saja_Soul", static_cast<Sim::PilotType>(116), false, false}}) {
        frame->TryGet<Sim::Player>(owner)->PilotType = c.viewerPilot;
        hub.current = c.follow ? owner : lockstep::EntityRef{};
        const lockstep::EntityRef e = Sub(c.type, enemy);
        Frames(1);
        // The renderer is added after the view was made, so it is the second frame's update that
        // has to set its flag.
        auto& sprite = updater->TryGetView(e)->GetGameObject().AddComponent<engine::SpriteRenderer>();
        Frames(1);
        EXPECT_EQ(sprite.enabled, c.visible) << c.type << " " << static_cast<int>(c.viewerPilot);
        frame->Destroy(e);
        Frames(1);
    }
}

TEST_F(SubObjectTest, ChainGlowsWithLengthAndStartsAtATrainCarOrTheTargetsModel) {
    struct Case {
        float distance;
        float hot;
    };
    const lockstep::EntityRef target = Player(2, 0, 0, {F(0), F(0)});
    // The glow is zero up to a length of 10 and then grows by 1 for every 7 units: 13.5 gives 3.5
    // / 7 = 0.5 and 17 gives 1. It is not capped there, as 20.5 gives 1.5.
    for (const Case c : {Case{5, 0}, Case{10, 0}, Case{13.5f, 0.5f}, Case{17, 1}, Case{20.5f, 1.5f}}) {
        // The target stays at the origin, so the owner's x is the chain's length.
        frame->TryGet<lockstep::Transform2D>(owner)->Position = {F(c.distance), F(0)};
        const lockstep::EntityRef e = Sub("NinjaSkill1_Kusarigama", owner);
        frame->TryGet<Sim::SubObject>(e)->SubEntityRef1 = target;
        Frames(2);
        auto* view = View<SubObject_NinjaSkill1Kusarigama>(e);
        ASSERT_NE(view->Kusarigama(), nullptr);
        LineRendererLinker* linker = view->Linker();
        ASSERT_NE(linker, nullptr);
        // For a character the chain hangs on the model root rather than on the view's own
        // transform.
        EXPECT_EQ(linker->From.Get(), &View<Character>(target)->PrefabRoot->GetTransform());
        EXPECT_NEAR(linker->LineRenderer->GetMaterial()->GetFloat("_Hot"), c.hot, 1e-3f) << c.distance;
        frame->Destroy(e);
        Frames(1);
    }
    const lockstep::EntityRef car = Player(3);
    // Adding the Train component to an ordinary player entity is what makes it count as a train
    // car. The frame that follows gives it a view before the chain looks for one.
    frame->Add(car, Sim::Train{});
    Frames(1);
    const lockstep::EntityRef e = Sub("NinjaSkill1_Kusarigama", owner);
    frame->TryGet<Sim::SubObject>(e)->SubEntityRef1 = car;
    Frames(1);
    // A car's chain starts at the view's own transform, unlike a character's.
    EXPECT_EQ(View<SubObject_NinjaSkill1Kusarigama>(e)->Linker()->From.Get(), &updater->TryGetView(car)->GetTransform());
    // The last chain is still alive here, so a pooled model would be counted.
    EXPECT_EQ(Live(Projectile::ModelPath("NinjaSkill1")), 0u);  // unpooled
}

TEST_F(SubObjectTest, CaltropHopsAlongItsThrowAndColoursItsShadowBySide) {
    // RandomYaw hands out a reference to the yaw source, so assigning to it replaces the random
    // turn with a fixed 123 degrees that can be checked.
    SubObject_NinjaSkill2Caltrop::RandomYaw() = [] { return 123.0f; };
    // The caltrop takes its model and radius from its source's second skill, so both players who
    // act as a source need the id.
    frame->TryGet<Sim::Player>(owner)->PilotSkill2.ID = 11702;
    frame->TryGet<Sim::Player>(enemy)->PilotSkill2.ID = 11702;
    struct Case {
        double subSize, distance;
        float height;
    };
    // The anchor at the origin marks the start of the throw, so a caltrop's x is the distance it
    // has covered.
    const lockstep::EntityRef anchor = frame.Character(1);
    frame->Add(anchor, lockstep::Transform2D{});
    // The height is 0.8 * sin(pi * distance / SubSize). Halfway, 2 of 4, gives the full 0.8, and 1
    // of 4 gives 0.8 * sin(pi / 4), about 0.57. At or past the end it is 0 and must not go
    // negative, and a SubSize of 0 must give 0 without dividing by it.
    for (const Case c : {Case{4, 2, 0.8f}, Case{4, 0, 0}, Case{4, 4, 0}, Case{4, 5, 0}, Case{4, 1, 0.8f * std::sin(3.14159265f / 4)}, Case{0, 2, 0}}) {
        const lockstep::EntityRef e = Make("Caltrop", {F(c.distance), F(0)});
        Sim::SubObject* s = frame->TryGet<Sim::SubObject>(e);
        s->Source = owner;
        s->SubEntityRef1 = anchor;
        s->SubSize = F(c.subSize);
        Frames(1);
        auto* view = View<SubObject_NinjaSkill2Caltrop>(e);
        ASSERT_NE(view, nullptr);
        Frames(1);
        EXPECT_NEAR(view->GetTransform().LocalPosition().y, c.height, 2e-3f) << c.subSize << " " << c.distance;
        ASSERT_NE(view->Prefab(), nullptr);
        EXPECT_NEAR(view->Prefab()->GetTransform().LocalEulerAngles().y, 123, 0.01f);
        EXPECT_NEAR(view->Prefab()->GetTransform().LocalScale().x, 2, 1e-3f);  // radius 1.8 / 0.9
        frame->Destroy(e);
        Frames(1);
    }
    struct Side {
        lockstep::EntityRef* source;
        engine::Color color;
    };
    // The owner is the followed player, so the first case is the friendly side and the second the
    // hostile one.
    for (const Side s : {Side{&owner, Constants::AllyShadowColor}, Side{&enemy, Constants::EnemyShadowColor}}) {
        const lockstep::EntityRef e = Make("Caltrop");
        frame->TryGet<Sim::SubObject>(e)->Source = *s.source;
        Frames(2);
        const auto& shadow = View<SubObject_NinjaSkill2Caltrop>(e)->Shadow();
        ASSERT_TRUE(shadow.sprite);
        EXPECT_TRUE(shadow.sprite->GetGameObject().ActiveSelf());
        EXPECT_EQ(shadow.sprite->color, s.color);
        frame->Destroy(e);
        Frames(1);
    }
}

TEST_F(SubObjectTest, WispArcsFromLaunchToLandingAndThenWaits) {
    GivePilotModel(owner);
    const lockstep::EntityRef e = Sub("Dokkaebi_Wisp", owner);
    // Set before the first frame: the remaining flight time the view finds then becomes the length
    // of the whole arc.
    frame->TryGet<Sim::SubObject>(e)->SubTime = F(0.5);
    Frames(1);
    auto* wisp = View<SubObject_DokkaebiWisp>(e);
    ASSERT_NE(wisp->CreateEffect(), nullptr);
    ASSERT_NE(wisp->WaitEffect(), nullptr);
    EXPECT_NEAR(wisp->MaxHeight(), 8, 1e-3f);
    struct Step {
        float t, height;
    };
    // The argument is the time since launch, held within 0 and the flight time of 0.5. Before
    // launch the height stays at the starting 2.5, halfway it peaks at 8, and from 0.5 on it rests
    // at 0.1.
    for (const Step s : {Step{-1, 2.5f}, Step{0, 2.5f}, Step{0.25f, 8}, Step{0.5f, 0.1f}, Step{0.75f, 0.1f}})
        EXPECT_NEAR(wisp->CalculateHeight(s.t), s.height, 1e-3f) << s.t;
    EXPECT_TRUE(wisp->CreateEffect()->ActiveSelf());
    EXPECT_FALSE(wisp->WaitEffect()->ActiveSelf());
    // No flight time left means landed, which swaps the create effect for the wait effect.
    frame->TryGet<Sim::SubObject>(e)->SubTime = F(0);
    Frames(1);
    EXPECT_FALSE(wisp->CreateEffect()->ActiveSelf());
    EXPECT_TRUE(wisp->WaitEffect()->ActiveSelf());
    EXPECT_TRUE(wisp->Shadow().sprite->enabled);
}

TEST_F(SubObjectTest, TurretAttacksOncePerAttackStateAndDisappearsOnlyWhilePlaying) {
    GivePilotModel(owner);
    struct Case {
        std::int32_t endState;
        bool disappears;
    };
    // The end state is set only just before the entity goes. State 2 lets the model play its
    // farewell, while state 3 removes it at once.
    for (const Case c : {Case{2, true}, Case{3, false}}) {
        hub.state = 2;
        const lockstep::EntityRef e = Make("DryadTurret");
        frame->TryGet<Sim::SubObject>(e)->Source = owner;
        Frames(1);
        auto* turret = View<SubObject_DryadTurret>(e);
        ASSERT_NE(turret->Turret(), nullptr) << "the turret model at " << SubObject_DryadTurret::TurretPath(1240001);
        EXPECT_EQ(SubObject_DryadTurret::TurretPath(1240001), "Character/Pilot/Dryad/Dryad_SkillObj_02.prefab");
        engine::Animator* animator = turret->GetAnimator();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(turret->Gauge(), nullptr);
        // The gauge stays hidden until the simulation gives it a value; the 0.25 set below makes
        // it appear.
        EXPECT_FALSE(turret->Gauge()->Object().ActiveSelf());
        Sim::DryadTurret* state = frame->TryGet<Sim::DryadTurret>(e);
        state->Gauge = F(0.25);
        int attacks = 0;
        // State 4 is the attack. The trigger belongs to entering it, not to staying in it, so the
        // run of three 4s counts once and the later 4 once more, giving 2.
        for (const std::int32_t s : {2, 4, 4, 4, 3, 1, 2, 4}) {
            state->State = s;
            // Cleared before each frame, so a trigger recorded earlier is not counted again.
            animator->ClearWrites();
            Frames(1);
            for (const auto& w : animator->Writes())
                if (w.op == "SetTrigger" && w.name == "Attack") ++attacks;
        }
        EXPECT_EQ(attacks, 2);
        EXPECT_TRUE(turret->Gauge()->Object().ActiveSelf());
        EXPECT_NEAR(turret->Gauge()->FillAmount(), 0.25f, 1e-4f);
        // This reference turns empty when the model is destroyed, so it can be tested safely after
        // the view has let go of the model.
        engine::Ref<engine::GameObject> model(turret->Turret());
        hub.state = c.endState;
        frame->Destroy(e);
        // The recorded writes are cleared before the frame that ends the view, so the last write
        // read below belongs to the farewell.
        animator->ClearWrites();
        Frames(1);
        const auto playing = Playing();
        if (c.disappears) {
            ASSERT_TRUE(model);
            // The model must leave the view's tree, because the view object is kept for another
            // sub-object while the model plays out its end.
            EXPECT_EQ(model->Parent(), nullptr);
            EXPECT_EQ(animator->Writes().back().name, "Disappear");
            EXPECT_NE(std::find(playing.begin(), playing.end(), "Audios/Pilots/dryad_unsummon.ogg"), playing.end());
            // With the frame above this makes 10 frames, about 0.33 s, enough to outlast the
            // model's life.
            Frames(9);
            EXPECT_FALSE(model);  // 0.25 s of life
        } else {
            EXPECT_FALSE(model);
        }
    }
}

TEST_F(SubObjectTest, SethAvatarPlaysEachStateSoundOnceFromTheCacheAndCutsTheShot) {
    GivePilotModel(owner);
    for (const char* clip : {"Audios/Pilots/seth_ready.ogg", "Audios/Pilots/seth_shoot.ogg", "Audios/Pilots/seth_disappear.ogg"})
        eng.GetResources().Load(clip);  // the appear sound is not cached: skipped
    const lockstep::EntityRef e = Make("SethAvatar");
    frame->TryGet<Sim::SubObject>(e)->Source = owner;
    Frames(1);
    auto* avatar = View<SubObject_SethAvatar>(e);
    ASSERT_NE(avatar->GetAnimator(), nullptr);
    struct Step {
        std::int32_t state;
        std::vector<std::string> playing;
        bool dash;
    };
    Sim::SethAvatar* s = frame->TryGet<Sim::SethAvatar>(e);
    // State 2 comes twice to show that its sound starts on the change and not on each frame. State
    // 1 would play the uncached appear sound, so silence is expected, and only state 3 writes to
    // the animator.
    for (const Step& step : {Step{0, {}, false}, Step{1, {}, false}, Step{2, {"Audios/Pilots/seth_ready.ogg"}, false},
                             Step{2, {}, false}, Step{3, {"Audios/Pilots/seth_shoot.ogg"}, true}}) {
        // 40 frames are about 1.3 s, so the list of playing sounds afterwards holds just what this
        // step started.
        Frames(40);  // earlier sounds end
        s->State = step.state;
        avatar->GetAnimator()->ClearWrites();
        Frames(1);
        EXPECT_EQ(Playing(), step.playing) << step.state;
        EXPECT_EQ(!avatar->GetAnimator()->Writes().empty(), step.dash) << step.state;
    }
    // There is no waiting here, so the shot began only a frame earlier. Finding the disappear
    // sound alone shows that the view's end cut the shot.
    frame->Destroy(e);
    Frames(1);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"Audios/Pilots/seth_disappear.ogg"}));
    // Skipping the uncached clip must not log an error either.
    EXPECT_TRUE(errors.empty());
}

TEST_F(SubObjectTest, FoxGuideShowsToTheOwnerAndAlliesAndSoulAppearsAfterHalfASecond) {
    struct Case {
        lockstep::EntityRef* source;
        bool shown;
    };
    // The guide depends on the side of the source, while the begin effect counted below is fetched
    // in all three cases, the enemy's too.
    for (const Case c : {Case{&owner, true}, Case{&ally, true}, Case{&enemy, false}}) {
        const lockstep::EntityRef e = Sub("Kumiho_Fox", *c.source);
        // The fox takes radians and turns the other way: pi / 2 becomes -90 degrees, which the
        // Euler angle reports as 270.
        frame->TryGet<Sim::SubObject>(e)->Angle = F(3.14159265 / 2);
        Frames(1);
        auto* fox = View<SubObject_KumihoFox>(e);
        ASSERT_NE(fox->guideEffectPrefab.Get(), nullptr);
        EXPECT_EQ(fox->guideEffectPrefab->ActiveSelf(), c.shown);
        EXPECT_NEAR(fox->guideEffectPrefab->GetTransform().LocalEulerAngles().y, 270, 0.05f);  // -90°
        EXPECT_EQ(Live("Prefabs/Effects/Test/Kumiho_Skill_01_Begin"), 1u);
        frame->Destroy(e);
        Frames(1);
        EXPECT_EQ(Live("Prefabs/Effects/Test/Kumiho_Skill_01_Begin"), 0u);
    }
    const lockstep::EntityRef soul = Sub("Saja_Soul", owner);
    Frames(1);
    auto* view = View<SubObject_SajaSoul>(soul);
    ASSERT_NE(view->SoulEffect(), nullptr);
    EXPECT_FALSE(view->SoulEffect()->ActiveSelf());
    Frames(12);  // 13 frames of 1/30 s: not yet half a second
    EXPECT_FALSE(view->SoulEffect()->ActiveSelf());
    // That makes 15 frames in all, and 15 / 30 is the half second.
    Frames(2);
    EXPECT_TRUE(view->SoulEffect()->ActiveSelf());
}

// A view object shows one sub-object after another. The next one's view, when it is the last
// one's object again, must look and behave as a new view of the same entity: each case plays a
// last sub-object to its end, then two equal next ones at once (one takes the kept object, one
// gets a new one) and compares the two over their life and their end. The first cases are what
// the sample match plays (the Medusa zone), the others every kind whose view holds state.
TEST_F(SubObjectTest, AReusedViewShowsItsNextSubObjectExactlyAsANewView) {
    // Two equal caltrops must not differ by a random turn, or their dumps could never match.
    SubObject_NinjaSkill2Caltrop::RandomYaw() = [] { return 123.0f; };
    GivePilotModel(owner);
    GivePilotModel(enemy);
    const lockstep::EntityRef gold = Player(2, 1010081);
    for (const lockstep::EntityRef p : {owner, enemy, gold}) frame->TryGet<Sim::Player>(p)->PilotSkill2.ID = 11702;
    const lockstep::EntityRef target = Player(2, 0, 0, {F(15), F(0)});
    const lockstep::EntityRef car = Player(3, 0, 0, {F(4), F(0)});
    frame->Add(car, Sim::Train{});
    for (const char* clip : {"Audios/Pilots/seth_ready.ogg", "Audios/Pilots/seth_shoot.ogg", "Audios/Pilots/seth_disappear.ogg"}) eng.GetResources().Load(clip);
    // Gives gold, target and car their views before a sub-object refers to them.
    Frames(1);
    using Make_ = std::function<lockstep::EntityRef()>;
    using Live_ = std::function<void(lockstep::EntityRef)>;
    const Live_ none = [](lockstep::EntityRef) {};
    struct Case {
        std::string name;
        Make_ last;
        // Runs one frame after the last one was made, when its view already exists.
        Live_ lastLife;  // what the last one went through before its end
        // Called twice in a row, so it must make a separate but equal entity each time.
        Make_ next;
        Live_ nextLife;  // applied to both next ones alike
        std::int32_t endState = 2;  // the match's state when the last one goes
        bool nobodyFollowed = false;  // while the next ones are made
        // Between the two: what else happens meanwhile; returns the check that it was left alone.
        std::function<std::function<void()>()> meanwhile = [] { return [] {}; };
    };
    // These helpers return factories that run later, inside the loop, so type and source are
    // captured by value.
    const auto sub = [this](std::string type, lockstep::EntityRef source) { return [this, type, source] { return Sub(type, source); }; };
    const auto turned = [this](std::string type, lockstep::EntityRef source, lockstep::FP angle) {
        return [this, type, source, angle] {
            const lockstep::EntityRef e = Sub(type, source);
            frame->TryGet<Sim::SubObject>(e)->Angle = angle;
            return e;
        };
    };
    const auto made = [this](std::string proto, lockstep::EntityRef source) {
        return [this, proto, source] {
            const lockstep::EntityRef e = Make(proto);
            frame->TryGet<Sim::SubObject>(e)->Source = source;
            return e;
        };
    };
    const std::vector<Case> cases = {
        {"the Medusa zone: a zone whose owner turned gold, then another's", sub("MedusaPoisonZone", owner),
         [this, gold](lockstep::EntityRef e) {
             frame->TryGet<Sim::SubObject>(e)->Source = gold;
             Frames(1);
         },
         sub("MedusaPoisonZone", enemy), none, 2, false,
         [] {
             // Another showing of the gold effect takes the last zone's from the pool meanwhile.
             engine::GameObject* held = InstancePool::Fetch("Prefabs/Effects/Test/Medusa_Gold", InstancePool::Category::Ingame);
             return [held]() mutable {
                 ASSERT_NE(held, nullptr);
                 // The enemy's zones use the plain effect, so the gold one belongs to the holder
                 // alone. If the reused view still kept its old reference and released it, the
                 // held object would be switched off here.
                 EXPECT_TRUE(held->ActiveSelf());
                 EXPECT_EQ(Live("Prefabs/Effects/Test/Medusa_Gold"), 1u);  // still its own
                 InstancePool::ReleaseSafety(held);
             };
         }},
        {"the Medusa zone: a gold zone, then a plain one that turns gold", sub("MedusaPoisonZone", gold), none, sub("MedusaPoisonZone", owner),
         [this, gold](lockstep::EntityRef e) { frame->TryGet<Sim::SubObject>(e)->Source = gold; }},
        {"a black hole's loop, then another's", sub("Radozozi_BlackHole", owner), none, sub("Radozozi_BlackHole", enemy), none},
        {"a buff field with its sounds, then another", sub("J3FF_BuffField", owner), none, sub("J3FF_BuffField", enemy), none},
        {"a turned trap that blew, then another's", turned("ZazivUrov_Trap", owner, F(90)), none, sub("ZazivUrov_Trap", enemy), none},
        {"a gold ice decal, then a plain one", sub("SnowQueen_IceArea", gold), none, sub("SnowQueen_IceArea", owner), none},
        {"an ally's fox with its guide shown and turned, then an enemy's while nobody is followed",
         turned("Kumiho_Fox", owner, F(1.5)), none, sub("Kumiho_Fox", enemy), none, 2, true},
        {"a soul shown after its half second, then a new one", sub("Saja_Soul", owner), [this](lockstep::EntityRef) { Frames(20); },
         sub("Saja_Soul", owner), none},
        {"a caltrop coloured for its side, then an enemy's while nobody is followed", made("Caltrop", owner), [this](lockstep::EntityRef) { Frames(1); },
         made("Caltrop", enemy), none, 2, true},
        {"a flying wisp with its shadow hidden, then a landed one while nobody is followed",
         [this] {
             // The last wisp ends in mid-flight; the next ones keep the SubTime of their
             // prototype.
             const lockstep::EntityRef e = Sub("Dokkaebi_Wisp", owner);
             frame->TryGet<Sim::SubObject>(e)->SubTime = F(0.5);
             return e;
         },
         [this](lockstep::EntityRef) { Frames(1); }, sub("Dokkaebi_Wisp", enemy), none, 2, true},
        {"a turret that attacked and ended outside play, then a new one", made("DryadTurret", owner),
         [this](lockstep::EntityRef e) {
             // The turret is left in its attack state with a visible gauge, and end state 3 then
             // skips the farewell. The next turret must show neither the old gauge value nor the
             // old animator state.
             frame->TryGet<Sim::DryadTurret>(e)->Gauge = F(0.5);
             frame->TryGet<Sim::DryadTurret>(e)->State = 4;
             Frames(1);
         },
         made("DryadTurret", enemy), none, 3},
        {"an avatar that dashed, then a new one while nobody is followed", made("SethAvatar", owner),
         [this](lockstep::EntityRef e) {
             // The dash state leaves both a started shot and a changed animator state behind, the
             // two things the next avatar must not inherit.
             frame->TryGet<Sim::SethAvatar>(e)->State = 3;
             Frames(1);
         },
         made("SethAvatar", enemy), none, 2, true},
        {"a long chain to a player, then a short one to a train car",
         [this, target] {
             const lockstep::EntityRef e = Sub("NinjaSkill1_Kusarigama", owner);
             frame->TryGet<Sim::SubObject>(e)->SubEntityRef1 = target;
             return e;
         },
         [this](lockstep::EntityRef) { Frames(1); },
         [this, car] {
             // Same source as the long chain, but the start moves from a model root to a car's
             // view, so a stale link or glow would show in the dump.
             const lockstep::EntityRef e = Sub("NinjaSkill1_Kusarigama", owner);
             frame->TryGet<Sim::SubObject>(e)->SubEntityRef1 = car;
             return e;
         },
         none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are set anew for each case, since a case may end in another state or with
        // nobody followed.
        hub.state = 2;
        hub.current = owner;
        const lockstep::EntityRef last = c.last();
        Frames(1);
        c.lastLife(last);
        ASSERT_NE(View<SubObjectBase>(last), nullptr);
        // Watches the object itself: the reference would turn empty if the view were destroyed at
        // its end and not kept.
        const engine::Ref<engine::GameObject> kept(&View<SubObjectBase>(last)->GetGameObject());
        hub.state = c.endState;
        frame->Destroy(last);
        Frames(1);
        hub.state = 2;
        ASSERT_TRUE(kept);  // waiting for the next one
        Frames(60);         // the last one's end sounds end
        ASSERT_TRUE(kept);
        // Silence is needed here, because the counting below takes each playing clip as started by
        // one of the two next views.
        ASSERT_TRUE(Playing().empty());
        const std::function<void()> leftAlone = c.meanwhile();

        if (c.nobodyFollowed) hub.current = {};
        // Both are made before the frame, so their views start in the same update and stay equally
        // old throughout the comparison.
        const lockstep::EntityRef a = c.next(), b = c.next();
        Frames(1);
        SubObjectBase* viewA = View<SubObjectBase>(a);
        SubObjectBase* viewB = View<SubObjectBase>(b);
        ASSERT_NE(viewA, nullptr);
        ASSERT_NE(viewB, nullptr);
        // Which of the two receives the kept object is left open, so either will do.
        ASSERT_TRUE(&viewA->GetGameObject() == kept.Get() || &viewB->GetGameObject() == kept.Get());
        EXPECT_EQ(Look(*viewA), Look(*viewB));
        const auto started = Playing();
        // Equal views start equal sounds, so each clip must be playing an even number of times. An
        // odd count means that one view started a sound the other did not.
        for (const auto& clip : started) EXPECT_EQ(std::count(started.begin(), started.end(), clip) % 2, 0) << clip;
        for (const lockstep::EntityRef e : {a, b}) c.nextLife(e);
        // Compared again after the change and two more frames, to catch leftovers that show only
        // once the view updates, such as an old timer or last-seen state.
        Frames(2);
        EXPECT_EQ(Look(*viewA), Look(*viewB));
        leftAlone();
        // Both end alike: each leaves what a new view leaves (sounds), and both wait.
        const std::size_t idle = updater->IdleCount();
        frame->Destroy(a);
        frame->Destroy(b);
        Frames(1);
        EXPECT_EQ(updater->IdleCount(), idle + 2);
        const auto ended = Playing();
        for (const auto& clip : ended) EXPECT_EQ(std::count(ended.begin(), ended.end(), clip) % 2, 0) << clip;
        // Two seconds let the end sounds run out before the next case.
        Frames(60);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SubObjectTest, OrbWarnsWhenItsSourceIsGone) {
    const lockstep::EntityRef e = Sub("Kumiho_Orb", owner);
    // The type is written explicitly, so the entity carries the orb's type whatever its prototype
    // sets.
    frame->TryGet<Sim::SubObject>(e)->Type = Sim::SubObjectType::Kumiho_Orb;
    Frames(1);
    // The first frame ran with a valid source. Clearing the log after it means that the warning
    // must come from the frame in which the source is gone.
    logged.clear();
    frame->TryGet<Sim::SubObject>(e)->Source = lockstep::EntityRef{};
    Frames(1);
    ASSERT_FALSE(logged.empty());
    // Only the text of the last logged line is searched, so the warning may carry further details
    // around it.
    EXPECT_NE(logged.back().find(SubObject_Orb::kInvalidSource), std::string::npos);
}

}  // namespace
