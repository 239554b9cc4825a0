// Weak handles and life references: gone after destruction whatever way the object was made,
// and safe to keep, copy, move and drop in any order after the object's memory is given back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/engine/tests/EngineTestSupport.h"

using engine::GameObject;
using engine::LifeRef;
using engine::Ref;
using enginetest::Recorder;

namespace {

class HandleTest : public ::testing::Test, public enginetest::EngineFixture {};

struct alignas(64) WideComponent : engine::Component {
    std::uint8_t bytes[64] = {};
};

TEST_F(HandleTest, CopiesMovesAndConversionsAllGoWithTheObjectAndOutliveItsMemory) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        GameObject& go = GameObject::Create("A");
        Recorder& rec = Add(go, "a");
        Ref<GameObject> original(&go);
        Ref<GameObject> copy(original);
        Ref<GameObject> assigned;
        assigned = copy;
        Ref<GameObject> moveSource(original);
        Ref<GameObject> moved(std::move(moveSource));
        Ref<GameObject> moveAssigned;
        moveAssigned = Ref<GameObject>(&go);
        Ref<GameObject> self(&go);
        self = *&self;  // assigning a handle to itself keeps it
        Ref<Recorder> component(&rec);
        Ref<engine::Component> base(component);
        LifeRef objectLife = go.Life();
        LifeRef componentLife = rec.Life();
        Ref<GameObject> droppedEarly(&go);
        droppedEarly.Reset();

        std::vector<Ref<GameObject>*> handles{&original, &copy, &assigned, &moved, &moveAssigned, &self};
        for (Ref<GameObject>* h : handles) EXPECT_EQ(h->Get(), &go);
        EXPECT_EQ(base.Get(), &rec);
        EXPECT_TRUE(moveSource.IsGone());
        EXPECT_TRUE(droppedEarly.IsGone());
        EXPECT_TRUE(objectLife.Alive());

        if (immediate) {
            eng.DestroyImmediate(&go);
        } else {
            eng.Destroy(&go);
            EXPECT_TRUE(original);  // until the end of the frame
        }
        eng.Step(0.01);  // the object's memory is given back here at the latest
        for (Ref<GameObject>* h : handles) {
            EXPECT_TRUE(h->IsGone());
            EXPECT_THROW((void)(*h)->Name(), std::logic_error);
        }
        EXPECT_TRUE(component.IsGone());
        EXPECT_TRUE(base.IsGone());
        EXPECT_FALSE(objectLife.Alive());
        EXPECT_FALSE(componentLife.Alive());
        EXPECT_TRUE(original == copy);  // both gone
        EXPECT_TRUE(original == nullptr);

        // Copies made after the object is gone are gone too, and dropping them in any order
        // (the last one gives the block back) is safe.
        Ref<GameObject> late(copy);
        Ref<engine::Component> lateBase(component);
        EXPECT_TRUE(late.IsGone());
        EXPECT_TRUE(lateBase.IsGone());
        copy.Reset();
        original = Ref<GameObject>();
        objectLife.Reset();
    }
}

TEST_F(HandleTest, ObjectsMadeOtherwiseThanByNewHaveTokensOfTheirOwn) {
    auto onStack = std::make_unique<Ref<Recorder>>();
    {
        Recorder stackRecorder(log, "stack");
        *onStack = Ref<Recorder>(&stackRecorder);
        EXPECT_EQ(onStack->Get(), &stackRecorder);
    }
    EXPECT_TRUE(onStack->IsGone());

    Ref<Recorder> shared;
    {
        auto made = std::make_shared<Recorder>(log, "shared");
        shared = Ref<Recorder>(made.get());
        EXPECT_TRUE(shared);
    }
    EXPECT_TRUE(shared.IsGone());

    // An argument of `new` that makes an object of its own before the outer object is made.
    Ref<Recorder> inner;
    auto label = [&] {
        auto* made = new Recorder(log, "inner");
        inner = Ref<Recorder>(made);
        return std::unique_ptr<Recorder>(made);
    };
    std::unique_ptr<Recorder> innerOwner;
    auto outer = std::unique_ptr<Recorder>(new Recorder(log, [&] {
        innerOwner = label();
        return std::string("outer");
    }()));
    Ref<Recorder> outerRef(outer.get());
    EXPECT_EQ(inner.Get(), innerOwner.get());
    EXPECT_EQ(outerRef.Get(), outer.get());
    innerOwner.reset();
    EXPECT_TRUE(inner.IsGone());
    EXPECT_EQ(outerRef.Get(), outer.get());
    outer.reset();
    EXPECT_TRUE(outerRef.IsGone());

    // An over-aligned component keeps its alignment.
    GameObject& go = GameObject::Create("Wide");
    WideComponent& wide = go.AddComponent<WideComponent>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&wide) % 64, 0u);
    Ref<WideComponent> wideRef(&wide);
    eng.DestroyImmediate(&go);
    eng.Step(0.01);
    EXPECT_TRUE(wideRef.IsGone());
}

TEST_F(HandleTest, OwnedSubscriptionsEndWithTheirOwnerAndOutliveItsMemory) {
    rk::Event<int> event;
    int calls = 0;
    GameObject& go = GameObject::Create("Listener");
    engine::Subscribe(event, go, [&](int v) { calls += v; });
    event.Invoke(1);
    eng.DestroyImmediate(&go);
    eng.Step(0.01);
    event.Invoke(10);  // the owner is gone: not called, and the slot leaves the event
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
