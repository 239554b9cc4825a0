#pragma once
// UI controls as state: buttons, toggles and toggle groups, sliders and input fields. They react
// to the event system's pointer events (see Input.h); tests drive them with injected pointers
// and keys. Events are plain multicast events: Clear() then Subscribe() replaces the listeners.
// Controls are copied by Instantiate: a copy starts with no listeners (subscriptions stay with
// the source object), its references into the copied tree point at the copies, and it is neither
// selected nor focused.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"

namespace engine {

class Selectable : public Component, public ISelectHandler, public IDeselectHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Interactable, active and enabled, and every canvas group above allows interaction.
    bool IsInteractable() const;
    Ref<Graphic> targetGraphic;
    bool IsSelected() const { return selected_; }
    void OnSelect() override { selected_ = true; }
    void OnDeselect() override { selected_ = false; }

protected:
    Selectable() = default;
    Selectable(const Selectable& o) : Component(o), targetGraphic(o.targetGraphic), interactable_(o.interactable_) {}
    void OnCloned(const CloneMap& map) override { targetGraphic = map.Remap(targetGraphic); }

private:
    bool interactable_ = true;
    bool selected_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    rk::UncopiedEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    rk::UncopiedEvent<bool> onValueChanged;
    Ref<Graphic> graphic;  // the check mark, shown while on

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return group_.Get(); }
    // Joins a group (null leaves it).
    void SetGroup(ToggleGroup* group);
    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

// At most one toggle of the group is on: switching one on switches the others off first (they
// report off before the new one reports on). Without allowSwitchOff the last toggle that is on
// cannot be switched off.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> Toggles() const;
    void SetAllTogglesOff(bool notify = true);
    void RegisterToggle(Toggle& t);
    void UnregisterToggle(Toggle& t);
    // Without allowSwitchOff, switches the first toggle on when none is.
    void EnsureValidState();

protected:
    void OnEnable() override { EnsureValidState(); }
    // A copy's toggles join it as they are enabled.
    void OnCloned(const CloneMap&) override { toggles_.clear(); }

private:
    friend class Toggle;
    void NotifyToggleOn(Toggle& on, bool notify);
    std::vector<Ref<Toggle>> toggles_;
};

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    rk::UncopiedEvent<float> onValueChanged;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect, handleRect;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool w);
    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

protected:
    void OnCloned(const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    void FromPointer(const PointerEventData& e);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

// A text field. Focus comes from a press on it; a press elsewhere ends the edit. Typed characters
// go through the character limit (UTF-16 code units) and then the validation callback, which
// returns the character to insert or 0 to drop it.
class InputField : public Selectable, public IPointerDownHandler, public ITextInputHandler {
public:
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
    rk::UncopiedEvent<const std::string&> onValueChanged;
    rk::UncopiedEvent<const std::string&> onEndEdit;
    rk::UncopiedEvent<const std::string&> onSubmit;
    std::function<char32_t(const std::string& text, int charIndex, char32_t added)> onValidateInput;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    // How the window shows the field. Without a `textComponent` it draws the text itself, left
    // aligned and centred in the field's rectangle inset by `textPadding` on each side, at
    // `fontSize` (0: half the rectangle's height), in `textColor`. While the field is focused a
    // caret of `caretWidth` after the text blinks `caretBlinkRate` times a second (real time, on
    // from each change), in `caretColor` (alpha 0: the text's colour).
    Color textColor = Color::FromBytes(50, 50, 50);
    float fontSize = 0;
    float textPadding = 10;
    float caretBlinkRate = 0.85f;
    float caretWidth = 2;
    Color caretColor = Color::Clear();
    // Whether the caret shows now: focused, editable, in the lit half of its blink.
    bool CaretVisible() const;

    const std::string& GetText() const { return text_; }
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);
    int CharacterLimit() const { return limit_; }
    void SetCharacterLimit(int limit);
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnKey(KeyCode key) override;

protected:
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void Apply(std::string t, bool notify);
    void Refresh();
    void RestartCaret();
    std::string text_;
    int limit_ = 0;
    bool focused_ = false;
    double caretSince_ = 0;  // unscaled time of the last focus or change
};

}  // namespace engine
