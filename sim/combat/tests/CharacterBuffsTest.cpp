/*
 * Exercises the buff operations of a character on a real simulation frame: adding, stacking,
 * removing, cleansing, suspending on knockdown and changing in place. Small behaviours and skill
 * scripts registered here log their callbacks into two global vectors, and the tests compare those
 * logs with the expected calls in exact order. The fixture installs buff table rows, builds a
 * frame and spawns three characters, then the tests read the owner's buff list, the global effect
 * pool and the raised events. Removal mostly marks an entry by setting its time to zero and leaves
 * it in the list, so many checks tell the number of entries from the number of valid ones. Logs,
 * tables and pending events outlive a single step, so they are cleared or drained before the step
 * under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Frame.h"
#include "sim/model/SkillScript.h"
#include "sim/model/tests/SimModelFixture.h"
#include "tables/BuffTables.h"
#include "tables/Tables.h"

namespace character_buffs_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using BT = Sim::CharacterBuffType;
using State = Sim::PlayerBattleState;
using Sim::NullableFP;

// Builds a value from its underlying integer, so a test can pass and compare fixed-point numbers
// bit for bit with no conversion in between.
FP Raw(std::int64_t r) { return FP::FromRaw(r); }

// ---- test behaviours ----
// Every destroy hook of a registered type is logged. An entry whose SubValue is kCancels cancels
// its removal; the Petrification behaviour releases its owner's buff list, as a hook that kills
// the character does.

constexpr std::int32_t kCancels = 77;

// One logged call of a destroy hook. The defaulted comparison lets a whole log be checked against
// an expected vector with a single EXPECT_EQ, which covers order as well as content.
struct HookCall {
    BT Type;
    EntityRef Source;
    std::int32_t SkillID;
    bool operator==(const HookCall&) const = default;
};
// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay in the same namespace as HookCall. Without it a mismatch would be shown as raw bytes.
void PrintTo(const HookCall& h, std::ostream* os) {
    *os << "{type " << static_cast<std::int32_t>(h.Type) << ", source " << h.Source.ToString() << ", skill " << h.SkillID << "}";
}
// Global because the hooks are const members of shared behaviour instances and have no test object
// to write to. SetUp empties it; tests that loop over cases clear it again themselves.
std::vector<HookCall> gHooks;

class RecordingBuff : public Sim::Buff {
public:
    // Logs first and cancels afterwards, so a cancelled removal still shows up in gHooks. The flag
    // is only ever raised here, never lowered, which keeps whatever the caller passed in for
    // ordinary entries.
    void OnDestroy(Sim::Frame&, Sim::CharacterBuff& buff, Sim::Character&, bool& cancel) const override {
        gHooks.push_back({buff.Type, buff.Source, buff.SkillID});
        if (buff.SubValue == kCancels) cancel = true;
    }
};
class KillingBuff : public Sim::Buff {
public:
    // The log entry must be made before the list is released: buff lives inside that list, so its
    // fields must not be read once FreeCollection has run.
    void OnDestroy(Sim::Frame& f, Sim::CharacterBuff& buff, Sim::Character& character, bool&) const override {
        gHooks.push_back({buff.Type, buff.Source, buff.SkillID});
        f.FreeCollection(character.BuffsPtr);
    }
};
// MoveSpeedUp and MoveSpeedDown are deliberately absent from these registrations in effect: the
// registry test expects no behaviour for MoveSpeedDown, and the stacking test expects an empty log
// for MoveSpeedUp. Registering either type here would change what those tests see.
RK_REGISTER_BUFF(RecordingBuff, BT::Root);
RK_REGISTER_BUFF(RecordingBuff, BT::Stun);
RK_REGISTER_BUFF(RecordingBuff, BT::Silence);
RK_REGISTER_BUFF(RecordingBuff, BT::BonusHP);
RK_REGISTER_BUFF(RecordingBuff, BT::Fascination);
RK_REGISTER_BUFF(KillingBuff, BT::Petrification);

// A destroy hook that cleanses its owner (its own type has no row, so it is never cleansed).
class CleansingBuff : public Sim::Buff {
public:
    // The fields are copied into the log before Cleanse runs, because Cleanse takes entries out of
    // the same list and the reference may then stand for another entry.
    void OnDestroy(Sim::Frame& f, Sim::CharacterBuff& buff, Sim::Character& character, bool&) const override {
        gHooks.push_back({buff.Type, buff.Source, buff.SkillID});
        Sim::Cleanse(f, character);
    }
};
RK_REGISTER_BUFF(CleansingBuff, BT::CameraViewScale);

// A skill script that logs how its skill ends ("cancel <cause>", "exit").
constexpr std::int32_t kScriptedSkill = 9905;
// Not cleared by SetUp, unlike gHooks, so a test that reads it has to clear it before the step it
// checks.
std::vector<std::string> gSkillEnds;
class Skill9905 : public Sim::Skill {
public:
    // The cause is logged as its number; the tests expect 1 for OwnCancel and 2 for OtherCancel.
    void OnCancel(Sim::Frame&, const ::SkillTableRow*, Sim::Character&, Sim::ExitSkillCause cause) const override {
        gSkillEnds.push_back("cancel " + std::to_string(static_cast<std::int32_t>(cause)));
    }
    // Checks the order inside the exit: the skill id must still be set while this hook runs. If it
    // were reset first, the log would hold "exit after clearing" and the comparison with "exit"
    // would fail.
    void OnExit(Sim::Frame&, const ::SkillTableRow*, Sim::Character& c) const override {
        gSkillEnds.push_back(c.CurrentSkillID == kScriptedSkill ? "exit" : "exit after clearing");
    }
};
RK_REGISTER_SKILL(Skill9905, kScriptedSkill);

// A skill script that cleanses its character when the skill is cancelled.
constexpr std::int32_t kCleansingSkill = 9906;
class Skill9906 : public Sim::Skill {
public:
    // Changes the buff list while AddBuff is still at work, since a newly added stun ends the
    // skill from within AddBuff. That is how the tests reach the case where the new entry has
    // moved or gone by the time AddBuff returns.
    void OnCancel(Sim::Frame& f, const ::SkillTableRow*, Sim::Character& c, Sim::ExitSkillCause) const override { Sim::Cleanse(f, c); }
};
RK_REGISTER_SKILL(Skill9906, kCleansingSkill);

// ---- buff table rows ----

struct RowSpec {
    BT Type;
    bool Cleansable;
    // What a knockdown does to a held buff of this type: 0 keeps it, 1 removes it, 2 suspends it
    // until the player is back to normal.
    std::int32_t KnockdownRemove;
    // Whether the type may still be added to a player who is already down.
    bool KnockdownApply;
};
// Replaces the whole table rather than adding to it, so a type left out of specs has no row
// afterwards. An empty list gives a table without rows, which is not the same as having no table
// at all.
void InstallRows(const std::vector<RowSpec>& specs) {
    std::vector<BuffTableRow> rows;
    for (const auto& s : specs) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(s.Type);
        r.Cleansable = s.Cleansable;
        r.KnockdownRemove = s.KnockdownRemove;
        r.KnockdownApply = s.KnockdownApply;
        rows.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(rows));
}

// The rows most tests use. Stun and Root are cleansable, Silence is not; Stun is suspended by a
// knockdown, Root removed, Silence kept. Cleanse itself has a row that cannot be cleansed.
const std::vector<RowSpec> kRows = {
    {BT::Stun, true, 2, true},     {BT::Root, true, 1, true},      {BT::Silence, false, 0, true},
    {BT::BonusHP, true, 0, true},  {BT::Cleanse, false, 0, true},  {BT::Fascination, true, 1, true},
    {BT::MoveSpeedUp, true, 2, true}, {BT::Petrification, true, 0, true},
};

// Shared set-up for the buff tests. The owner is the character acted on by default, while a and b
// serve mainly as two distinct buff sources.
class BuffOps : public ::testing::Test {
protected:
    void SetUp() override {
        gHooks.clear();
        InstallRows(kRows);
        ctx = Sim::CreateFrameContext(simtest::ReactingSystems(false), simtest::SmallSettings());
        frame = std::make_unique<Sim::Frame>(*ctx);
        frame->InitializeSystems();
        owner = Spawn();
        a = Spawn();
        b = Spawn();
    }
    // The table slot is static and would otherwise carry this test's rows into the next one.
    void TearDown() override { Tables::Clear(); }

    // Buffs are added to the new character straight away, so adding the component has to leave it
    // with a usable, empty buff list of its own.
    EntityRef Spawn() {
        const EntityRef e = frame->Create();
        frame->Add(e, Sim::Character{});
        return e;
    }
    // The battle state belongs to the Player component, so a character that never passes through
    // here is treated as not a player and the knockdown rules for adding do not apply to it.
    void MakePlayer(EntityRef e, State state) {
        Sim::Player p;
        p.BattleData.State = state;
        frame->Add(e, p);
    }
    Sim::Frame& f() { return *frame; }
    // The default reference is invalid and stands for the owner. The lookup result is dereferenced
    // unchecked, so the entity must still have its Character component.
    Sim::Character& C(EntityRef e = {}) { return *frame->Get<Sim::Character>(e.IsValid() ? e : owner); }
    // Resolves the list from the character's handle on each call, so a test sees the present state
    // even after entries were taken out. It must not be used once the list has been released.
    lockstep::HeapList<Sim::CharacterBuff> Buffs() { return frame->ResolveList(C().Buffs()); }
    Sim::CharacterBuff& At(std::int32_t i) { return Buffs()[i]; }
    // Mind the parameter order: the effect type follows the time here but comes last in
    // Sim::AddBuff. By default the buff lasts 5, makes no aura and has skill id 1; its Value is
    // always FP::One.
    Sim::CharacterBuff* Add(BT type, EntityRef source, NullableFP time = NullableFP(FP(5)), std::int32_t effectType = 0,
                            std::int32_t skillId = 1, std::int32_t subValue = 0) {
        return Sim::AddBuff(f(), C(), type, source, time, FP::One, skillId, subValue, effectType);
    }
    // Counts usable entries only. With 16 buffs marked removed but not yet collected, the list
    // still holds 16 while this returns 0.
    std::int32_t ValidCount(BT type) {
        std::int32_t n = 0;
        for (const auto& e : Buffs())
            if (e.IsValid() && e.Type == type) ++n;
        return n;
    }
    // Scans the slots in use for the id and returns null when no effect has it, which is how the
    // tests see that an aura has gone. The pointer leads into the pool, so it should be used
    // before effects are added or removed.
    const Sim::Effect* FindEffect(std::int32_t id) {
        const auto& pool = f().Global()->Effects;
        for (std::int32_t i = 0; i < pool.InUse(); ++i)
            if (pool.At(i).ID == id) return &pool.At(i);
        return nullptr;
    }
    std::int32_t EffectCount() { return f().Global()->Effects.InUse(); }
    // Takes the pending events off the frame and keeps those of type E; events of other types are
    // dropped in the same step. To check two event types from one batch, they would have to be
    // sorted out of a single TakeEvents call. Comparing the Id first is what makes the static_cast
    // valid.
    template <typename E>
    std::vector<E> Raised() {
        std::vector<E> out;
        for (auto& e : f().TakeEvents())
            if (e->Id == E::ID) out.push_back(static_cast<E&>(*e));
        return out;
    }
    // True for an entry marked as removed, which is narrower than not being valid. Time 0 gives
    // true; an entry without time gives false, as it is permanent; a suspended entry with 3 left
    // gives false although IsValid is false for it.
    static bool Removed(const Sim::CharacterBuff& e) { return e.Time.HasValue() && e.Time.Value <= FP::Zero; }

    // Declared before the frame because members are destroyed in reverse order: the frame, built
    // from this context, has to go first.
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;
    EntityRef owner, a, b;
};

// ---- adding ----

TEST_F(BuffOps, AddBuffFillsTheEntryCreatesItsAuraAndRaisesBuffAdded) {
    // A clock other than zero, so that the aura's CreatedTime of 3 can't be mistaken for a default
    // value.
    f().Global()->ElapsedTime = FP(3);
    Sim::CharacterBuff* added = Sim::AddBuff(f(), C(), BT::Silence, a, NullableFP(Raw(98304)), Raw(-13107), 20801, 4, 95);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Buffs().Count(), 1);
    const Sim::CharacterBuff& e = At(0);
    // The returned pointer is the entry in the list itself, not a copy, so callers may change the
    // buff through it.
    EXPECT_EQ(added, &At(0));
    EXPECT_EQ(e.Type, BT::Silence);
    EXPECT_EQ(e.EffectType, 95);
    EXPECT_EQ(e.SkillID, 20801);
    EXPECT_EQ(e.SubValue, 4);
    EXPECT_FALSE(e.DisableByKnockdown.Value);
    EXPECT_FALSE(e.IsActiveEffectDisplay.Value);
    EXPECT_TRUE(e.UseCommonEffect.Value);
    EXPECT_EQ(e.SkillType, Sim::SkillType::Unknown);
    EXPECT_EQ(e.Source, a);
    EXPECT_EQ(e.Target, owner);
    EXPECT_EQ(e.FPSubValue, FP::Zero);
    EXPECT_EQ(e.SubTime, FP::Zero);
    EXPECT_EQ(e.Value.RawValue, -13107);
    EXPECT_EQ(e.Time, NullableFP(Raw(98304)));

    // The aura: a buff effect that follows the owner, from the source, for the buff's time.
    const Sim::Effect* aura = FindEffect(e.EffectId);
    ASSERT_NE(aura, nullptr);
    EXPECT_GT(e.EffectId, 0);
    EXPECT_EQ(aura->Type, 95);
    EXPECT_TRUE(aura->IsBuffEffect.Value);
    EXPECT_EQ(aura->TargetEntity, owner);
    EXPECT_EQ(aura->SourceEntity, a);
    // The buff's time, raw 98304, must reach the aura unchanged so that the two run out together.
    EXPECT_EQ(aura->Time.RawValue, 98304);
    EXPECT_EQ(aura->CreatedTime, FP(3));

    const auto events = Raised<Sim::EventBuffAdded>();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Source, a);
    EXPECT_EQ(events[0].Target, owner);
    EXPECT_EQ(events[0].BuffType, BT::Silence);
}

// Effect type 0 means no aura, recorded as effect id -1, and an empty time means the buff is
// permanent. The two are independent, so the second half adds a permanent buff that does have an
// aura.
TEST_F(BuffOps, AddBuffWithoutEffectOrTime) {
    Sim::CharacterBuff* added = Add(BT::Silence, a, NullableFP(), 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->EffectId, -1);
    EXPECT_FALSE(added->Time.HasValue());
    EXPECT_TRUE(added->IsValid());
    EXPECT_EQ(EffectCount(), 0);

    // A timeless aura lives with time 0 (the pool reads that as its longest lifetime).
    Sim::CharacterBuff* aura = Add(BT::Silence, a, NullableFP(), 95);
    ASSERT_NE(aura, nullptr);
    ASSERT_NE(FindEffect(aura->EffectId), nullptr);
    EXPECT_EQ(FindEffect(aura->EffectId)->Time, FP::Zero);
}

// The limit counts entries in the list, not valid ones. After 16 additions and one removal by type
// nothing is valid, yet every slot is taken until collection, so the next buff is turned away
// without an aura or an event.
TEST_F(BuffOps, SeventeenthBuffIsRefusedEvenWhenSomeWaitForCollection) {
    for (int i = 0; i < Sim::Character::MaxBuffCount; ++i) ASSERT_NE(Add(BT::Silence, a, NullableFP(FP(5)), 95), nullptr) << i;
    Sim::RemoveBuff(f(), C(), BT::Silence);  // all 16 marked removed, none collected
    EXPECT_EQ(ValidCount(BT::Silence), 0);
    f().TakeEvents();
    const std::int32_t effects = EffectCount();

    EXPECT_EQ(Add(BT::Root, b, NullableFP(FP(5)), 95), nullptr);
    EXPECT_EQ(Buffs().Count(), 16);
    EXPECT_EQ(EffectCount(), effects);  // no aura made for the refused entry
    EXPECT_TRUE(Raised<Sim::EventBuffAdded>().empty());
}

TEST_F(BuffOps, KnockedDownPlayersRefuseTypesByTheirRow) {
    // One combination of battle state and table row. In PreKnockdown a row must allow
    // KnockdownApply and must not have KnockdownRemove 1, since such a buff would be removed
    // moments later; in Knockdown KnockdownRemove is ignored. A type without a row is let in.
    struct Case {
        const char* Name;
        bool IsPlayer;
        State PlayerState;
        bool HasRow;
        bool KnockdownApply;
        std::int32_t KnockdownRemove;
        bool Added;
    };
    const Case cases[] = {
        {"normal player: rows are not read", true, State::Normal, true, false, 1, true},
        {"pre-knockdown, not applicable", true, State::PreKnockdown, true, false, 0, false},
        {"pre-knockdown, applicable but removed by knockdown", true, State::PreKnockdown, true, true, 1, false},
        {"pre-knockdown, applicable and suspended", true, State::PreKnockdown, true, true, 2, true},
        {"knockdown: only KnockdownApply counts", true, State::Knockdown, true, true, 1, true},
        {"knockdown, not applicable", true, State::Knockdown, true, false, 2, false},
        {"dead, not applicable", true, State::Dead, true, false, 0, false},
        {"pre-knockdown, type without a row", true, State::PreKnockdown, false, false, 0, true},
        {"not a player", false, State::Normal, true, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<RowSpec> rows;
        if (c.HasRow) rows.push_back({BT::Root, false, c.KnockdownRemove, c.KnockdownApply});
        // A case without a row installs an empty table, which also drops the Root row left by the
        // case before it.
        InstallRows(rows);
        const EntityRef e = Spawn();
        if (c.IsPlayer) MakePlayer(e, c.PlayerState);
        // Drops earlier events so the count below concerns this one addition.
        f().TakeEvents();
        Sim::CharacterBuff* added = Sim::AddBuff(f(), C(e), BT::Root, a, NullableFP(FP(1)), FP::One, 1, 0, 95);
        EXPECT_EQ(added != nullptr, c.Added);
        EXPECT_EQ(f().ResolveList(C(e).Buffs()).Count(), c.Added ? 1 : 0);
        EXPECT_EQ(Raised<Sim::EventBuffAdded>().size(), c.Added ? 1u : 0u);
    }
}

// ---- stacking (the rule that skill actions apply before AddBuff) ----

// Unique types lose every valid entry without hook; the five movement-speed types pile up;
// every other type replaces the entries from the same source, with their destroy hooks. Applied
// through the skill actions, which hold the rule.
void AddStacked(Sim::Frame& f, EntityRef target, BT type, EntityRef source) {
    // The action's event type is the buff type's number cast across, so this relies on the two
    // enums using the same number for the same buff.
    Sim::SkillAction action;
    action.EventType = static_cast<Sim::SkillEventType>(static_cast<std::int32_t>(type));
    action.Value = FP::One;
    action.BuffDuration = NullableFP(FP(2));
    action.SkillID = 1;
    Sim::ProcessSkillAction(f, *f.Get<Sim::Character>(target), source, action);
}

TEST_F(BuffOps, StackingOfOneTypeBySource) {
    // ValidAfter is the number of entries that still count after the second addition. Fascination
    // has a recording behaviour, so its empty Hooks list shows that the replacement really skipped
    // the hook; MoveSpeedUp has no behaviour and would log nothing in any case.
    struct Case {
        const char* Name;
        BT Type;
        bool SecondFromOtherSource;
        std::int32_t ValidAfter;
        std::vector<HookCall> Hooks;
    };
    const Case cases[] = {
        {"speed-ups from one source pile up", BT::MoveSpeedUp, false, 2, {}},
        {"a stun from the same source replaces the first, with its hook", BT::Stun, false, 1, {{BT::Stun, a, 1}}},
        {"stuns from two sources coexist", BT::Stun, true, 2, {}},
        {"a unique type replaces the first whatever the source, without hook", BT::Fascination, true, 1, {}},
        {"a unique type from the same source, without hook", BT::Fascination, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const EntityRef e = Spawn();
        Sim::Health health;
        health.Base = health.Max = health.Current = 100;
        f().Add(e, health);
        gHooks.clear();
        AddStacked(f(), e, c.Type, a);
        AddStacked(f(), e, c.Type, c.SecondFromOtherSource ? b : a);
        auto list = f().ResolveList(C(e).Buffs());
        ASSERT_EQ(list.Count(), 2);  // a replaced entry waits for collection
        std::int32_t valid = 0;
        for (const auto& entry : list) valid += entry.IsValid() ? 1 : 0;
        EXPECT_EQ(valid, c.ValidAfter);
        EXPECT_TRUE(list[1].IsValid());  // the newer entry always counts
        EXPECT_EQ(list[1].Source, c.SecondFromOtherSource ? b : a);
        // With one valid entry left the older one must carry the removal mark; with two it must
        // not. For two stuns from a, entry 0 has time 0 and entry 1 counts; for stuns from a and b
        // both keep their time.
        EXPECT_EQ(Removed(list[0]), c.ValidAfter == 1);  // a replaced entry is marked, not taken out
        EXPECT_EQ(gHooks, c.Hooks);
    }
}

// ---- removing ----

TEST_F(BuffOps, RemoveOverloadsMarkTheirEntriesAndRunHooksLastToFirst) {
    // Entries in the order added: 0 Stun a/1, 1 Stun b/1, 2 Root a/1, 3 Stun a/2, 4 Stun a/1
    // suspended, 5 Stun a/1 already removed, 6 Root a/2.
    struct Entry {
        // A buff to add. The source is held as a pointer to the fixture's a or b and is read when
        // the buff is added.
        BT Type;
        EntityRef* Source;
        std::int32_t Skill;
    };
    // Entries 0, 4 and 5 are identical as added. Only the changes made after adding tell them
    // apart, so a removal that overlooked validity would hit all three.
    const Entry entries[] = {{BT::Stun, &a, 1}, {BT::Stun, &b, 1}, {BT::Root, &a, 1}, {BT::Stun, &a, 2},
                             {BT::Stun, &a, 1}, {BT::Stun, &a, 1}, {BT::Root, &a, 2}};
    // Names the five ways to remove, so that each runs against the same list. The form by type
    // alone is the one that runs no hooks.
    enum class Form { Type, TypeSource, TypeSourceSkill, SourceSkill, All };
    struct Case {
        const char* Name;
        Form Call;
        // Marked and HookedOrder can differ. For type, source and skill, entries 0, 4 and 5 match
        // Stun, a, 1, but 4 is suspended and 5 already removed, so just 0 is marked and hooked.
        // RemoveAllBuffs ignores validity and runs the hook of entry 5 once more.
        std::vector<int> Marked;      // indexes of the entries removed by the call
        std::vector<int> HookedOrder;  // indexes whose hook ran, in call order
    };
    const Case cases[] = {
        {"by type: valid entries of the type, no hook", Form::Type, {0, 1, 3}, {}},
        {"by type and source", Form::TypeSource, {0, 3}, {3, 0}},
        {"by type, source and skill", Form::TypeSourceSkill, {0}, {0}},
        {"by source and skill, any type", Form::SourceSkill, {0, 2}, {2, 0}},
        {"all: every entry, valid or not", Form::All, {0, 1, 2, 3, 4, 6}, {6, 5, 4, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const EntityRef e = Spawn();
        Sim::Character& ch = C(e);
        for (const Entry& en : entries) ASSERT_NE(Sim::AddBuff(f(), ch, en.Type, *en.Source, NullableFP(FP(3)), FP::One, en.Skill, 0, 0), nullptr);
        auto list = f().ResolveList(ch.Buffs());
        // Set by hand after adding, because AddBuff yields valid entries. The two lines make the
        // two kinds of invalid entry: one suspended with time left, one removed and waiting for
        // collection.
        list[4].DisableByKnockdown = true;
        list[5].Time = NullableFP(FP::Zero);
        gHooks.clear();
        switch (c.Call) {
            case Form::Type: Sim::RemoveBuff(f(), ch, BT::Stun); break;
            case Form::TypeSource: Sim::RemoveBuff(f(), ch, BT::Stun, a); break;
            case Form::TypeSourceSkill: Sim::RemoveBuff(f(), ch, BT::Stun, a, 1); break;
            case Form::SourceSkill: Sim::RemoveBuff(f(), ch, a, 1); break;
            case Form::All: Sim::RemoveAllBuffs(f(), ch); break;
        }
        // Since nothing is taken out, the indexes of entries still match the list after the call,
        // which the checks below depend on.
        ASSERT_EQ(list.Count(), 7);  // nothing is taken out
        for (int i = 0; i < 7; ++i) {
            const bool marked = std::find(c.Marked.begin(), c.Marked.end(), i) != c.Marked.end();
            if (i == 5) continue;  // removed before the call
            EXPECT_EQ(Removed(list[i]), marked) << "entry " << i;
        }
        EXPECT_TRUE(list[4].DisableByKnockdown.Value);  // a suspended entry stays suspended
        // Builds the expected log from the entries table in hook order. For type and source this
        // is entry 3 (skill 2) and then entry 0 (skill 1), as the scan runs from the end.
        std::vector<HookCall> expected;
        for (int i : c.HookedOrder) expected.push_back({entries[i].Type, *entries[i].Source, entries[i].Skill});
        EXPECT_EQ(gHooks, expected);
    }
}

TEST_F(BuffOps, CancellingHookKeepsThePermanentEntryUnlessTheHooklessFormRemovesIt) {
    // A permanent entry (no time) whose behaviour cancels its removal, as the power stones do.
    Sim::CharacterBuff* stone = Add(BT::BonusHP, owner, NullableFP(), 95, -1, kCancels);
    ASSERT_NE(stone, nullptr);
    // The id is kept aside so that the aura can be looked up after each attempt to remove the
    // buff.
    const std::int16_t effect = stone->EffectId;

    // Three forms that run the hook. Each logs one call and each is cancelled, so the log grows to
    // 3 while the entry stays valid, permanent and with its aura.
    Sim::RemoveBuff(f(), C(), BT::BonusHP, owner);
    Sim::RemoveBuff(f(), C(), BT::BonusHP, owner, -1);
    Sim::RemoveBuff(f(), C(), owner, -1);
    EXPECT_EQ(gHooks.size(), 3u);
    EXPECT_TRUE(At(0).IsValid());
    EXPECT_FALSE(At(0).Time.HasValue());
    EXPECT_NE(FindEffect(effect), nullptr);

    Sim::RemoveBuff(f(), C(), BT::BonusHP);  // no hook: nothing can keep it
    EXPECT_EQ(gHooks.size(), 3u);
    EXPECT_TRUE(Removed(At(0)));
}

TEST_F(BuffOps, RemoveAllBuffsRemovesEveryEffectAtOnce) {
    Add(BT::Stun, a, NullableFP(FP(3)), 95);
    // This entry's hook cancels its removal. It is placed in the middle to show that a cancelled
    // entry neither stops the scan nor shields its neighbours.
    Add(BT::BonusHP, owner, NullableFP(), 96, 1, kCancels);
    Add(BT::Silence, b, NullableFP(FP(3)), 97);
    const std::int32_t ids[] = {At(0).EffectId, At(1).EffectId, At(2).EffectId};
    for (std::int32_t id : ids) ASSERT_NE(FindEffect(id), nullptr);

    Sim::RemoveAllBuffs(f(), C());
    // Here a cancelled removal does not save the aura, unlike in the forms for a single buff. The
    // surviving entry therefore goes on without a visible effect.
    EXPECT_EQ(EffectCount(), 0);
    EXPECT_TRUE(Removed(At(0)));
    EXPECT_TRUE(At(1).IsValid());  // cancelled: kept, but its aura is gone
    EXPECT_TRUE(Removed(At(2)));
    EXPECT_EQ(gHooks, (std::vector<HookCall>{{BT::Silence, b, 1}, {BT::BonusHP, owner, 1}, {BT::Stun, a, 1}}));
}

TEST_F(BuffOps, RemovingTheCharacterEndsItsBuffs) {
    Add(BT::Stun, a, NullableFP(FP(3)), 95);
    Add(BT::Silence, b, NullableFP(FP(3)), 97);
    ASSERT_EQ(EffectCount(), 2);
    // Taking the component away ends its buffs as well, with hooks run from last to first.
    // Afterwards C() would dereference null for the owner, so only the effect pool and the log are
    // checked.
    f().Remove<Sim::Character>(owner);
    EXPECT_EQ(EffectCount(), 0);  // the auras went with the buffs
    EXPECT_EQ(gHooks, (std::vector<HookCall>{{BT::Silence, b, 1}, {BT::Stun, a, 1}}));
}

TEST_F(BuffOps, HookThatReleasesTheListEndsTheScan) {
    Add(BT::Stun, a);
    Add(BT::Petrification, a);  // its hook releases the list
    Add(BT::Root, a);
    // All three entries match source a and skill 1, so just the released list can explain why Stun
    // is missing from the log. Without a check after each hook the scan would go on reading freed
    // memory.
    Sim::RemoveBuff(f(), C(), a, 1);
    // Root (last) first, then Petrification, which releases the list: Stun is never reached.
    EXPECT_EQ(gHooks, (std::vector<HookCall>{{BT::Root, a, 1}, {BT::Petrification, a, 1}}));
    // Releasing through the character's own handle sets that handle to 0. A test further down
    // releases through a copy instead, which leaves the character with a handle to a freed list.
    EXPECT_EQ(C().BuffsPtr.Ptr, 0);
}

TEST_F(BuffOps, HookThatCleansTakesNoOtherEntryForItsOwn) {
    InstallRows(kRows);
    // The call below asks for source a, so it would never pick the Root from b itself. Root
    // appears in the log solely because the hook's cleanse takes it out.
    Add(BT::Stun, a);     // 0: cleansable, goes in the hook's cleanse
    Add(BT::Root, b);     // 1: cleansable, from another source
    Add(BT::Silence, a);  // 2: not cleansable
    Add(BT::CameraViewScale, a);  // 3: its hook cleanses
    Sim::RemoveBuff(f(), C(), a, 1);
    // CameraViewScale's hook cleanses Root and Stun (their hooks run inside it); the CameraViewScale
    // entry, now at 1, is the one marked, then the scan goes on with Silence. No hook runs twice.
    EXPECT_EQ(gHooks, (std::vector<HookCall>{{BT::CameraViewScale, a, 1}, {BT::Root, b, 1}, {BT::Stun, a, 1}, {BT::Silence, a, 1}}));
    // Four entries less the two cleansed ones. The scan was at index 3 when its entry slid down to
    // 1, so marking by the old index would have missed it.
    ASSERT_EQ(Buffs().Count(), 2);
    EXPECT_EQ(At(0).Type, BT::Silence);
    EXPECT_EQ(At(1).Type, BT::CameraViewScale);
    EXPECT_FALSE(At(0).IsValid());
    EXPECT_FALSE(At(1).IsValid());

    gHooks.clear();
    // The list now reads Silence and CameraViewScale (both marked), Stun, CameraViewScale, Root.
    // Root is marked before the hook of index 3 runs, so that cleanse finds only Stun valid. The
    // older CameraViewScale also cleanses but finds nothing left, hence the two log entries for
    // that type.
    Add(BT::Stun, a);
    Add(BT::CameraViewScale, a);
    Add(BT::Root, a);
    Sim::RemoveAllBuffs(f(), C());  // Root, then CameraViewScale (cleansing Stun), then the two marked entries
    EXPECT_EQ(gHooks, (std::vector<HookCall>{
                          {BT::Root, a, 1}, {BT::CameraViewScale, a, 1}, {BT::Stun, a, 1}, {BT::CameraViewScale, a, 1}, {BT::Silence, a, 1}}));
    for (const auto& entry : Buffs()) EXPECT_FALSE(entry.IsValid());
    EXPECT_EQ(EffectCount(), 0);
}

// ---- cleansing ----

TEST_F(BuffOps, CleanseTakesCleansableEntriesOutAndRaisesOneEventEach) {
    Add(BT::Stun, a, NullableFP(FP(3)), 95);             // 0 cleansable
    Add(BT::Silence, a, NullableFP(FP(3)), 96);          // 1 not cleansable
    Add(BT::Root, b, NullableFP(FP(3)), 97);             // 2 cleansable
    // The time is zeroed through the returned pointer. Cleanse skips invalid entries, so this Root
    // stays in the list although its type is cleansable.
    Add(BT::Root, a, NullableFP(FP(3)), 98)->Time = NullableFP(FP::Zero);  // 3 removed already: not valid
    Add(BT::Stun, b, NullableFP(FP(3)), 99, 1, kCancels);  // 4 cleansable, its hook cancels
    // MoveSpeedDown has no row in kRows, and Cleanse leaves a type without a row alone.
    Add(BT::MoveSpeedDown, a, NullableFP(FP(3)), 100);   // 5 no row
    const std::int16_t stun = At(0).EffectId, silence = At(1).EffectId, root = At(2).EffectId, kept = At(4).EffectId;
    f().TakeEvents();

    Sim::Cleanse(f(), C());

    auto list = Buffs();
    // Six entries less the cleansed 0 and 2. Cleansing takes entries out at once, whereas the
    // removal calls leave them marked in place.
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[0].Type, BT::Silence);
    EXPECT_EQ(list[1].Type, BT::Root);  // the removed one, left for collection
    EXPECT_EQ(list[2].Type, BT::Stun);
    EXPECT_EQ(list[2].Source, b);
    EXPECT_EQ(list[3].Type, BT::MoveSpeedDown);
    EXPECT_EQ(FindEffect(stun), nullptr);
    EXPECT_EQ(FindEffect(root), nullptr);
    EXPECT_NE(FindEffect(silence), nullptr);
    EXPECT_NE(FindEffect(kept), nullptr);

    const auto events = Raised<Sim::EventCharacterImmuned>();
    // Three hooks run but two events are raised: the Stun from b cancels its removal, so nothing
    // is reported for it.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Target, owner);
    EXPECT_EQ(events[0].Source, b);  // the Root of b, met first from the end
    EXPECT_EQ(events[1].Target, owner);
    EXPECT_EQ(events[1].Source, a);
    EXPECT_EQ(gHooks, (std::vector<HookCall>{{BT::Stun, b, 1}, {BT::Root, b, 1}, {BT::Stun, a, 1}}));
}

TEST_F(BuffOps, CanAddBuffUnderCleanseProtection) {
    // Protection needs a valid Cleanse buff and a type whose row says it can be cleansed. If
    // either is missing, the new buff is allowed.
    struct Case {
        const char* Name;
        bool HasCleanse;
        bool CleanseSuspended;
        BT Type;
        bool Expected;
    };
    const Case cases[] = {
        {"no cleanse buff", false, false, BT::Stun, true},
        {"cleanse refuses a cleansable type", true, false, BT::Stun, false},
        {"cleanse lets a non-cleansable type through", true, false, BT::Silence, true},
        {"cleanse lets a type without a row through", true, false, BT::MoveSpeedDown, true},
        {"a suspended cleanse protects nothing", true, true, BT::Stun, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const EntityRef e = Spawn();
        if (c.HasCleanse) {
            Sim::CharacterBuff* cleanse = Sim::AddBuff(f(), C(e), BT::Cleanse, e, NullableFP(FP(1)), FP::Zero, 1, 0, 0);
            ASSERT_NE(cleanse, nullptr);
            // Suspends the protecting buff by hand after it was added; it is then no longer valid
            // and must not count.
            cleanse->DisableByKnockdown = c.CleanseSuspended;
        }
        EXPECT_EQ(Sim::CanAddBuff(f(), C(e), c.Type, FP(9)), c.Expected);
    }
}

// ---- a stun cancels the skill being played ----

TEST_F(BuffOps, StunAddedDuringASkillCancelsIt) {
    // Before lists buffs held when the skill starts, and SkillLeft tells whether the addition must
    // end the skill. The check looks at the whole list after adding: a held Fascination ends the
    // skill even when the buff being added is a Silence, and a held Invincible prevents it.
    struct Case {
        const char* Name;
        std::vector<BT> Before;  // already held
        BT Added;
        bool PlaysSkill;
        bool SkillLeft;
    };
    const Case cases[] = {
        {"a stun ends the skill", {}, BT::Stun, true, true},
        {"an invincible character keeps playing", {BT::Invincible}, BT::Stun, true, false},
        {"any stun held counts, not only the new entry", {BT::Fascination}, BT::Silence, true, true},
        {"a buff that does not stun changes nothing", {}, BT::Silence, true, false},
        {"no skill playing: nothing to end", {}, BT::Stun, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const EntityRef e = Spawn();
        Sim::Character& ch = C(e);
        // Id 0 means that no skill is being played.
        ch.CurrentSkillID = c.PlaysSkill ? kScriptedSkill : 0;
        gSkillEnds.clear();
        for (BT t : c.Before) {
            // Added straight into the list, as if held since before the skill began.
            Sim::CharacterBuff held;
            held.Type = t;
            // Goes around AddBuff on purpose. Adding a Fascination through it would already end
            // the skill during preparation, before the addition being tested.
            f().ResolveList(ch.Buffs()).Add(held);
        }
        // Values other than the defaults, so that a reset of each skill field shows. They must
        // survive untouched when the skill goes on.
        ch.CurrentSkillGradeID = 10501;
        ch.MoveSkillBeginFrame = 40;
        ch.TraveledDistanceFromSkill = FP(2);
        ch.CurrentSkillPositionLock = true;
        ch.CurrentSkillRotationLock = true;
        ASSERT_NE(Sim::AddBuff(f(), ch, c.Added, a, NullableFP(FP(1)), FP::One, 1, 0, 0), nullptr);
        // Requires that a skill was being played; otherwise the id that was 0 from the start would
        // look like a skill that had ended.
        const bool left = c.PlaysSkill && ch.CurrentSkillID == 0;
        EXPECT_EQ(left, c.SkillLeft);
        const std::vector<std::string> ends = c.SkillLeft ? std::vector<std::string>{"cancel 2", "exit"} : std::vector<std::string>{};
        EXPECT_EQ(gSkillEnds, ends);
        if (c.SkillLeft) {
            EXPECT_EQ(ch.CurrentSkillGradeID, 0);
            EXPECT_EQ(ch.MoveSkillBeginFrame, 0);
            EXPECT_EQ(ch.TraveledDistanceFromSkill, FP::Zero);
            EXPECT_FALSE(ch.CurrentSkillPositionLock.Value);
            EXPECT_FALSE(ch.CurrentSkillRotationLock.Value);
        } else {
            EXPECT_EQ(ch.CurrentSkillGradeID, 10501);
            EXPECT_TRUE(ch.CurrentSkillPositionLock.Value);
        }
    }
}

TEST_F(BuffOps, AddBuffReturnsTheNewEntryAfterASkillScriptChangedTheList) {
    struct Case {
        const char* Name;
        std::vector<BT> Before;
        BT Added;
        // In the first case the new Silence lands at index 2, the cleanse takes Fascination from
        // index 0, and the new entry ends at 1. In the second case Root and the new Stun are both
        // cleansable, so nothing is left to return.
        std::int32_t Index;  // of the new entry afterwards; -1: taken out
    };
    const Case cases[] = {
        // Fascination stuns, so the skill ends; its script cleanses Fascination out from below.
        {"an entry below taken out", {BT::Fascination, BT::Silence}, BT::Silence, 1},
        {"the new entry itself taken out", {BT::Root}, BT::Stun, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const EntityRef e = Spawn();
        C(e).CurrentSkillID = kCleansingSkill;
        for (BT t : c.Before) {
            Sim::CharacterBuff held;
            held.Type = t;
            held.Time = NullableFP(FP(9));
            // Held buffs come from b, the new one from a with skill 42. With two Silence entries
            // in the list, this is what tells the new entry from the old.
            held.Source = b;
            f().ResolveList(C(e).Buffs()).Add(held);
        }
        Sim::CharacterBuff* added = Sim::AddBuff(f(), C(e), c.Added, a, NullableFP(FP(1)), FP(3), 42, 0, 0);
        EXPECT_EQ(C(e).CurrentSkillID, 0);
        auto list = f().ResolveList(C(e).Buffs());
        if (c.Index < 0) {
            EXPECT_EQ(added, nullptr);
        } else {
            ASSERT_NE(added, nullptr);
            // Compares addresses: the returned pointer must be the place the entry moved to, not
            // the one it was first added at.
            EXPECT_EQ(added, list.GetPointer(c.Index));
            EXPECT_EQ(added->Source, a);
            EXPECT_EQ(added->SkillID, 42);
        }
    }
}

TEST_F(BuffOps, ExitSkillCancelsOnlyForACause) {
    const std::pair<Sim::ExitSkillCause, std::vector<std::string>> cases[] = {
        {Sim::ExitSkillCause::None, {"exit"}},
        {Sim::ExitSkillCause::OwnCancel, {"cancel 1", "exit"}},
        {Sim::ExitSkillCause::OtherCancel, {"cancel 2", "exit"}},
    };
    for (const auto& [cause, ends] : cases) {
        gSkillEnds.clear();
        // Set anew in each round, since leaving the skill clears it.
        C().CurrentSkillID = kScriptedSkill;
        Sim::ExitSkill(f(), C(), cause);
        EXPECT_EQ(gSkillEnds, ends);
        EXPECT_EQ(C().CurrentSkillID, 0);
        // Leaving twice is harmless: with id 0 no callback runs, so the log stays as it was after
        // the first call.
        Sim::ExitSkill(f(), C(), cause);  // no skill plays: nothing
        EXPECT_EQ(gSkillEnds, ends);
    }
}

// ---- knockdown ----

TEST_F(BuffOps, KnockdownSuspendsAndRemovesByRowAndRevivingResumes) {
    MakePlayer(owner, State::Normal);
    Add(BT::Stun, a, NullableFP(FP(4)), 95);         // 0 KnockdownRemove 2: suspended
    Add(BT::Root, a, NullableFP(FP(4)), 96);         // 1 KnockdownRemove 1: removed
    // A permanent buff is removed by being given a time of 0, so having no time does not protect
    // it from the knockdown.
    Add(BT::Root, b, NullableFP(), 97);              // 2 the same, without time
    Add(BT::Silence, a, NullableFP(FP(4)), 98);      // 3 KnockdownRemove 0: kept
    Add(BT::MoveSpeedDown, a, NullableFP(FP(4)), 99);  // 4 no row: kept
    Add(BT::MoveSpeedUp, owner, NullableFP(), 0);    // 5 KnockdownRemove 2, no aura
    const std::int16_t stunAura = At(0).EffectId;
    const std::int16_t silenceAura = At(3).EffectId;

    // Called directly with the new state; the Player component itself keeps State::Normal
    // throughout this test.
    Sim::SetBuffsOnBattleState(f(), C(), State::PreKnockdown);
    EXPECT_TRUE(At(0).DisableByKnockdown.Value);
    EXPECT_FALSE(At(0).IsValid());
    EXPECT_EQ(At(0).Time, NullableFP(FP(4)));  // its time keeps running, untouched here
    // Suspending takes the aura away at once although the buff's time is still 4.
    EXPECT_EQ(FindEffect(stunAura), nullptr);
    EXPECT_TRUE(Removed(At(1)));
    EXPECT_TRUE(Removed(At(2)));
    EXPECT_TRUE(At(3).IsValid());
    EXPECT_NE(FindEffect(silenceAura), nullptr);
    EXPECT_TRUE(At(4).IsValid());
    EXPECT_TRUE(At(5).DisableByKnockdown.Value);
    EXPECT_TRUE(gHooks.empty());  // the removal of KnockdownRemove 1 runs no hook

    // Written by hand because no update of the frame runs in this test.
    At(0).Time = NullableFP(FP(3));  // time ran while knocked down
    Sim::SetBuffsOnBattleState(f(), C(), State::Normal);
    EXPECT_TRUE(At(0).IsValid());
    // Resuming makes a new aura with a new id instead of reviving the old one, so an effect id
    // noted before a knockdown must not be used after it.
    EXPECT_NE(At(0).EffectId, stunAura);
    const Sim::Effect* resumed = FindEffect(At(0).EffectId);
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->Type, 95);
    EXPECT_TRUE(resumed->IsBuffEffect.Value);
    EXPECT_EQ(resumed->Time, FP(3));  // the remaining time
    EXPECT_EQ(resumed->TargetEntity, owner);
    EXPECT_EQ(resumed->SourceEntity, a);
    EXPECT_TRUE(Removed(At(1)));  // removed ones do not come back
    EXPECT_TRUE(At(5).IsValid());
    EXPECT_EQ(At(5).EffectId, -1);  // no aura to make: the id is kept
}

TEST_F(BuffOps, KnockdownWithoutTheBuffTableKeepsEverything) {
    Add(BT::Stun, a, NullableFP(FP(4)), 95);
    const std::int16_t aura = At(0).EffectId;
    // Removes the table itself, a step further than an empty table. Stun, which kRows would
    // suspend, has to stay valid and keep its aura.
    Tables::Clear();  // no rows: no type is suspended or removed
    Sim::SetBuffsOnBattleState(f(), C(), State::PreKnockdown);
    EXPECT_TRUE(At(0).IsValid());
    EXPECT_NE(FindEffect(aura), nullptr);
}

// ---- changing an entry in place ----

TEST_F(BuffOps, ChangeBuffMovesTheAuraAndSuspendsSelfGivenTypesOfKnockedDownPlayers) {
    // Suspension needs three things together: the buff's source is its bearer, the player is down,
    // and the new type has KnockdownRemove 2. Stun meets this in the second case; Root, with 1,
    // does not, and gets a new aura.
    struct Case {
        const char* Name;
        bool SelfGiven;
        State PlayerState;
        BT NewType;
        std::int32_t NewEffect;
        bool Disabled;
        bool NewAura;
    };
    const Case cases[] = {
        {"a normal player: the new aura replaces the old", true, State::Normal, BT::Stun, 120, false, true},
        {"self-given, knocked down, new type suspended by knockdown", true, State::Knockdown, BT::Stun, 120, true, false},
        {"self-given, pre-knockdown, new type removed by knockdown: not suspended", true, State::PreKnockdown, BT::Root, 120, false, true},
        {"given by another, knocked down: not suspended", false, State::Knockdown, BT::Stun, 120, false, true},
        {"no new effect: the old id is kept", true, State::Normal, BT::Silence, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const EntityRef e = Spawn();
        MakePlayer(e, c.PlayerState);
        // Starts as a Silence with effect 95, time 2 and working value 3, so that each field the
        // call changes or leaves alone can be told apart.
        Sim::CharacterBuff* buff = Sim::AddBuff(f(), C(e), BT::Silence, c.SelfGiven ? e : a, NullableFP(FP(2)), FP::One, 1, 3, 95);
        ASSERT_NE(buff, nullptr);
        const std::int16_t oldId = buff->EffectId;

        Sim::CharacterBuffOps::ChangeBuff(f(), *buff, c.NewType, c.NewEffect, NullableFP(FP(6)));
        EXPECT_EQ(buff->Type, c.NewType);
        EXPECT_EQ(buff->EffectType, c.NewEffect);
        // The time is replaced even when the buff becomes suspended.
        EXPECT_EQ(buff->Time, NullableFP(FP(6)));
        EXPECT_EQ(buff->DisableByKnockdown.Value, c.Disabled);
        EXPECT_EQ(FindEffect(oldId), nullptr);  // the old aura always goes
        if (c.NewAura) {
            EXPECT_NE(buff->EffectId, oldId);
            const Sim::Effect* aura = FindEffect(buff->EffectId);
            ASSERT_NE(aura, nullptr);
            EXPECT_EQ(aura->Type, c.NewEffect);
            EXPECT_EQ(aura->Time, FP(6));
        } else {
            // The old id stays in the entry although its aura is gone, both for a suspended buff
            // and for one without a new effect. An id in the entry is therefore no proof that an
            // effect exists.
            EXPECT_EQ(buff->EffectId, oldId);
        }
        EXPECT_EQ(buff->SubValue, 3);  // the short form leaves the working fields
    }
}

TEST_F(BuffOps, ChangeBuffLongerFormsSetTheirFields) {
    Sim::CharacterBuff* buff = Add(BT::Silence, a, NullableFP(FP(2)), 0, 1, 3);
    ASSERT_NE(buff, nullptr);
    // The argument after the time changes its meaning with the form: followed by a sub-value, as
    // here, it sets SubTime; as the last argument, as in the call further down, it sets Value.
    // Dropping or adding the final argument thus writes to a different field.
    Sim::CharacterBuffOps::ChangeBuff(f(), *buff, BT::Root, 0, NullableFP(), Raw(4096), 9);
    EXPECT_EQ(buff->SubTime.RawValue, 4096);
    EXPECT_EQ(buff->SubValue, 9);
    EXPECT_EQ(buff->Value, FP::One);
    EXPECT_FALSE(buff->Time.HasValue());
    Sim::CharacterBuffOps::ChangeBuff(f(), *buff, BT::Stun, 0, NullableFP(FP(1)), Raw(-7));
    EXPECT_EQ(buff->Value.RawValue, -7);
    // Still 9 from the call before, as this form sets Value and leaves the sub-value alone.
    EXPECT_EQ(buff->SubValue, 9);
    EXPECT_EQ(buff->Type, BT::Stun);
    // The row is looked up from the entry's current type, so it follows the change from Root to
    // Stun.
    EXPECT_EQ(Sim::CharacterBuffOps::GetRow(f(), *buff)->Id, static_cast<std::int32_t>(BT::Stun));
}

// ---- a character whose buff list is gone ----

TEST_F(BuffOps, WithoutABuffListEveryOperationDoesNothing) {
    for (const bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "list freed (a dead character)" : "handle 0");
        const EntityRef e = Spawn();
        Sim::Character& ch = C(e);
        if (freed) {
            // Freeing through a copy zeroes the copy and leaves the character's own handle as it
            // was. Passing ch.BuffsPtr directly would turn this case into the handle 0 case.
            auto stale = ch.BuffsPtr;  // the character keeps the handle of a freed list
            f().FreeCollection(stale);
        } else {
            ch.BuffsPtr.Ptr = 0;
        }
        // A skill is in progress so that the refused Stun can be shown not to end it.
        ch.CurrentSkillID = 1050;
        f().TakeEvents();
        const std::int32_t effects = EffectCount();

        EXPECT_EQ(Sim::AddBuff(f(), ch, BT::Stun, a, NullableFP(FP(1)), FP::One, 1, 0, 95), nullptr);
        Sim::RemoveBuff(f(), ch, BT::Stun);
        Sim::RemoveBuff(f(), ch, BT::Stun, a);
        Sim::RemoveBuff(f(), ch, BT::Stun, a, 1);
        Sim::RemoveBuff(f(), ch, a, 1);
        Sim::RemoveAllBuffs(f(), ch);
        Sim::Cleanse(f(), ch);
        Sim::SetBuffsOnBattleState(f(), ch, State::PreKnockdown);
        Sim::SetBuffsOnBattleState(f(), ch, State::Normal);
        // True because no Cleanse buff can be found. It is no promise that adding works: AddBuff
        // has just returned null for the same character.
        EXPECT_TRUE(Sim::CanAddBuff(f(), ch, BT::Stun));
        EXPECT_EQ(EffectCount(), effects);
        EXPECT_EQ(f().RaisedEventCount(), 0u);
        EXPECT_EQ(ch.CurrentSkillID, 1050);
        EXPECT_TRUE(gHooks.empty());
    }
}

// ---- the behaviour registry ----

TEST(BuffBehaviours, LookUpByTypeNumber) {
    // Needs no fixture or frame, as behaviours are looked up in a static registry.
    EXPECT_NE(Sim::Buff::Get(BT::Stun), nullptr);
    // Looks the same behaviour up by enum member and by plain number; 151 is the number of Stun.
    EXPECT_EQ(Sim::Buff::Get(BT::Stun), Sim::Buff::Get(151));  // one shared instance per type
    EXPECT_NE(Sim::Buff::Get(BT::Stun), Sim::Buff::Get(BT::Root));
    EXPECT_EQ(Sim::Buff::Get(BT::MoveSpeedDown), nullptr);  // no class: no behaviour
    EXPECT_EQ(Sim::Buff::Get(-1), nullptr);
    // After the first look-up the registry is fixed.
    EXPECT_FALSE(Sim::Utilities::BehaviourTable<Sim::Buff>::AddKey(104, "RecordingBuff", +[]() -> std::unique_ptr<Sim::Buff> { return std::make_unique<RecordingBuff>(); }));
    EXPECT_EQ(Sim::Buff::Get(BT::MoveSpeedDown), nullptr);
}

}  // namespace

}  // namespace character_buffs_test
