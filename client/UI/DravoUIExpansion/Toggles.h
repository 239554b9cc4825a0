#pragma once
// Selection widgets on the engine's toggles: a toggle that shows one object while on and another
// while off, groups that keep a registered list of toggles and report selection changes, a tab
// layout that pairs toggles with bodies, and a touch pad that turns drags into move, hold and
// click events.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"

class ToggleExt : public engine::Toggle {
public:
    engine::Ref<engine::GameObject> gameObj_on;
    engine::Ref<engine::GameObject> gameObj_off;

    bool isOn() const { return IsOn(); }
    // Shows the matching object, keeps the copy, then sets the toggle (notifying as it does).
    void SetIsOn(bool value);
    engine::GameObject* ActiveSubObject() const { return _isOn ? gameObj_on.Get() : gameObj_off.Get(); }
    bool CopiedState() const { return _isOn; }

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    void ShowSubObjects(bool on);
    bool _isOn = false;
};

// A toggle group with a registered list (the engine group's) whose value changes reach one
// callback. T is the concrete group type its events carry.
template <typename T>
class ToggleGroupExt : public engine::ToggleGroup {
public:
    bool autoRegisterChildTogglesAtStart = true;
    bool isSwitchOff = true;
    rk::Event<T&> onSwitchOn;
    rk::Event<T&> onSwitchOff;

    virtual void RegisterTogglesInChildren() {
        for (engine::GameObject* child : GetGameObject().Children())
            if (auto* t = child->GetComponent<engine::Toggle>()) RegisterToggle(*t);
    }
    virtual void RegisterToggle(engine::Toggle& toggle) {
        toggle.SetIsOnWithoutNotify(false);
        if (!IsRegistered(toggle)) engine::ToggleGroup::RegisterToggle(toggle);
        Detach(toggle);
        Attach(toggle);
    }
    virtual void NotifyCallback(bool isOn) = 0;
    virtual void UnregisterToggle(engine::Toggle& toggle) {
        engine::ToggleGroup::UnregisterToggle(toggle);
        Detach(toggle);
    }
    void UnregisterAll() {
        auto list = Toggles();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            engine::Toggle* t = *it;
            t->SetGroup(nullptr);
            Detach(*t);
            UnregisterToggle(*t);
        }
    }
    int ItemCount() const { return static_cast<int>(Toggles().size()); }
    int CountRegisteredToggles() const { return ItemCount(); }
    bool IsRegistered(const engine::Toggle& toggle) const {
        const auto list = Toggles();
        return std::find(list.begin(), list.end(), &toggle) != list.end();
    }

protected:
    void OnStart() override {
        if (autoRegisterChildTogglesAtStart) RegisterTogglesInChildren();
        EnsureValidState();
    }
    void Detach(engine::Toggle& toggle) {
        for (auto it = links_.begin(); it != links_.end();) {
            if (it->first.Get() == &toggle || it->first.IsGone()) {
                if (engine::Toggle* t = it->first.Get()) t->onValueChanged.Unsubscribe(it->second);
                it = links_.erase(it);
            } else {
                ++it;
            }
        }
    }
    void Attach(engine::Toggle& toggle) {
        const engine::Ref<engine::Object> self(this);
        const rk::EventToken token = toggle.onValueChanged.Subscribe(
            [this](bool on) { NotifyCallback(on); }, [self] { return !self.IsGone(); });
        links_.emplace_back(engine::Ref<engine::Toggle>(&toggle), token);
    }

private:
    std::vector<std::pair<engine::Ref<engine::Toggle>, rk::EventToken>> links_;
};

class RadioButtonGroup : public ToggleGroupExt<RadioButtonGroup> {
public:
    rk::Event<engine::Toggle*> onSelectionChanged;
    engine::Toggle* SelectedToggle() const { return selected_.Get(); }

    void RegisterToggle(engine::Toggle& toggle) override;
    void UnregisterToggle(engine::Toggle& toggle) override;
    void NotifyCallback(bool isOn) override;

    void Select(engine::Toggle* toggle);
    void Select(int index);
    void Select(const std::function<bool(engine::Toggle&)>& predicate);
    void SelectWithoutNotify(engine::Toggle* toggle);
    void SelectWithoutNotify(int index);
    void SelectWithoutNotify(const std::function<bool(engine::Toggle&)>& predicate);
    void Off();

protected:
    void OnStart() override;

private:
    engine::Toggle* At(int index) const;
    engine::Toggle* Matching(const std::function<bool(engine::Toggle&)>& predicate) const;
    engine::Ref<engine::Toggle> selected_;
};

// Pairs each toggle of a group with a body object and shows the chosen tab's body. Set
// toggleGroup and bodyObjects before the object is first active.
class TabLayout : public engine::Component {
public:
    engine::Ref<engine::ToggleGroup> toggleGroup;
    std::vector<engine::Ref<engine::GameObject>> bodyObjects;
    std::function<void(int previous, int current, engine::GameObject* body)> OnTabChanged;

    int Selected() const { return selected_; }
    void SetSelected(int value);
    void AttachOnValueChanged();
    void DetachOnValueChanged();
    int FindToggledOn() const;
    const std::vector<engine::Ref<engine::Toggle>>& Toggles() const { return toggles_; }

protected:
    void OnCreate() override;
    // A copy (a page made from its prefab) pairs its own group's toggles with its own bodies.
    void OnCloned(const engine::CloneMap& map) override {
        toggleGroup = map.Remap(toggleGroup);
        for (auto& body : bodyObjects) body = map.Remap(body);
    }

private:
    void OnToggleValueChanged(bool isOn);
    std::vector<engine::Ref<engine::Toggle>> toggles_;
    std::vector<rk::EventToken> tokens_;
    int selected_ = -1;
};

// Drags on an area as move, hold and click events.
class TouchPad : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    rk::Event<TouchPad&> onTouchMove;
    rk::Event<TouchPad&> onTouchHolding;
    rk::Event<> onClick;

    float travelDistance = 0;
    float elipsedTime = 0;
    engine::Vector2 touchOrigin, currentPos, previousPos;

    engine::Vector2 DeltaPos() const { return currentPos - previousPos; }
    engine::Vector2 DeltaFromOrigin() const { return currentPos - touchOrigin; }
    float DistanceFromOrigin() const { return DeltaFromOrigin().Magnitude(); }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
};
