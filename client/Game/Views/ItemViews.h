#pragma once
// The views of items and crates.
//
// Item: the item's model by type and grade from the in-match pool; full size and colour while
// picking it up would help the followed player, half size and half alpha while it would not
// (re-evaluated on item-state, damage and passive events, on a change of the followed entity
// and after a pick-up); the pick-up sound from every view of the picked type when the followed
// player picked; a shrink to nothing (0.5 s, in-back) at the danger zone's last phase. Its
// template reuses view objects (EntityView::ReuseObject): every state of an item is taken when
// the item's view is bound and let go when the item leaves, and a waiting view hears nothing.
// The events every item view hears are subscribed once for all of them (ItemViews.cpp).
//
// ItemCrate: the model of a field crate by object type (beside the Character view); the
// "Destroy" animation, explosion and sound once per opening, "Restore" once per closing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/lockstepview/EntityView.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/model/Events.h"

class Character;

class Item : public engine::Component {
public:
    static constexpr float kShrinkSeconds = 0.5f;

    std::shared_ptr<engine::AudioClip> PickAudioClip;

    Item() = default;
    Item(const Item& other) : engine::Component(other), PickAudioClip(other.PickAudioClip) {}

    // The model path of an item type and grade; "" for a type without a model.
    static std::string GetPrefabPath(Sim::ItemType type, std::int32_t grade);

    bool IsPickable() const { return isPickable_; }
    engine::GameObject* Model() const { return model_.Get(); }
    Sim::ItemType ItemType() const { return itemType_; }

    void ReEvaluate();
    void ApplyPickable(bool pickable);
    void OnItemGain(lockstep::EntityRef entity, Sim::ItemType type, std::int32_t level);
    void OnDangerZoneChangedPhase(const Sim::EventDangerZoneChangedPhase& e);

protected:
    void OnCreate() override;
    void OnDisable() override { ApplyPickable(true); }
    void OnDestroy() override;

private:
    class Listeners;
    void OnEntityInstantiated(lockstepview::EntityView& view);
    void OnEntityDestroyed();
    const Sim::Frame* ViewFrame() const;
    void ReleaseModel();
    // GetPrefabPath in a buffer kept between calls (one for every item view).
    static const std::string& KeptPrefabPath(Sim::ItemType type, std::int32_t grade);

    engine::Ref<lockstepview::EntityView> entityView_;
    engine::Ref<engine::GameObject> model_;
    std::vector<std::shared_ptr<engine::Material>> materials_;
    std::vector<engine::Ref<engine::ParticleSystem>> particles_;
    bool isPickable_ = true;
    Sim::ItemType itemType_ = Sim::ItemType::None;
    std::int32_t itemLevel_ = 0;
    rk::EventToken instantiated_ = 0, destroyed_ = 0;
};

class ItemCrate : public engine::Component {
public:
    ItemCrate() = default;
    ItemCrate(const ItemCrate& other) : engine::Component(other) {}

    // "Prefabs/Item/" + the Model of the first ItemCrate row of that object type + ".prefab"; ""
    // without such a row.
    static std::string GetPrefabPath(std::int32_t objectType);

    void SetAppearance(Sim::ItemCrateType type, std::int32_t objectType);
    void OnItemCrateDestroyed(const Sim::EventOnItemCrateDestroyed& e);
    void OnItemCrateRestored(const Sim::EventOnItemCrateRestored& e);

    bool IsOpened() const { return isOpened_; }
    engine::GameObject* Model() const { return prefabGameObj_.Get(); }
    engine::Animator* GetAnimator() const { return animator_.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Release();

    engine::Ref<lockstepview::EntityView> entityView_;
    engine::Ref<Character> character_;
    engine::Ref<engine::GameObject> prefabGameObj_;
    engine::Ref<engine::Animator> animator_;
    std::vector<engine::Ref<engine::ParticleSystem>> fxs_;
    bool isOpened_ = false;
    rk::EventToken instantiated_ = 0, destroyed_ = 0;
    std::vector<lockstepview::Subscription> subscriptions_;
};
