/*
 * Implements the behaviour of buttons, toggles, sliders and input fields on top of Selectable,
 * whose IsInteractable gates what the user does by pointer. Toggles, sliders and input fields
 * funnel changes through one private step (Set or Apply) that returns early when nothing changes,
 * then stores the value and finally notifies. Toggles also consult their group, which holds weak
 * references and calls back into them to keep the others off. An input field adds a focus state:
 * text and keys count only while it is focused, and losing focus ends the edit.
 */
#include "platform/engine/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Text.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(GetGameObject());
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

// ---- toggles ------------------------------------------------------------------------------------

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group before group_ is overwritten, since afterwards nothing here would lead
    // back to it.
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
    group_ = Ref<ToggleGroup>(group);
    if (group && IsActiveAndEnabled()) group->RegisterToggle(*this);
    // Joining a group while on switches the group's other toggles off.
    if (group && isOn_ && IsActiveAndEnabled()) group->NotifyToggleOn(*this, true);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.Get()) g->RegisterToggle(*this);
    UpdateGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    graphic = map.Remap(graphic);
    // Only the reference is carried over; the copy enters the group's list when its OnEnable runs.
    group_ = map.Remap(group_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

// A toggle may not switch itself off when it is the last one on and the group forbids that. With A
// alone on, Set(false) clears isOn_, finds no toggle on and puts isOn_ back to true; with notify
// set, listeners then receive true. The group is consulted only while both it and the toggle are
// active.
void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // Stored before the group is asked: AnyTogglesOn reads this flag, and the toggles being
    // switched off must find this one already on, or the last-one-on rule would turn them back on.
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    // Hides the mark through its alpha, leaving its object active.
    if (Graphic* g = graphic.Get()) g->SetAlpha(isOn_ ? 1.0f : 0.0f);
}

void ToggleGroup::RegisterToggle(Toggle& t) {
    // Registering twice is harmless: SetGroup and OnEnable may both get here for the same toggle.
    for (auto& r : toggles_)
        if (r.Get() == &t) return;
    toggles_.emplace_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    // Also drops references whose toggle no longer exists, so the list is tidied on each removal.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; }),
                   toggles_.end());
}

// Returns a separate list, so a listener that registers or unregisters toggles does not disturb a
// caller's loop over it.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->IsOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->IsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    for (Toggle* t : Toggles()) {
        if (t == &on || !t->IsOn()) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool old = allowSwitchOff;
    // Lifted for the loop, as otherwise the last lit toggle would switch itself back on in Set.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) {
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    auto toggles = Toggles();
    // Switches on the toggle that registered first. ActiveToggles is read after this, so it
    // includes that one.
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles.empty()) toggles.front()->SetIsOn(true);
    // More than one on: keep the first.
    auto on = ActiveToggles();
    for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

// ---- slider -------------------------------------------------------------------------------------

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    // Passes the current value through Set again, which pulls it into the new range and notifies
    // only if it moved.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool w) {
    whole_ = w;
    Set(value_, true);
}

// An empty range gives 0 instead of dividing by zero. A reversed range works too: min 10, max 0
// and value 7.5 give -2.5 / -10 = 0.25.
float Slider::NormalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }
void Slider::SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
    // std::clamp needs its bounds in order, and the range may be reversed.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::nearbyint(v);  // halves to even, as the platform rounds
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::FromPointer(const PointerEventData& e) {
    if (!IsInteractable()) return;
    const RectTransform* rt = GetGameObject().GetRectTransform();
    if (!rt) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, e.position, RectTransformUtility::EventCamera(*rt), local))
        return;
    // The rectangle is in the same local space as the point, so r.x is its left edge. With r.x =
    // -100, width 200 and local.x = 50, n is 0.75, or 0.25 from right to left. A drag past either
    // end is clamped in SetNormalizedValue.
    const Rect r = rt->GetRect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const float length = vertical ? r.height : r.width;
    if (length <= 0) return;
    float n = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) { FromPointer(e); }
void Slider::OnDrag(PointerEventData& e) { FromPointer(e); }

// ---- input field --------------------------------------------------------------------------------

void InputField::SetCharacterLimit(int limit) {
    // Zero means no limit, and negative limits become zero. Lengths are counted in UTF-16 units,
    // so a character outside the basic plane counts as two.
    limit_ = std::max(0, limit);
    if (limit_ > 0 && rk::text::Utf16Length(text_) > static_cast<std::size_t>(limit_))
        Apply(rk::text::Utf16Substring(text_, 0, static_cast<std::size_t>(limit_)), true);
}

void InputField::SetText(std::string t) { Apply(std::move(t), true); }
void InputField::SetTextWithoutNotify(std::string t) { Apply(std::move(t), false); }

void InputField::Apply(std::string t, bool notify) {
    if (limit_ > 0 && rk::text::Utf16Length(t) > static_cast<std::size_t>(limit_))
        t = rk::text::Utf16Substring(t, 0, static_cast<std::size_t>(limit_));
    // Setting the same text neither restarts the caret nor notifies.
    if (t == text_) return;
    text_ = std::move(t);
    Refresh();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* tc = textComponent.Get()) tc->SetText(text_);
    if (Graphic* ph = placeholder.Get()) ph->GetGameObject().SetActive(text_.empty());
    RestartCaret();
}

void InputField::RestartCaret() { caretSince_ = GetEngine().GetClock().unscaledTime; }

bool InputField::CaretVisible() const {
    if (!focused_ || readOnly || !IsActiveAndEnabled()) return false;
    if (caretBlinkRate <= 0) return true;
    // The caret shows for the first half of each cycle. At a rate of 2, 0.6 s after a restart is
    // 1.2 cycles, so it is visible; 0.8 s is 1.6 cycles, so it is hidden.
    const double cycles = (GetEngine().GetClock().unscaledTime - caretSince_) * caretBlinkRate;
    return cycles - std::floor(cycles) < 0.5;
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || readOnly) return;
    if (!focused_) RestartCaret();
    // Set before the selection changes, so an OnSelect that follows from it finds the field
    // focused and leaves the caret alone.
    focused_ = true;
    if (GetEngine().GetInput().CurrentSelected() != &GetGameObject()) GetEngine().GetInput().SetSelectedGameObject(&GetGameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again does not raise
    // onEndEdit twice for one edit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    GetEngine().GetInput().SetSelectedGameObject(&GetGameObject());
    if (!readOnly && !focused_) RestartCaret();
    if (!readOnly) focused_ = true;  // also when it stayed selected after an earlier edit
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (!focused_ && IsInteractable() && !readOnly) {
        focused_ = true;
        RestartCaret();
    }
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    // Gives up the selection first. If that already ended the edit through OnDeselect, the call
    // below does nothing.
    if (GetEngine().GetInput().CurrentSelected() == &GetGameObject()) GetEngine().GetInput().SetSelectedGameObject(nullptr);
    DeactivateInputField();
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || readOnly) return;
    // Listeners may destroy this field while the loop runs. The weak reference is tested before
    // focused_ so that no member of a destroyed field is read.
    Ref<Component> self(this);
    for (std::size_t i = 0; i < utf8.size() && self && focused_;) {
        // DecodeUtf8 advances i past the character, which is why the loop has no step of its own.
        char32_t c = rk::text::DecodeUtf8(utf8, i);
        if (c == '\n' || c == '\r') {
            // A line break submits, ends the edit and drops the rest of the input. Only
            // MultiLineNewline lets it through as an ordinary character.
            if (lineType != LineType::MultiLineNewline) {
                onSubmit.Invoke(text_);
                if (self) DeactivateInputField();
                return;
            }
        }
        if (limit_ > 0 && rk::text::Utf16Length(text_) >= static_cast<std::size_t>(limit_)) continue;
        if (onValidateInput) {
            // The validator gets the text so far, the insert position (always the end, in UTF-16
            // units) and the character. It may return another character, or 0 to drop it.
            c = onValidateInput(text_, static_cast<int>(rk::text::Utf16Length(text_)), c);
            if (c == 0) continue;
        }
        std::string next = text_ + rk::text::CodePointToUtf8(c);
        // With a limit of 5 and 4 units used, a two-unit character would make 6 and is skipped,
        // while a later one-unit character still fits.
        if (limit_ > 0 && rk::text::Utf16Length(next) > static_cast<std::size_t>(limit_)) continue;  // a surrogate pair at the edge
        Apply(std::move(next), true);
    }
}

void InputField::OnKey(KeyCode key) {
    if (!focused_ || readOnly) return;
    if (key == KeyCode::Backspace && !text_.empty()) {
        // Remove the last code point.
        std::size_t cut = text_.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
        Apply(text_.substr(0, cut), true);
    } else if (key == KeyCode::Return && lineType != LineType::MultiLineNewline) {
        // An onSubmit listener may destroy the field, so it is checked before being touched again.
        Ref<Component> self(this);
        onSubmit.Invoke(text_);
        if (self) DeactivateInputField();
    } else if (key == KeyCode::Escape) {
        // Escape keeps the typed text and still raises onEndEdit.
        DeactivateInputField();
    }
}

// ---- copies -------------------------------------------------------------------------------------

void Slider::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    fillRect = map.Remap(fillRect);
    handleRect = map.Remap(handleRect);
}

void InputField::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    textComponent = map.Remap(textComponent);
    placeholder = map.Remap(placeholder);
    // A copy made during an edit must not start out focused, or it would accept input without
    // having been selected.
    focused_ = false;
}

}  // namespace engine
