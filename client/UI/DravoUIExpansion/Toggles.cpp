/*
 * Keeps toggles, the objects they control and their selection events in step, and turns pointer
 * events into touch pad events. In a radio group, value changes of registered toggles arrive at
 * NotifyCallback, which looks for the toggle that is on and updates the selection; Select changes
 * the state silently first and raises the toggles' events itself. The tab layout gathers its
 * toggles on creation and pairs them with bodies by index, using silent setters so that its own
 * changes do not call it back.
 */
#include "client/UI/DravoUIExpansion/Toggles.h"

#include <cmath>

#include "platform/engine/Engine.h"

// ---- ToggleExt ---------------------------------------------------------------------------------

void ToggleExt::ShowSubObjects(bool on) {
    if (engine::GameObject* g = gameObj_on.Get()) g->SetActive(on);
    if (engine::GameObject* g = gameObj_off.Get()) g->SetActive(!on);
}

void ToggleExt::SetIsOn(bool value) {
    // The objects and the copy change before the base call, so listeners it notifies find them in
    // the new state. OnUpdate later reads the toggle again, so both follow whatever value it
    // settled on.
    ShowSubObjects(value);
    _isOn = value;
    engine::Toggle::SetIsOn(value);
}

void ToggleExt::OnUpdate() {
    // Needed because the value can also change without SetIsOn, for instance when a group calls
    // SetIsOnWithoutNotify.
    ShowSubObjects(IsOn());
    _isOn = IsOn();
}

void ToggleExt::OnDisable() {
    _isOn = IsOn();
    engine::Toggle::OnDisable();
}

// ---- RadioButtonGroup --------------------------------------------------------------------------

void RadioButtonGroup::OnStart() {
    ToggleGroupExt<RadioButtonGroup>::OnStart();
    // A group that may be empty starts as switched off, so its first toggle turned on raises
    // onSwitchOn before onSelectionChanged.
    isSwitchOff = allowSwitchOff;
}

void RadioButtonGroup::RegisterToggle(engine::Toggle& toggle) {
    // Registering again starts with a removal; the base version then turns the toggle off, lists
    // it if it is not listed yet, and renews its listener.
    if (IsRegistered(toggle)) UnregisterToggle(toggle);
    toggle.SetGroup(this);
    ToggleGroupExt<RadioButtonGroup>::RegisterToggle(toggle);
}

void RadioButtonGroup::UnregisterToggle(engine::Toggle& toggle) {
    // Detached first, so a value change caused by leaving the group does not reach NotifyCallback.
    Detach(toggle);
    const bool wasSelected = selected_.Get() == &toggle;
    toggle.SetGroup(nullptr);
    ToggleGroupExt<RadioButtonGroup>::UnregisterToggle(toggle);
    // Losing the selected toggle moves the selection to the first one left, or to null if none is;
    // no event is raised for it here.
    if (wasSelected) {
        const auto list = Toggles();
        selected_ = list.empty() ? nullptr : list.front();
    }
}

// Runs for toggles going off as well as on. In a change from A to B, the call with false for A
// alters nothing as long as the scan finds B on.
void RadioButtonGroup::NotifyCallback(bool isOn) {
    engine::Toggle* on = nullptr;
    for (engine::Toggle* t : Toggles())
        if (t->IsOn()) {
            on = t;
            break;
        }
    if (!allowSwitchOff) {
        if (isOn) {
            selected_ = on;
            onSelectionChanged.Invoke(on);
        }
        return;
    }
    // The flag means that nothing is selected. It is cleared before the events, so their listeners
    // see the group as switched on.
    if (isSwitchOff) {
        if (isOn) {
            selected_ = on;
            isSwitchOff = false;
            onSwitchOn.Invoke(*this);
            onSelectionChanged.Invoke(on);
        }
        return;
    }
    // The last toggle went off: this raises onSwitchOff but not onSelectionChanged.
    if (on == nullptr) {
        selected_ = nullptr;
        isSwitchOff = true;
        onSwitchOff.Invoke(*this);
    } else if (isOn) {
        selected_ = on;
        onSelectionChanged.Invoke(on);
    }
}

engine::Toggle* RadioButtonGroup::At(int index) const {
    const auto list = Toggles();
    // Null here makes the index overloads of Select and SelectWithoutNotify do nothing.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

engine::Toggle* RadioButtonGroup::Matching(const std::function<bool(engine::Toggle&)>& predicate) const {
    for (engine::Toggle* t : Toggles())
        if (predicate && predicate(*t)) return t;
    return nullptr;
}

void RadioButtonGroup::Select(engine::Toggle* toggle) {
    if (toggle == nullptr || !IsRegistered(*toggle)) return;
    // Stored before the events, since the loop below compares with it to tell each toggle its
    // value. The chosen toggle's true brings onSelectionChanged through the group's callback.
    // Selecting the current toggle again repeats the events, unlike SelectWithoutNotify.
    selected_ = toggle;
    toggle->SetIsOnWithoutNotify(true);
    // Every listener, this group's own callback among them, sees the new state.
    for (engine::Toggle* t : Toggles()) t->onValueChanged.Invoke(t == selected_.Get());
}
void RadioButtonGroup::Select(int index) { Select(At(index)); }
void RadioButtonGroup::Select(const std::function<bool(engine::Toggle&)>& predicate) { Select(Matching(predicate)); }

void RadioButtonGroup::SelectWithoutNotify(engine::Toggle* toggle) {
    if (toggle == nullptr || !IsRegistered(*toggle) || selected_.Get() == toggle) return;
    selected_ = toggle;
    toggle->SetIsOnWithoutNotify(true);
}
void RadioButtonGroup::SelectWithoutNotify(int index) { SelectWithoutNotify(At(index)); }
void RadioButtonGroup::SelectWithoutNotify(const std::function<bool(engine::Toggle&)>& predicate) {
    SelectWithoutNotify(Matching(predicate));
}

void RadioButtonGroup::Off() {
    if (!allowSwitchOff) return;
    // SetIsOn notifies, and NotifyCallback then clears the selection and raises onSwitchOff.
    if (engine::Toggle* t = selected_.Get()) t->SetIsOn(false);
}

// ---- TabLayout ---------------------------------------------------------------------------------

void TabLayout::OnCreate() {
    toggles_.clear();
    if (engine::ToggleGroup* group = toggleGroup.Get()) {
        // Searched with inactive objects included: while this hook runs, the children may not be
        // active in the hierarchy yet; active means active itself up to the group's object.
        const engine::GameObject& top = group->GetGameObject();
        for (engine::Toggle* t : top.GetComponentsInChildren<engine::Toggle>(true)) {
            bool active = t->Enabled();
            for (const engine::GameObject* g = &t->GetGameObject(); active && g && g != &top; g = g->Parent())
                active = g->ActiveSelf();
            // A skipped toggle takes no index: with A, an inactive B and C, body 1 belongs to C.
            if (!active) continue;
            if (t->Group() != group) t->SetGroup(group);
            toggles_.emplace_back(t);
        }
    }
    AttachOnValueChanged();
    SetSelected(0);
}

void TabLayout::AttachOnValueChanged() {
    tokens_.clear();
    const engine::Ref<engine::Object> self(this);
    for (auto& r : toggles_) {
        engine::Toggle* t = r.Get();
        if (!t) {
            // A placeholder keeps the tokens at the same indexes as the toggles, which
            // DetachOnValueChanged relies on.
            tokens_.push_back(0);
            continue;
        }
        // Prevents double listeners when attached again, but also drops everyone else's, so other
        // code must subscribe afterwards.
        t->onValueChanged.Clear();
        tokens_.push_back(t->onValueChanged.Subscribe([this](bool on) { OnToggleValueChanged(on); },
                                                      [self] { return !self.IsGone(); }));
    }
}

void TabLayout::DetachOnValueChanged() {
    for (std::size_t i = 0; i < toggles_.size() && i < tokens_.size(); ++i)
        if (engine::Toggle* t = toggles_[i].Get()) t->onValueChanged.Unsubscribe(tokens_[i]);
    tokens_.clear();
}

int TabLayout::FindToggledOn() const {
    for (std::size_t i = 0; i < toggles_.size(); ++i)
        if (engine::Toggle* t = toggles_[i].Get(); t && t->IsOn()) return static_cast<int>(i);
    return -1;
}

void TabLayout::SetSelected(int value) {
    // An index needs both a toggle and a body: with three toggles and two bodies, 2 changes
    // nothing. The -1 from FindToggledOn is turned away here too.
    if (value < 0 || value >= static_cast<int>(bodyObjects.size()) || value >= static_cast<int>(toggles_.size())) return;
    const int previous = selected_;
    selected_ = value;
    // Over the toggle count; a layout with fewer bodies than toggles (a scene-data fault) hides
    // the bodies it has instead of reading past them.
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        if (engine::Toggle* t = toggles_[i].Get()) t->SetIsOnWithoutNotify(false);
        if (i < bodyObjects.size())
            if (engine::GameObject* b = bodyObjects[i].Get()) b->SetActive(false);
    }
    const auto at = static_cast<std::size_t>(value);
    if (engine::Toggle* t = toggles_[at].Get()) t->SetIsOnWithoutNotify(true);
    engine::GameObject* body = bodyObjects[at].Get();
    if (body) body->SetActive(true);
    if (OnTabChanged) OnTabChanged(previous, value, body);
}

void TabLayout::OnToggleValueChanged(bool isOn) {
    // Changing tabs also reports the toggle that went off; the one that went on is enough.
    if (!isOn) return;
    const int on = FindToggledOn();
    if (on != selected_) SetSelected(on);
}

// ---- TouchPad ----------------------------------------------------------------------------------

void TouchPad::OnPointerDown(engine::PointerEventData& e) {
    travelDistance = 0;
    elipsedTime = 0;
    // All three start equal, so both deltas are zero until the first movement.
    touchOrigin = currentPos = previousPos = e.position;
}

void TouchPad::OnDrag(engine::PointerEventData& e) {
    const engine::Vector2 p = e.position;
    const engine::Vector2 d = p - currentPos;
    // Compares squared lengths: a move shorter than 0.00001 changes neither the positions nor the
    // travelled distance.
    if (d.x * d.x + d.y * d.y >= 1e-10f) {
        previousPos = currentPos;
        currentPos = p;
        // Listeners already see the new positions, while travelDistance does not yet include this
        // step.
        onTouchMove.Invoke(*this);
        travelDistance += (currentPos - previousPos).Magnitude();
    }
    // Time grows per drag event by one frame's unscaled delta, so the time scale has no effect on
    // it.
    elipsedTime += static_cast<float>(GetEngine().GetClock().unscaledDeltaTime);
    onTouchHolding.Invoke(*this);
}

void TouchPad::OnPointerUp(engine::PointerEventData&) {
    // Any recorded movement, however small, cancels the click.
    if (travelDistance == 0) onClick.Invoke();
}
