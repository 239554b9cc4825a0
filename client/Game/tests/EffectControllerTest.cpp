#include <gtest/gtest.h>

#include <string>

#include "client/Game/tests/GameViewFixture.h"
#include "sim/combat/EffectPool.h"

namespace effect_controller_test {
namespace {

using gametest::GameViewTest;
using viewtest::F;

constexpr std::int32_t kFlashBegin = static_cast<std::int32_t>(Enums::Effect::Spell_FlashBegin);  // row: 0.5 s, fade 0.2 s
constexpr std::int32_t kFlashEnd = static_cast<std::int32_t>(Enums::Effect::Spell_FlashEnd);      // row: no lifetime
constexpr std::int32_t kCurse = static_cast<std::int32_t>(Enums::Effect::Spell_CurseBegin);       // skinned rows
constexpr std::int32_t kNpcActive = static_cast<std::int32_t>(Enums::Effect::Npc02_Skill02_Active);

class EffectControllerTest : public GameViewTest {
protected:
    EffectControllerTest() {
        caster = Player(1);
        target = Player(2);
        hub.current = caster;
        Frames(1);
    }
    Sim::EffectPool& Pool() { return frame->Global()->Effects; }
    void Add(std::int16_t id, std::int32_t type, double time, lockstep::EntityRef source, lockstep::EntityRef on, bool buff = false,
             lockstep::FPVector2 at = {F(3), F(4)}) {
        Sim::AddEffect(Pool(), id, type, at, lockstep::FP::Zero, frame->Global()->ElapsedTime, F(time), source, on, buff, false);
    }
    void Advance(int frames) {
        for (int i = 0; i < frames; ++i) {
            frame->Global()->ElapsedTime += lockstep::FP::FromRaw(2184);
            Frames(1);
        }
    }
    Effect* Of(std::int16_t id, std::int32_t type) { return effects->EffectOf({id, type}); }
    lockstep::EntityRef caster, target;
};

TEST_F(EffectControllerTest, LifetimesComeFromTheRecordOrTheRow) {
    struct Case {
        std::string name;
        std::int32_t type;
        double recordTime;
        std::optional<float> lifetime;
    };
    std::int16_t id = 1;
    for (const Case& c : {Case{"the record's time", kFlashBegin, 2.0, 2.0f}, Case{"time 0: the row's", kFlashBegin, 0, 0.5f},
                          Case{"row time 0: no limit", kFlashEnd, 0, std::nullopt}}) {
        Add(id, c.type, c.recordTime, caster, {}, false);
        Advance(1);
        Effect* fx = Of(id, c.type);
        ASSERT_NE(fx, nullptr) << c.name;
        if (c.lifetime)
            EXPECT_FLOAT_EQ(*fx->ClearLateTime(), *c.lifetime) << c.name;  // made this frame, not yet counted down
        else
            EXPECT_FALSE(fx->ClearLateTime().has_value()) << c.name;
        ++id;
    }
}

TEST_F(EffectControllerTest, AnEffectThatEndedIsNotCreatedAgainAndATimedOutRecordRemovesAtOnce) {
    // A record of no time of its own lives the longest; the effect takes the row's 0.5 s and a
    // 0.2 s fade: it fades, its key maps to nothing, and it stays gone.
    Add(1, kFlashBegin, 0, caster, {});
    Advance(1);
    Effect* fx = Of(1, kFlashBegin);
    ASSERT_NE(fx, nullptr);
    const engine::Ref<engine::GameObject> object(&fx->GetGameObject());  // attached to the caster: the controller's own copy
    Advance(17);  // past 0.5 s
    EXPECT_TRUE(fx->IsDestroying);
    EXPECT_EQ(Of(1, kFlashBegin), fx);  // fading
    Advance(8);
    EXPECT_TRUE(effects->HasKey({1, kFlashBegin}));
    EXPECT_EQ(Of(1, kFlashBegin), nullptr);
    EXPECT_FALSE(object && object->ActiveInHierarchy());  // ended: waits for reuse, shows nothing
    Advance(30);
    EXPECT_EQ(Of(1, kFlashBegin), nullptr);  // never recreated while the record lives

    // A record of 0.2 s: it times out as its effect starts to fade (0.2 s), and the effect goes at
    // once, not at the end of its fade.
    Add(2, kFlashBegin, 0.2, caster, {});
    Advance(1);
    Effect* quick = Of(2, kFlashBegin);
    ASSERT_NE(quick, nullptr);
    const engine::Ref<engine::GameObject> quickObject(&quick->GetGameObject());
    Advance(7);
    EXPECT_FALSE(effects->HasKey({2, kFlashBegin}));
    EXPECT_FALSE(quickObject && quickObject->ActiveInHierarchy());

    // A record that left the pool removes its key, destroying a live effect at once.
    Add(3, kFlashEnd, 0, caster, {});
    Advance(1);
    ASSERT_NE(Of(3, kFlashEnd), nullptr);
    Sim::RemoveEffectById(Pool(), 3);
    Advance(1);
    EXPECT_FALSE(effects->HasKey({3, kFlashEnd}));
}

TEST_F(EffectControllerTest, OnlyTheKeysThatLeftThePoolGoOverManyFrames) {
    for (std::int16_t id = 1; id <= 5; ++id) Add(id, kFlashEnd, 0, caster, {});
    Advance(1);
    ASSERT_EQ(effects->KeyCount(), 5u);
    Sim::RemoveEffectById(Pool(), 2);
    Sim::RemoveEffectById(Pool(), 4);
    Advance(3);
    for (std::int16_t id = 1; id <= 5; ++id) {
        const bool kept = id % 2 == 1;
        EXPECT_EQ(effects->HasKey({id, kFlashEnd}), kept) << id;
        if (kept) {
            EXPECT_NE(Of(id, kFlashEnd), nullptr) << id;
        }
    }
    // A key taken again after it went is a new effect.
    Add(2, kFlashEnd, 0, caster, {});
    Advance(1);
    EXPECT_NE(Of(2, kFlashEnd), nullptr);
    EXPECT_EQ(effects->KeyCount(), 4u);
}

TEST_F(EffectControllerTest, BuffEffectsNeedTheTargetsViewAndLastWithTheirRecord) {
    const lockstep::EntityRef viewless = frame.Character(3);
    Add(1, kFlashBegin, 1.0, caster, viewless, true);
    Advance(3);
    EXPECT_FALSE(effects->HasKey({1, kFlashBegin}));  // the source's view does not count
    Add(2, kFlashBegin, 1.0, caster, target, true);
    Advance(1);
    Effect* fx = Of(2, kFlashBegin);
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->ClearLateTime().has_value());
    EXPECT_TRUE(fx->GetGameObject().IsChildOf(updater->TryGetView(target)->GetGameObject()));
    Advance(60);  // a buff record never times out by itself
    EXPECT_EQ(Of(2, kFlashBegin), fx);
}

TEST_F(EffectControllerTest, WorldAndAttachedPlacement) {
    // No view of either entity: pooled in the world at the record's position.
    Add(1, kFlashEnd, 0, {}, {}, false, {F(3), F(4)});
    // (0, 0) without a view gives nothing (and is tried again).
    Add(2, kFlashEnd, 0, {}, {}, false, {});
    // Forced into the world although the target has a view.
    Add(3, kNpcActive, 0, caster, target, false, {F(-2), F(5)});
    // With the target's view and no position: attached to the view; with a position and a row
    // that does not follow its parent: unpooled, standing at that position.
    Add(4, kFlashEnd, 0, caster, target, false, {});
    Add(5, kFlashEnd, 0, caster, target, false, {F(1), F(1)});
    Advance(1);
    Effect* world = Of(1, kFlashEnd);
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(InstancePool::IsPoolInstance(&world->GetGameObject()));
    EXPECT_EQ(world->GetTransform().Position(), (engine::Vector3{3, 0, 4}));
    EXPECT_FALSE(effects->HasKey({2, kFlashEnd}));
    Effect* forced = Of(3, kNpcActive);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->ParentEntityView(), nullptr);
    EXPECT_EQ(forced->GetTransform().Position(), (engine::Vector3{-2, 0, 5}));
    Effect* attached = Of(4, kFlashEnd);
    ASSERT_NE(attached, nullptr);
    EXPECT_FALSE(InstancePool::IsPoolInstance(&attached->GetGameObject()));
    EXPECT_EQ(attached->ParentEntityView(), updater->TryGetView(target));
    Effect* standing = Of(5, kFlashEnd);
    ASSERT_NE(standing, nullptr);
    EXPECT_FALSE(InstancePool::IsPoolInstance(&standing->GetGameObject()));
    EXPECT_EQ(standing->ParentEntityView(), nullptr);
    EXPECT_EQ(standing->GetTransform().Position(), (engine::Vector3{1, 0, 1}));
}

TEST_F(EffectControllerTest, ARecordReusedForAnotherPairMovesTheEffect) {
    const lockstep::EntityRef third = Player(3);
    Frames(1);
    Add(1, kFlashEnd, 0, caster, target, false, {});
    Advance(1);
    Effect* fx = Of(1, kFlashEnd);
    ASSERT_NE(fx, nullptr);
    // Only the target changes: nothing moves.
    Pool().Effects[Sim::EffectPool::Slot(Pool().StartIndex)].TargetEntity = third;
    Advance(1);
    EXPECT_EQ(fx->TargetEntity, target);
    // Both change: the same effect moves under the new target's view.
    Pool().Effects[Sim::EffectPool::Slot(Pool().StartIndex)].SourceEntity = target;
    Advance(1);
    EXPECT_EQ(Of(1, kFlashEnd), fx);
    EXPECT_EQ(fx->TargetEntity, third);
    EXPECT_EQ(fx->SourceEntity, target);
    EXPECT_TRUE(fx->GetGameObject().IsChildOf(updater->TryGetView(third)->GetGameObject()));
}

// An attached effect that ended is reused for the next effect of its prefab: it starts as a fresh
// copy would, and the key it served keeps mapping to nothing, however it ended.
TEST_F(EffectControllerTest, AnEndedAttachedEffectIsReusedCleanAndItsOldKeyStaysEmpty) {
    Add(1, kFlashEnd, 0, caster, target, false, {});
    Advance(1);
    Effect* first = Of(1, kFlashEnd);
    ASSERT_NE(first, nullptr);
    const engine::Ref<engine::GameObject> object(&first->GetGameObject());
    first->ClearEffect();  // started fading, then ended behind the controller's back
    first->EffectDestroy();
    EXPECT_EQ(Of(1, kFlashEnd), nullptr);
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->ActiveInHierarchy());
    EXPECT_FALSE(first->IsInitialized());
    EXPECT_FALSE(first->IsDestroying);
    EXPECT_EQ(effects->IdleAttachedCount(), 1u);

    // The next effect of the prefab, on another view, with a lifetime of its own.
    const lockstep::EntityRef third = Player(3);
    Frames(1);
    Add(2, kFlashEnd, 0, third, third, false, {});
    Add(3, kFlashBegin, 0, third, third, false, {});
    Advance(1);
    Effect* reused = Of(2, kFlashEnd);
    ASSERT_EQ(reused, first);
    EXPECT_EQ(effects->IdleAttachedCount(), 0u);
    EXPECT_TRUE(object->ActiveInHierarchy());
    EXPECT_EQ(reused->EffectId, std::optional<std::int32_t>(2));
    EXPECT_EQ(reused->TargetEntity, third);
    EXPECT_FALSE(reused->ClearLateTime().has_value());
    EXPECT_FALSE(reused->DestroyLateTime().has_value());
    EXPECT_EQ(reused->ParentEntityView(), updater->TryGetView(third));
    EXPECT_TRUE(reused->GetGameObject().IsChildOf(updater->TryGetView(third)->GetGameObject()));
    EXPECT_EQ(Of(1, kFlashEnd), nullptr);  // the old key does not see the copy's new use
    EXPECT_TRUE(effects->HasKey({1, kFlashEnd}));

    // Ended through the controller, then destroyed with its view: nothing left to reuse.
    ASSERT_TRUE(effects->TryRemoveEffect(2, kFlashEnd));
    EXPECT_EQ(effects->IdleAttachedCount(), 1u);
    Effect* second = Of(3, kFlashBegin);
    ASSERT_NE(second, nullptr);
    const engine::Ref<engine::GameObject> secondObject(&second->GetGameObject());
    engine::Engine::Current().DestroyImmediate(&updater->TryGetView(third)->GetGameObject());
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(Of(3, kFlashBegin), nullptr);
}

// Ended attached copies of two prefabs wait apart: the next effect of each prefab, asked for in
// the other order, takes the copy of its own prefab with its own row.
TEST_F(EffectControllerTest, EndedCopiesOfTwoPrefabsAreReusedEachForItsOwnPrefab) {
    Add(1, kFlashEnd, 0, caster, target, false, {});
    Add(2, kFlashBegin, 0, caster, target, false, {});
    Advance(1);
    Effect* end = Of(1, kFlashEnd);
    Effect* begin = Of(2, kFlashBegin);
    ASSERT_NE(end, nullptr);
    ASSERT_NE(begin, nullptr);
    ASSERT_NE(end->EffectTableData()->PrefabName, begin->EffectTableData()->PrefabName);
    ASSERT_TRUE(effects->TryRemoveEffect(1, kFlashEnd));
    ASSERT_TRUE(effects->TryRemoveEffect(2, kFlashBegin));
    Advance(15);
    ASSERT_EQ(effects->IdleAttachedCount(), 2u);

    Add(3, kFlashBegin, 0, target, target, false, {});
    Add(4, kFlashEnd, 0, target, target, false, {});
    Advance(1);
    ASSERT_EQ(Of(3, kFlashBegin), begin);
    ASSERT_EQ(Of(4, kFlashEnd), end);
    EXPECT_EQ(begin->EffectTableData()->Name, "Spell_FlashBegin");
    EXPECT_EQ(end->EffectTableData()->Name, "Spell_FlashEnd");
    EXPECT_EQ(effects->IdleAttachedCount(), 0u);
}

TEST_F(EffectControllerTest, APilotSkinRowComesFirstAndAMissingRowIsLoggedEachFrame) {
    frame.Config().Players[0].PilotSkin = 1010081;
    frame.Config().Players[0].RobotSkin = 2010081;
    Add(1, kCurse, 0, caster, {}, false, {F(1), F(1)});
    Advance(1);
    ASSERT_NE(Of(1, kCurse), nullptr);
    EXPECT_EQ(Of(1, kCurse)->EffectTableData()->Name, "Spell_CurseBegin_Skin1010081");

    errors.clear();
    const std::int32_t unknown = static_cast<std::int32_t>(Enums::Effect::Spell_CleanseBegin);  // no row
    Add(2, unknown, 0, caster, {}, false, {F(1), F(1)});
    Advance(2);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("EffectController NullReferenceException : " + std::to_string(unknown)), std::string::npos);
}

TEST_F(EffectControllerTest, NothingIsReconciledOutsideThePlayingStates) {
    hub.state = 0;
    Add(1, kFlashEnd, 0, caster, {});
    Advance(2);
    EXPECT_FALSE(effects->HasKey({1, kFlashEnd}));
    hub.state = 2;
    Advance(1);
    EXPECT_TRUE(effects->HasKey({1, kFlashEnd}));
}

}  // namespace

}  // namespace effect_controller_test
