#pragma once
// Recycled copies of one template object that sits in a screen or panel (a list row, a marker, a
// floating number): every copy lives under the template's parent, next to it, optionally kept in
// hand-out order among its siblings. The pool is a component on its own object beside the
// template; idle copies wait under that object, inactive.
//
//   ComponentObjectPool* rows = ComponentObjectPool::CreateFromSource(rowTemplate, true, false);
//   engine::GameObject* row = rows->Get();   // the template itself first, then copies
//   rows->Release(row);
#include <cstddef>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class ComponentObjectPool : public engine::Component {
public:
    static constexpr std::size_t DefaultCapacity = 10;
    static constexpr std::size_t MaxSize = 10000;

    // A new pool for the template beside it (under the template's parent), or null without one.
    // The template is deactivated.
    static ComponentObjectPool* CreateFromSource(engine::GameObject* source, bool keepSiblingIndex,
                                                 bool keepOriginalSource);

    // Hands out an idle item (the most recently returned first) or a new one, active, under the
    // template's parent; null once the pool is gone (its object destroyed) or without a template.
    engine::GameObject* Get();
    // Returns a live item: inactive, and (unless it is the template) under the pool's object. An
    // item this pool did not hand out, or one already returned, is ignored; so is every call once
    // the pool is gone. Past MaxSize idle items a returned copy is destroyed.
    void Release(engine::GameObject* item);
    // Destroys every idle item (the template is only deactivated); live items stay live.
    void Clear();
    // The live items in hand-out order (items destroyed elsewhere read null).
    std::span<const engine::Ref<engine::GameObject>> Instances() const { return instances_; }
    std::size_t CountInactive() const { return idle_.size(); }

    engine::GameObject* Source() const { return source_.Get(); }
    void SetSource(engine::GameObject* source) { source_ = source; }
    bool KeepSiblingIndex() const { return keepSiblingIndex_; }
    void SetKeepSiblingIndex(bool keep) { keepSiblingIndex_ = keep; }
    bool KeepOriginalSource() const { return keepOriginalSource_; }
    void SetKeepOriginalSource(bool keep) { keepOriginalSource_ = keep; }
    // Whether the pool still works (made, and its object not destroyed).
    bool IsReady() const { return ready_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    // A copied pool (inside a copied panel) starts empty on the copied template.
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool IsTemplate(const engine::GameObject* item) const { return item != nullptr && item == source_.Get(); }
    engine::GameObject* CreateItem();
    void OnGetItem(engine::GameObject& item);
    void OnReleaseItem(engine::GameObject& item);
    void DestroyItem(engine::GameObject& item);
    void Forget(const engine::GameObject& item);
    int GetNextSiblingIndex() const;

    engine::Ref<engine::GameObject> source_;
    bool keepSiblingIndex_ = false;
    bool keepOriginalSource_ = false;
    engine::Ref<engine::GameObject> rootTransform_;
    std::vector<engine::Ref<engine::GameObject>> idle_;  // most recently returned last
    std::vector<engine::Ref<engine::GameObject>> instances_;
    bool createdAny_ = false;
    bool ready_ = false;
};
