#include <gtest/gtest.h>

#include <vector>

#include "client/RakmoorsCore/ObjectPool/ComponentObjectPool.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

class ComponentObjectPoolTest : public clienttest::CoreFixture {
protected:
    ComponentObjectPoolTest() {
        list = &engine::GameObject::Create("List");
        header = &list->CreateChild("Header");
        source = &list->CreateChild("Row");
        footer = &list->CreateChild("Footer");
    }
    // Names of the active children of the list, in sibling order.
    std::vector<engine::GameObject*> ActiveChildren() const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* c : list->Children())
            if (c->ActiveSelf()) out.push_back(c);
        return out;
    }
    engine::GameObject* list = nullptr;
    engine::GameObject* header = nullptr;
    engine::GameObject* source = nullptr;
    engine::GameObject* footer = nullptr;
};

TEST_F(ComponentObjectPoolTest, CreationPlacesThePoolBesideTheTemplateAndHidesIt) {
    EXPECT_EQ(ComponentObjectPool::CreateFromSource(nullptr, true, true), nullptr);
    ComponentObjectPool* pool = ComponentObjectPool::CreateFromSource(source, true, false);
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->IsReady());
    EXPECT_EQ(pool->GetGameObject().Parent(), list);
    EXPECT_FALSE(source->ActiveSelf());
    EXPECT_EQ(pool->Source(), source);
    EXPECT_TRUE(pool->KeepSiblingIndex());
    EXPECT_FALSE(pool->KeepOriginalSource());
}

TEST_F(ComponentObjectPoolTest, WithoutKeepingTheOriginalTheTemplateIsTheFirstItem) {
    ComponentObjectPool* pool = ComponentObjectPool::CreateFromSource(source, false, false);
    engine::GameObject* first = pool->Get();
    EXPECT_EQ(first, source);
    EXPECT_TRUE(source->ActiveSelf());
    EXPECT_EQ(source->GetSiblingIndex(), 1);  // where it was placed
    engine::GameObject* second = pool->Get();
    EXPECT_NE(second, source);
    EXPECT_EQ(second->Parent(), list);
    ASSERT_EQ(pool->Instances().size(), 2u);

    pool->Release(first);  // the template stays in place, inactive
    EXPECT_FALSE(source->ActiveSelf());
    EXPECT_EQ(source->Parent(), list);
    EXPECT_EQ(source->GetSiblingIndex(), 1);
    pool->Release(second);  // a copy waits under the pool's object
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(second->Parent(), &pool->GetGameObject());
    EXPECT_TRUE(pool->Instances().empty());
    EXPECT_EQ(pool->Get(), second);  // most recently returned first

    pool->Release(second);
    pool->Release(second);  // a second return is ignored
    pool->Release(footer);  // so is an object the pool did not hand out
    EXPECT_EQ(pool->CountInactive(), 2u);
    EXPECT_TRUE(footer->ActiveSelf());

    engine::Ref<engine::GameObject> copy(second);
    pool->Clear();  // never destroys the template
    Frames(1);
    EXPECT_TRUE(source->IsAlive());
    EXPECT_FALSE(source->ActiveSelf());
    EXPECT_TRUE(copy.IsGone());
    EXPECT_EQ(pool->CountInactive(), 0u);
}

TEST_F(ComponentObjectPoolTest, KeepingTheOriginalMakesEveryItemACopy) {
    ComponentObjectPool* pool = ComponentObjectPool::CreateFromSource(source, false, true);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* item = pool->Get();
        EXPECT_NE(item, source);
        EXPECT_TRUE(item->ActiveSelf());
    }
    EXPECT_FALSE(source->ActiveSelf());
}

TEST_F(ComponentObjectPoolTest, SiblingOrderFollowsHandOutOrder) {
    ComponentObjectPool* pool = ComponentObjectPool::CreateFromSource(source, true, true);
    engine::GameObject* a = pool->Get();
    engine::GameObject* b = pool->Get();
    engine::GameObject* c = pool->Get();
    // Header, Row (hidden), a, b, c, Footer, pool object.
    EXPECT_EQ(ActiveChildren(), (std::vector<engine::GameObject*>{header, a, b, c, footer, &pool->GetGameObject()}));
    EXPECT_EQ(a->GetSiblingIndex(), source->GetSiblingIndex() + 1);
    pool->Release(b);
    engine::GameObject* again = pool->Get();
    EXPECT_EQ(again, b);
    EXPECT_EQ(ActiveChildren(), (std::vector<engine::GameObject*>{header, a, c, b, footer, &pool->GetGameObject()}));
    ASSERT_EQ(pool->Instances().size(), 3u);
    EXPECT_EQ(pool->Instances()[2].Get(), b);
}

TEST_F(ComponentObjectPoolTest, ADestroyedPoolHandsOutNothingAndLeavesLiveItems) {
    ComponentObjectPool* pool = ComponentObjectPool::CreateFromSource(source, false, true);
    engine::GameObject* live = pool->Get();
    engine::GameObject* idle = pool->Get();
    pool->Release(idle);
    engine::Ref<ComponentObjectPool> handle(pool);
    engine::Ref<engine::GameObject> idleRef(idle);
    engine::Destroy(&pool->GetGameObject());
    Frames(1);
    EXPECT_TRUE(idleRef.IsGone());
    EXPECT_TRUE(live->IsAlive());
    EXPECT_TRUE(source->IsAlive());
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(ComponentObjectPoolTest, IdleItemsDestroyedElsewhereAreSkipped) {
    ComponentObjectPool* pool = ComponentObjectPool::CreateFromSource(source, false, true);
    engine::GameObject* item = pool->Get();
    pool->Release(item);
    eng.DestroyImmediate(item);
    engine::GameObject* fresh = pool->Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_EQ(pool->Instances().size(), 1u);
}

}  // namespace

namespace {

TEST_F(ComponentObjectPoolTest, ACopiedPanelHasItsOwnEmptyPool) {
    ComponentObjectPool* pool = ComponentObjectPool::CreateFromSource(source, false, true);
    engine::GameObject* item = pool->Get();
    pool->Release(pool->Get());
    engine::GameObject& panel = engine::Instantiate(*list);
    ComponentObjectPool* copied = panel.GetComponentInChildren<ComponentObjectPool>(true);
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, pool);
    EXPECT_TRUE(copied->Instances().empty());
    EXPECT_EQ(copied->CountInactive(), 0u);
    ASSERT_NE(copied->Source(), nullptr);
    EXPECT_EQ(copied->Source()->Parent(), &panel);
    engine::GameObject* fresh = copied->Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, item);
    EXPECT_EQ(fresh->Parent(), &panel);
}

}  // namespace
