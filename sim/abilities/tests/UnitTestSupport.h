#pragma once
// What the unit tests share: table rows and prototypes built in code, the physics trigger pass,
// the caster of the sync fights, their fighters, the sync-test run itself and the unit fixture.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Runner.h"
#include "platform/lockstep/System.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Frame.h"
#include "sim/model/Input.h"
#include "tables/Real.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace unittest {

inline constexpr std::int64_t kOne = 65536;

// A table number from its raw fixed-point value.
inline Real R(std::int64_t raw) {
    Real r;
    r.RawFP = raw;
    return r;
}

// ---- table rows ----

// One action of an event row: its type, raw value (every level) and raw buff duration.
struct EventAction {
    std::int32_t Type = 0;
    std::int64_t Value = 0;
    std::int64_t Duration = 0;
};

// An event row of the given actions, no effects.
inline SkillEventTableRow EventRow(std::int32_t id, const std::vector<EventAction>& actions) {
    SkillEventTableRow r;
    r.EventID = id;
    for (const EventAction& a : actions) {
        r.TypeID.push_back(a.Type);
        r.EffectType.push_back(Enums::Effect{});
        for (auto& level : r.ValueLevel) level.push_back(R(a.Value));
        r.BuffDuration.push_back(R(a.Duration));
    }
    return r;
}
// An event row of one action.
inline SkillEventTableRow EventRow(std::int32_t id, std::int32_t type, std::int64_t value, std::int64_t duration = 0) {
    return EventRow(id, {{type, value, duration}});
}

// A skill row; its skill id and grade come from the grade id (skill id x 10 + grade). The
// numbers are raw fixed-point values.
struct SkillSpec {
    std::vector<std::int32_t> Events;
    std::int32_t Projectile = 0;
    std::int64_t Cooldown = 0;
    std::int64_t MarkerSize = 0;
    std::int64_t DistanceMax = 0;
};
inline SkillTableRow SkillRow(std::int32_t gradeId, SkillSpec spec) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Event = std::move(spec.Events);
    r.ProjectileID = spec.Projectile;
    r.Cooldown = R(spec.Cooldown);
    r.MarkerSize = R(spec.MarkerSize);
    r.DistanceMax = R(spec.DistanceMax);
    return r;
}

// A projectile row (raw size, life time and speed).
inline ProjectileTableRow ProjectileRow(std::int32_t id, Sim::ProjectileType type, std::int64_t size, std::int64_t lifeTime, std::int64_t speed,
                                        std::int32_t penetrate = 0) {
    ProjectileTableRow p;
    p.ID = id;
    p.Type = static_cast<std::int32_t>(type);
    p.Size = R(size);
    p.LifeTime = R(lifeTime);
    p.MoveSpeed = R(speed);
    p.PenetrateType = penetrate;
    return p;
}

// Puts rows into a table slot for the test (Tables::Clear empties them).
template <typename Table, typename Row>
void Install(std::vector<Row> rows) {
    rk::tables::TableSlot<Table>::value = std::make_shared<const Table>(std::move(rows));
}

// ---- prototypes ----

// A trigger prototype on layer 9: Transform2D, a collider of the given shape (JSON: a circle's
// radius as "0.25", or a whole shape object) and the kind components in order.
inline std::string TriggerPrototype(const std::string& path, const std::string& shape, const std::vector<std::string>& components) {
    const std::string shapeJson = !shape.empty() && shape.front() == '{' ? shape : R"({"Type": "Circle", "Radius": ")" + shape + R"("})";
    std::string out = R"({"kind": "EntityPrototype", "path": ")" + path + R"(|EntityPrototype", "components": [{"type": "Transform2D"}, )" +
                      R"({"type": "PhysicsCollider2D", "Shape": )" + shapeJson + R"(, "Layer": 9, "IsTrigger": true})";
    for (const std::string& c : components) out += R"(, {"type": ")" + c + R"("})";
    return out + "]}";
}
// The projectile prototype "Resources/DB/Projectiles/<name>" (Sim.Projectile and the extra kinds).
inline std::string ProjectilePrototype(const std::string& name, const std::string& shape = "0.25", std::vector<std::string> kinds = {}) {
    kinds.insert(kinds.begin(), "Sim.Projectile");
    return TriggerPrototype("Resources/DB/Projectiles/" + name, shape, kinds);
}
// The sub-object prototype "Resources/DB/SubObjects/<name>".
inline std::string SubObjectPrototype(const std::string& name, const std::string& shape, std::vector<std::string> kinds = {}) {
    kinds.insert(kinds.begin(), "Sim.SubObject");
    return TriggerPrototype("Resources/DB/SubObjects/" + name, shape, kinds);
}
// An asset database document of the prototypes.
inline std::string Prototypes(const std::vector<std::string>& prototypes) {
    std::string out = R"({"assets": [)";
    for (std::size_t i = 0; i < prototypes.size(); ++i) out += (i ? ", " : "") + prototypes[i];
    return out + "]}";
}

// The physics pass that raises trigger contacts (projectiles, sub-objects) each tick of a fight.
class Triggers : public lockstep::SystemBase {
public:
    Triggers() : SystemBase("Test.Triggers") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
        lockstep::PhysicsSystem2D pass(map ? map->Physics.get() : nullptr, [](lockstep::Frame& fr) -> lockstep::PhysicsState2D* {
            return &static_cast<Sim::Frame&>(fr).Global()->PhysicsState2D;
        });
        pass.Update(f);
    }
};

// Each idle player starts its next skill (pilot 1, pilot 2, robot 1, robot 2 in turn, unused ones
// first) at the centre every tenth tick; every playing skill runs one tick; velocities carry the characters.
class Caster : public lockstep::SystemBase {
public:
    Caster() : SystemBase("Test.Caster") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        std::vector<lockstep::EntityRef> players;
        f.FilterWithoutCulling<Sim::Player>().Each([&](lockstep::EntityRef e, Sim::Player*) { players.push_back(e); });
        for (const lockstep::EntityRef e : players) {
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            const auto* t = f.TryGet<lockstep::Transform2D>(e);
            if (!c || !p || !t || c->IsDead.Value) continue;
            if (c->CurrentSkillID == 0 && f.Number() % 10 == 0) {
                Sim::CharacterSkill* slots[] = {&p->PilotSkill1, &p->PilotSkill2, &p->RobotSkill1, &p->RobotSkill2};
                // The next slot in turn, preferring one not used yet (slots never cool down here).
                const std::int32_t first = (f.Number() / 10 + e.Index) % 4;
                Sim::CharacterSkill* pick = slots[first];
                for (std::int32_t k = 0; k < 4; ++k) {
                    Sim::CharacterSkill* s = slots[(first + k) % 4];
                    if (s->ID > 0 && s->Cooldown == lockstep::FP::Zero) {
                        pick = s;
                        break;
                    }
                }
                Sim::CharacterSkill& slot = *pick;
                const lockstep::FPVector2 aim = lockstep::FPVector2{} - t->Position;
                if (slot.ID > 0) Sim::EnterSkill(f, *c, slot, Sim::Utilities::GetAngle(aim), lockstep::FP(5));
            }
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) Sim::Update(f, *again);
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) {
                if (auto* tr = f.TryGet<lockstep::Transform2D>(e)) tr->Position += again->Velocity * f.DeltaTime();
                again->Velocity = lockstep::FPVector2{};
            }
        }
    }
};

// ---- the sync fights ----

// A fighter's body: a circle of radius 0.5 on layer 8 at `at`, a character (move speed 5, room
// for 16 buffs and 8 burning entities) and health.
inline lockstep::EntityRef AddBody(Sim::Frame& f, lockstep::FPVector2 at, std::int32_t hp = 100000) {
    const lockstep::EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, lockstep::FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(lockstep::FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.MoveSpeed = lockstep::FP(5);
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    c.FireAffectedEntitiesPtr = f.AllocateList<lockstep::EntityRef>(8);
    f.Add(e, c);
    Sim::Health h;
    h.Base = h.Max = h.Current = hp;
    f.Add(e, h);
    return e;
}

// A skill slot of the sync fights: level 1, cooldown time 4 s.
inline void SetSlot(Sim::CharacterSkill& s, std::int32_t id, std::int32_t grade, Sim::SkillType type) {
    s.ID = id;
    s.Grade = static_cast<std::int16_t>(grade);
    s.Level = 1;
    s.Type = type;
    s.CooldownTime = lockstep::FP(4);
}

struct SyncFightOptions {
    std::int32_t Ticks = 240;
    bool Triggers = true;    // the physics trigger pass
    bool SubObjects = true;  // the sub-object system
    bool Teams = true;       // a team dictionary in the globals
    std::function<std::unique_ptr<lockstep::SystemBase>()> MakeCaster;          // none: the Caster above
    std::vector<std::function<std::unique_ptr<lockstep::SystemBase>()>> Extra;  // systems after those
};

// A match of the Caster (or the options' own), the trigger pass, the projectile and sub-object systems (and any extra
// ones) under the sync test: place puts the fighters into the first frame; every tick must pass
// the rollback check; check reads the last verified frame.
inline void RunSyncFight(const std::string& prototypes, std::function<void(Sim::Frame&)> place, const std::function<void(Sim::Frame&)>& check,
                         SyncFightOptions options = {}) {
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    systems.push_back(options.MakeCaster ? options.MakeCaster() : std::make_unique<Caster>());
    if (options.Triggers) systems.push_back(std::make_unique<Triggers>());
    systems.push_back(std::make_unique<Sim::ProjectileSystem>());
    if (options.SubObjects) systems.push_back(std::make_unique<Sim::SubObjectSystem>());
    for (const auto& make : options.Extra) systems.push_back(make());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(prototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    const bool teams = options.Teams;
    callbacks.InitFrame = [place = std::move(place), teams](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        if (teams) f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        place(f);
    };
    combattest::SyncTestSession synced(m, std::move(callbacks));
    lockstep::LocalSession& session = synced.session;
    for (std::int32_t t = 0; t < options.Ticks; ++t) {
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick()) << "tick " << t;
        ASSERT_FALSE(session.SyncFailure().has_value()) << "tick " << t << ": " << *session.SyncFailure();
    }
    check(static_cast<Sim::Frame&>(session.Verified()));
}

// How many characters took damage (or died).
inline std::int32_t HurtCount(Sim::Frame& f) {
    std::int32_t hurt = 0;
    f.FilterWithoutCulling<Sim::Character, Sim::Health>().Each(
        [&](lockstep::EntityRef, Sim::Character* c, Sim::Health* h) { hurt += h->Current < h->Max || c->IsDead ? 1 : 0; });
    return hurt;
}

// ---- the unit fixtures ----

// How a fixture's bodies are made: a collider of radius 0.5 on `Layer`, a character with room for
// `BuffRoom` buffs (and for 8 burning entities with `FireList`), health of `HP` (`CurrentHP` when
// set lower) and, with `Player`, a player that `Dress` fills in. `SetTeam` registers the team in
// the globals' dictionary; otherwise only the character's field is set.
struct BodyOptions {
    std::int32_t HP = 1000;
    std::int32_t CurrentHP = -1;  // -1: HP
    std::int32_t BuffRoom = 8;
    bool FireList = false;
    lockstep::FP MoveSpeed{};
    Sim::CharacterType Type = Sim::CharacterType::Normal;
    std::int32_t Layer = 8;
    bool Player = true;
    bool SetTeam = false;
    std::function<void(Sim::Player&)> Dress;
};

// How Open starts the frame.
struct OpenOptions {
    bool Teams = false;   // a team dictionary in the globals
    bool Playing = true;   // the game state Playing
    bool Verified = true;  // the frame verified
};

// The shared set-up of a unit's tests: the match (its constructor arguments are the Match's), the
// abilities registered, the bodies of `body`, the accessors and the teardown (the log-once marks
// and the tables cleared, the registrations and hooks a test replaced restored). A fixture loads
// its prototypes and installs its tables, then calls Open.
struct UnitMatch {
    using Systems = std::vector<std::unique_ptr<lockstep::SystemBase>>;
    explicit UnitMatch(Systems extraSystems = {}) : m(std::move(extraSystems)) { Sim::RegisterAbilities(); }
    UnitMatch(const char* assetJson, Systems extraSystems) : m(assetJson, std::move(extraSystems)) { Sim::RegisterAbilities(); }
    UnitMatch(const char* assetJson, Systems earlySystems, Systems extraSystems) : m(assetJson, std::move(earlySystems), std::move(extraSystems)) {
        Sim::RegisterAbilities();
    }
    ~UnitMatch() {
        Sim::RegisterAbilities();
        Sim::Diagnostics::ResetLogOnce();
        Tables::Clear();
    }
    UnitMatch(const UnitMatch&) = delete;
    UnitMatch& operator=(const UnitMatch&) = delete;

    // Starts the systems on a verified frame.
    void Open(OpenOptions options = {}) {
        m.frame->InitializeSystems();
        if (options.Teams) m.f().Global()->SetTeams(m.f().AllocateDictionary<std::int32_t, Sim::Team>(8));
        if (options.Playing) m.f().Global()->GameState = Sim::GameState::Playing;
        if (options.Verified) m.f().SetVerified(true);
    }

    // A body of these options at `at` in `team`.
    lockstep::EntityRef AddUnit(lockstep::FPVector2 at, std::int32_t team, const BodyOptions& spec) {
        const lockstep::EntityRef e = m.Body(at, spec.Layer);
        Sim::Character c;
        c.EntityRef = e;
        if (!spec.SetTeam) c.Team = static_cast<std::int16_t>(team);
        c.Type = spec.Type;
        c.MoveSpeed = spec.MoveSpeed;
        c.BuffsPtr = m.f().AllocateList<Sim::CharacterBuff>(spec.BuffRoom);
        if (spec.FireList) c.FireAffectedEntitiesPtr = m.f().AllocateList<lockstep::EntityRef>(8);
        m.f().Add(e, c);
        Sim::Health h;
        h.Base = h.Max = spec.HP;
        h.Current = spec.CurrentHP < 0 ? spec.HP : spec.CurrentHP;
        m.f().Add(e, h);
        if (spec.Player) {
            Sim::Player p;
            p.EntityRef = e;
            if (spec.Dress) spec.Dress(p);
            m.f().Add(e, p);
        }
        if (spec.SetTeam) Sim::SetTeam(m.f(), C(e), team);
        return e;
    }
    // A body of the fixture's options, with or without its player.
    lockstep::EntityRef AddUnit(lockstep::FPVector2 at, std::int32_t team, bool player) {
        BodyOptions spec = body;
        spec.Player = player;
        return AddUnit(at, team, spec);
    }

    Sim::Character& C(lockstep::EntityRef e) { return *m.f().Get<Sim::Character>(e); }
    Sim::Player& P(lockstep::EntityRef e) { return *m.f().Get<Sim::Player>(e); }
    std::int32_t HP(lockstep::EntityRef e) { return m.f().Get<Sim::Health>(e)->Current; }

    combattest::Match m;
    BodyOptions body;
};

}  // namespace unittest
