/*
 * Recycles copies of one template by moving them between a list of live items and a stack of idle
 * ones. Get takes from the stack or makes an item, then activates and records it; Release reverses
 * this and accepts only recorded items. The template may itself be handed out, but it is never
 * reparented or destroyed here. Both lists hold handles, so an item destroyed elsewhere reads as
 * null and is skipped.
 */
#include "client/RakmoorsCore/ObjectPool/ComponentObjectPool.h"

#include <algorithm>

#include "platform/engine/Engine.h"

ComponentObjectPool* ComponentObjectPool::CreateFromSource(engine::GameObject* source, bool keepSiblingIndex,
                                                           bool keepOriginalSource) {
    if (source == nullptr || !source->IsAlive()) return nullptr;
    engine::GameObject& object = engine::GameObject::Create();
    object.SetActive(false);
    ComponentObjectPool& pool = object.AddComponent<ComponentObjectPool>();
    object.SetParent(source->Parent(), false);
    pool.source_ = source;
    pool.keepSiblingIndex_ = keepSiblingIndex;
    pool.keepOriginalSource_ = keepOriginalSource;
    source->SetActive(false);
    // Activation comes last because OnCreate reads source_ to find the parent for the copies.
    object.SetActive(true);
    return &pool;
}

// The parent is taken once here; a later SetSource does not change where items are placed.
void ComponentObjectPool::OnCreate() {
    engine::GameObject* source = source_.Get();
    rootTransform_ = source != nullptr ? source->Parent() : nullptr;
    idle_.clear();
    idle_.reserve(DefaultCapacity);
    ready_ = true;
}

// Only idle items are cleared; live ones stay with their users, and releasing them afterwards does
// nothing.
void ComponentObjectPool::OnDestroy() {
    Clear();
    ready_ = false;
}

// The copied lists would refer to the original pool's items, so they are emptied, and the copied
// template may be handed out first again.
void ComponentObjectPool::OnCloned(const engine::CloneMap& map) {
    source_ = map.Remap(source_);
    rootTransform_ = map.Remap(rootTransform_);
    idle_.clear();
    instances_.clear();
    createdAny_ = false;
}

engine::GameObject* ComponentObjectPool::Get() {
    if (!ready_) return nullptr;
    engine::GameObject* item = nullptr;
    while (item == nullptr && !idle_.empty()) {  // an idle item destroyed elsewhere is skipped
        item = idle_.back().Get();
        idle_.pop_back();
    }
    if (item == nullptr) item = CreateItem();
    if (item == nullptr) return nullptr;
    OnGetItem(*item);
    return item;
}

void ComponentObjectPool::Release(engine::GameObject* item) {
    if (!ready_ || item == nullptr || !item->IsAlive()) return;
    const auto live = std::find_if(instances_.begin(), instances_.end(),
                                   [item](const engine::Ref<engine::GameObject>& r) { return r.Get() == item; });
    if (live == instances_.end()) return;
    // This takes the item off the live list, so a second Release of it stops at the search above.
    OnReleaseItem(*item);
    if (idle_.size() < MaxSize)
        idle_.emplace_back(item);
    else
        DestroyItem(*item);
}

void ComponentObjectPool::Clear() {
    std::vector<engine::Ref<engine::GameObject>> idle;
    // Swapped out first, so idle_ is already empty while items are being destroyed.
    idle.swap(idle_);
    for (const engine::Ref<engine::GameObject>& r : idle)
        if (engine::GameObject* item = r.Get()) DestroyItem(*item);
}

engine::GameObject* ComponentObjectPool::CreateItem() {
    engine::GameObject* source = source_.Get();
    if (source == nullptr) return nullptr;
    if (!keepOriginalSource_ && !createdAny_) {
        createdAny_ = true;
        return source;
    }
    // Set for copies too, so turning keepOriginalSource_ off later does not hand out the template
    // after copies exist.
    createdAny_ = true;
    return &engine::Instantiate(*source, rootTransform_.Get(), false);
}

void ComponentObjectPool::OnGetItem(engine::GameObject& item) {
    if (!IsTemplate(&item)) {
        item.SetParent(rootTransform_.Get(), false);
        // The index is worked out before the item joins instances_: with the template at 2 and
        // live copies at 3 and 4, it becomes 5.
        if (keepSiblingIndex_) item.SetSiblingIndex(GetNextSiblingIndex());
    }
    item.SetActive(true);
    instances_.emplace_back(&item);
}

void ComponentObjectPool::OnReleaseItem(engine::GameObject& item) {
    Forget(item);
    item.SetActive(false);
    if (!IsTemplate(&item)) item.SetParent(&GetGameObject(), false);
}

void ComponentObjectPool::DestroyItem(engine::GameObject& item) {
    Forget(item);
    if (IsTemplate(&item))
        item.SetActive(false);
    else
        engine::Destroy(&item);
}

void ComponentObjectPool::Forget(const engine::GameObject& item) {
    std::erase_if(instances_, [&item](const engine::Ref<engine::GameObject>& r) { return r.Get() == &item; });
}

int ComponentObjectPool::GetNextSiblingIndex() const {
    // Starting from -1 gives index 0 when there is neither a template nor a live item.
    int largest = -1;
    if (const engine::GameObject* source = source_.Get()) largest = source->GetSiblingIndex();
    for (const engine::Ref<engine::GameObject>& r : instances_)
        if (const engine::GameObject* item = r.Get()) largest = std::max(largest, item->GetSiblingIndex());
    return largest + 1;
}
