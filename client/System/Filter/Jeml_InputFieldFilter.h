#pragma once
// The filter of one text input field, a component on the field's object. While the player types
// it drops characters the field's kind does not allow (and logs a line for each checked one);
// on confirmation (PlayConfirmProcess, or a press on the confirm button) it checks the whole
// text again and shows a toast for an error.
//
//   auto& filter = field.GetGameObject().AddComponent<Jeml_InputFieldFilter>(Jeml_InputFieldFilter::FilterType::Name);
//   std::string name;
//   if (filter.PlayConfirmProcess(name)) Send(name);
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "client/System/Filter/InputUtils.h"
#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Object.h"

class Jeml_InputFieldFilter : public engine::Component {
public:
    enum class FilterType : std::int32_t {
        Name = 0,
        FriendSearch = 1,
        ClanSearch = 2,
        ClanDescription = 3,
        Chatting = 4,
        TeamJoin = 5,
    };

    // The warning written for every typed character the component checks against the patterns.
    static constexpr std::string_view TraceLog =
        "BTS-1362 땜빵 코드 추적 로그. 기획팀과 추후 테이블 확장하는 일감 통해 문자열 필터 정규식테이블 리비짓/확장 하기로 하었습니다.";

    Jeml_InputFieldFilter() = default;
    explicit Jeml_InputFieldFilter(FilterType type) : Type(type) {}
    // Copies (an instantiated prefab) take the settings; listeners and the button subscription
    // stay with the source.
    Jeml_InputFieldFilter(const Jeml_InputFieldFilter& other);
    Jeml_InputFieldFilter& operator=(const Jeml_InputFieldFilter&) = delete;

    FilterType Type = FilterType::Name;
    bool UseConfirmButton = true;
    std::string InputErrorMessage = "Text Input Error";
    engine::Ref<engine::Button> ConfirmButton;
    // Raised after a confirm-button press with the text and whether it may be used.
    rk::UncopiedEvent<const std::string&, bool> OnConfirmedInput;

    // Length range per kind.
    static const std::map<FilterType, InputFilter::TextLengthRange>& textLengthMinMax();
    static RegexTable::FilterFlags FlagsOf(FilterType type);

    // True when the field's text may be used; filteredInput is the text to use (see the rules in
    // docs/client.md). Without a field the text is empty.
    bool PlayConfirmProcess(std::string& filteredInput);
    // The character the field inserts for a typed one; 0 drops it.
    char32_t ConvertToValidateCharacter(const std::string& text, int charIndex, char32_t addedChar);

    void SetForceInputText(const std::string& text);
    std::string InputText() const;
    engine::InputField* InputField() const { return inputField_.Get(); }
    bool IsSearchType() const { return Type == FilterType::FriendSearch || Type == FilterType::ClanSearch; }
    bool IsDescriptionType() const { return Type == FilterType::ClanDescription || Type == FilterType::Chatting; }
    bool HasConfirmButton() const { return UseConfirmButton && ConfirmButton.Get() != nullptr; }
    RegexTable::FilterFlags filterFlags() const { return filterFlags_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnClickConfirmButton();
    static void Toast(const std::string& message);

    engine::Ref<engine::InputField> inputField_;
    // The field's validation before this filter joined it (a copy of the field restores it, so
    // the copy's own filter chains behind it once).
    std::function<char32_t(const std::string&, int, char32_t)> previousValidation_;
    bool chained_ = false;
    RegexTable::FilterFlags filterFlags_ = RegexTable::FilterFlags::Nothing;
    rk::ScopedSubscription confirmSubscription_;
};
