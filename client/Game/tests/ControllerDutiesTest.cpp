/*
 * Checks what the game controller does during a match: the danger zone's shader globals, hellfire
 * and last mask, the low-HP verdict, and the texts and voice for damage and healing. Each test
 * calls StartPlaying, then edits simulation components and runs Steps, or passes an event through
 * Deliver, and reads the outcome from globals, scene objects, a subscriber or fakes. The cases of
 * a test share one controller and one simulation, so values carry over and their order matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/Game/tests/HubFixture.h"
#include "platform/engine/Rendering.h"
#include "sim/combat/PlayerGrowth.h"

namespace controller_duties_test {
using lockstep::FP;

namespace {

class ControllerDutiesTest : public hubtest::HubFixture {
public:
    // Creates the zone on first use and returns the same one afterwards, so a check that needs no
    // zone has to come before the first call.
    Sim::DangerZone& Zone() {
        if (!Frame().TryGetSingleton<Sim::DangerZone>()) Frame().Add(Frame().Create(), Sim::DangerZone{});
        return *Frame().TryGetSingleton<Sim::DangerZone>();
    }
    static float Global(const char* name) { return engine::Material::GetGlobalFloat(name); }
};


TEST_F(ControllerDutiesTest, DangerZoneGlobalsHellfireAndLastMask) {
    StartPlaying();
    EXPECT_EQ(Global("_DangerZoneEnabled"), 0);  // no zone
    EXPECT_EQ(Global("_OutlineMultiplierOffset"), -0.5f);

    struct Case {
        const char* name;
        std::int32_t phase;
        std::int32_t lastPhase;
        float radius;
        float enabled;    // "_DangerZoneEnabled" after the frame
        float shownRadius;  // "_DangerZoneRadius" after the frame
    };
    // The carried-over values show which cases write. Phase -1 clears the enabled flag but leaves
    // 50 standing instead of its own 40. Phase 7 equals LastPhase and writes neither, so the 30
    // from phase 6 stays instead of 20.
    const std::vector<Case> cases = {
        {"phase 0: the circle", 0, 7, 50, 1, 50},
        {"a negative phase: off, the radius kept", -1, 7, 40, 0, 50},
        {"phase 6: the circle and the hellfire", 6, 7, 30, 1, 30},
        {"the last phase: the globals keep their values", 7, 7, 20, 1, 30},
    };
    for (const Case& c : cases) {
        Sim::DangerZone& z = Zone();
        z.Phase = c.phase;
        z.LastPhase = c.lastPhase;
        z.Radius = FP(static_cast<int>(c.radius));
        z.RadiusStart = FP(100);
        z.Position = {FP(3), FP(4)};
        Steps(1);
        EXPECT_EQ(Global("_DangerZoneEnabled"), c.enabled) << c.name;
        EXPECT_EQ(Global("_DangerZoneRadius"), c.shownRadius) << c.name;
    }
    EXPECT_EQ(engine::Material::GetGlobalVector("_DangerZoneCenter"), (engine::Vector4{3, 4, 0, 0}));
    engine::ParticleSystem* fire = controller->HellFireParticleSystem();
    ASSERT_NE(fire, nullptr);
    // Both values date from phase 6. Had the last phase updated them, they would be 20 and 200.
    EXPECT_EQ(fire->shape.radius, 30);
    EXPECT_EQ(fire->emissionRate, 300);  // radius / 10 x 100

    // Phase changes: the hellfire moves and plays above phase 5; the last phase shows the mask.
    auto& group = engine::GameObject::Create("Group");
    auto& mask = group.CreateChild("Mask");
    auto& last = group.CreateChild("Last");
    // Starts switched off, so finding it active later proves that the phase event turned it on.
    group.SetActive(false);
    controller->DangerZoneLastMaskGroup = &group;
    controller->DangerZoneLastMask = &mask.GetTransform();
    controller->DangerZoneLast = &last.GetTransform();
    Sim::EventDangerZoneChangedPhase e;
    // This is a copy: changing the phase on the event leaves the zone itself at phase 7 with
    // radius 20, which the later Steps call works from.
    e.DangerZone = Zone();
    e.DangerZone.Phase = 6;
    Deliver(e);
    EXPECT_TRUE(fire->IsPlaying());
    EXPECT_TRUE(engine::Near(fire->GetTransform().Position(), {3, 0, 4 - 0.55f}));
    EXPECT_FALSE(group.ActiveSelf());
    e.DangerZone.Phase = 7;
    Deliver(e);
    EXPECT_TRUE(group.ActiveInHierarchy());
    EXPECT_TRUE(engine::Near(group.GetTransform().LocalPosition(), {3, 0, 4}));
    EXPECT_TRUE(engine::Near(last.GetTransform().LocalScale(), engine::Vector3{39, 39, 39}));  // 100 x 0.78 x 0.5
    Steps(1);  // the last phase: the mask follows the current radius
    EXPECT_TRUE(engine::Near(mask.GetTransform().LocalScale(), engine::Vector3{20, 20, 20}));

    // Gone with the controller: the globals back to 0.
    engine::Destroy(hub);
    Steps(1);
    EXPECT_EQ(Global("_DangerZoneEnabled"), 0);
    EXPECT_EQ(Global("_OutlineMultiplierOffset"), 0);
}

// Low means that (HP + shield) / (max + max shield) is at most 0.3: 300 / 1000 is low, but 290
// with a full shield of 100 gives 390 / 1100, about 0.35. A knocked-down player is measured
// against the knockdown hit points instead of Max, so a quarter of them is low and half is not.
// Death overrides the ratio.
TEST_F(ControllerDutiesTest, LowHpVerdictOfTheFollowedCharacter) {
    StartPlaying();
    std::vector<bool> events;
    controller->OnLowHpEvent.Subscribe([&](bool low) { events.push_back(low); });
    Sim::Player& p = *Frame().TryGet<Sim::Player>(Entity(0));
    const std::int32_t khp = Sim::GetKnockdownHitPoint(p);
    struct Case {
        const char* name;
        std::int32_t hp, max, shield, maxShield;
        Sim::PlayerBattleState state;
        bool dead;
        bool low;
    };
    const std::vector<Case> cases = {
        {"full", 1000, 1000, 0, 0, Sim::PlayerBattleState::Normal, false, false},
        {"0.3 of the sum is low", 300, 1000, 0, 0, Sim::PlayerBattleState::Normal, false, true},
        {"the shield counts", 290, 1000, 100, 100, Sim::PlayerBattleState::Normal, false, false},
        {"HP 0 and shield 0 is low", 0, 1000, 0, 0, Sim::PlayerBattleState::Normal, false, true},
        {"dead is not low", 0, 1000, 0, 0, Sim::PlayerBattleState::Dead, true, false},
        {"knocked down: of the knockdown hit points", khp / 4, 1000, 0, 0, Sim::PlayerBattleState::Knockdown, false, true},
        {"knocked down, above 0.3 of them", khp / 2, 1000, 0, 0, Sim::PlayerBattleState::Knockdown, false, false},
    };
    // The event fires only when the verdict changes, so each case needs the one before: the first
    // expects no event, the second one true, the third one false.
    bool was = false;
    for (const Case& c : cases) {
        events.clear();
        Sim::Player& player = *Frame().TryGet<Sim::Player>(Entity(0));
        Sim::Health& h = *Frame().TryGet<Sim::Health>(Entity(0));
        h.Current = c.hp;
        h.Max = c.max;
        player.Shield = c.shield;
        player.MaxShield = c.maxShield;
        player.BattleData.State = c.state;
        Frame().TryGet<Sim::Character>(Entity(0))->IsDead = c.dead;
        controller->SetCurrentReference(Entity(0));
        Steps(1);
        EXPECT_EQ(controller->WasLowHp(), c.low) << c.name;
        EXPECT_EQ(events, c.low != was ? std::vector<bool>{c.low} : std::vector<bool>{}) << c.name;
        was = c.low;
    }
    // Low, then the components go: false once.
    Frame().TryGet<Sim::Character>(Entity(0))->IsDead = false;
    // Undoes the knockdown left by the last case. Max is still 1000 and the shield 0, so HP 0
    // counts as low again.
    Frame().TryGet<Sim::Player>(Entity(0))->BattleData.State = Sim::PlayerBattleState::Normal;
    Frame().TryGet<Sim::Health>(Entity(0))->Current = 0;
    Steps(1);
    ASSERT_TRUE(controller->WasLowHp());
    events.clear();
    Frame().Remove<Sim::Health>(Entity(0));
    // Two steps, so that an event repeated while the component is missing would show up as a
    // second false.
    Steps(2);
    EXPECT_EQ(events, std::vector<bool>{false});
}

// Entity 0 is the followed one. Damage it takes shows as HurtDamage and damage it deals as
// HitDamage; the target is looked at first, so damage to itself gives a single HurtDamage. Its
// heals show for teammate 1 but not for enemy 2.
TEST_F(ControllerDutiesTest, DamageTextsFollowTheFollowedCharacter) {
    struct Shown {
        std::string text;
        DamageTextType type;
        // Lets whole lists be compared, which checks the order of the texts and that no extra one
        // appeared.
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
    class Label final : public IDamageText {
    public:
        explicit Label(std::vector<Shown>& out) : out_(out), go_(engine::GameObject::Create("Label")) {}
        engine::GameObject& Object() override { return go_; }
        void Initialize(engine::Transform*, engine::Transform&) override {}
        void Initialize(engine::Transform*, engine::Vector3) override {}
        void SetText(const std::string& text, DamageTextType type) override { out_.push_back({text, type}); }

    private:
        std::vector<Shown>& out_;
        engine::GameObject& go_;
    };
    // Owns the labels, because the provider hands out bare pointers.
    std::vector<std::unique_ptr<Label>> labels;
    HudRegistry::SetProvider<IDamageText>({[&](engine::GameObject*) -> IDamageText* {
                                               labels.push_back(std::make_unique<Label>(shown));
                                               return labels.back().get();
                                           },
                                           [](IDamageText&) {}});
    StartPlaying();
    for (std::size_t i = 0; i < entities.size(); ++i) Frame().Add(Entity(i), lockstep::Transform2D{});
    auto damaged = [&](std::size_t target, std::size_t source, std::int32_t value) {
        Sim::EventCharacterDamaged e;
        e.Target = Entity(target);
        e.Source = Entity(source);
        e.Value = value;
        Deliver(e);
    };
    auto healed = [&](std::size_t target, std::size_t source, std::int32_t value) {
        Sim::EventCharacterHealed e;
        e.Target = Entity(target);
        e.Source = Entity(source);
        e.Value = value;
        Deliver(e);
    };
    damaged(0, 2, 120);  // hurt
    damaged(2, 0, 80);   // hit
    damaged(2, 3, 50);   // neither: nothing
    damaged(0, 0, 5);    // both: the target rule
    healed(1, 0, 30);    // to a teammate
    healed(2, 0, 30);    // to an enemy: nothing
    const std::vector<Shown> expected = {
        {"120", DamageTextType::HurtDamage},
        {"80", DamageTextType::HitDamage},
        {"5", DamageTextType::HurtDamage},
        {"30", DamageTextType::Heal},
    };
    EXPECT_EQ(shown, expected);
    // A hurt by another player plays the pilot's hurt voice.
    EXPECT_EQ(voices->keys, (std::vector<std::string>{"MedusaHurt"}));
}

}  // namespace
}  // namespace controller_duties_test
