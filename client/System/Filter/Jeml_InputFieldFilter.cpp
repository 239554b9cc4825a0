/*
 * Two checks guard the text of one input field: a hook on the field's validation decides about
 * typed characters one by one, and PlayConfirmProcess judges the complete text. Both read
 * filterFlags_, which OnCreate derives from Type, so Type has to be set before that. They do not
 * accept the same set: Hangul passes while typing whatever the patterns say, but at confirmation
 * the patterns decide. For a copied object OnCloned has to come before OnCreate, so that the
 * source's hook is gone before the copy adds its own.
 */
#include "client/System/Filter/Jeml_InputFieldFilter.h"

#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/OwnedSubscription.h"

namespace {

using FilterType = Jeml_InputFieldFilter::FilterType;

// "[가-힣ㄱ-ㅎㅏ-ㅣㆍᆢ]": Hangul syllables, compatibility consonants and vowels, U+318D, U+11A2.
bool IsHangulTyped(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3131 && c <= 0x314E) || (c >= 0x314F && c <= 0x3163) ||
           c == 0x318D || c == 0x11A2;
}

// White space at both ends removed (the same class as the typing rule).
std::string TrimWhiteSpace(const std::string& text) {
    // Both offsets are byte positions on character boundaries; text of nothing but white space
    // ends with begin equal to end and gives the empty text.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        std::size_t next = begin;
        if (!rk::text::IsRegexWhiteSpace(rk::text::DecodeUtf8(text, next))) break;
        begin = next;
    }
    while (end > begin) {
        // Continuation bytes have the form 10xxxxxx, so stepping back over them finds the
        // character's first byte: a three-byte character that ends at 9 starts at 6.
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        std::size_t pos = start;
        if (!rk::text::IsRegexWhiteSpace(rk::text::DecodeUtf8(text, pos))) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

const std::map<FilterType, InputFilter::TextLengthRange>& Jeml_InputFieldFilter::textLengthMinMax() {
    static const std::map<FilterType, InputFilter::TextLengthRange> ranges{
        {FilterType::Name, {2, 12}},           {FilterType::FriendSearch, {2, 12}}, {FilterType::ClanSearch, {2, 12}},
        {FilterType::ClanDescription, {1, 100}}, {FilterType::Chatting, {1, 128}},   {FilterType::TeamJoin, {2, 12}},
    };
    return ranges;
}

RegexTable::FilterFlags Jeml_InputFieldFilter::FlagsOf(FilterType type) {
    return type == FilterType::ClanDescription || type == FilterType::Chatting ? RegexTable::FilterFlags::IsUseChat
                                                                             : RegexTable::FilterFlags::IsUseName;
}

// The copied inputField_ still means the source's field until OnCloned remaps it, and chained_
// goes along so that OnCloned knows there is a hook to undo.
Jeml_InputFieldFilter::Jeml_InputFieldFilter(const Jeml_InputFieldFilter& other)
    : engine::Component(other),
      Type(other.Type),
      UseConfirmButton(other.UseConfirmButton),
      InputErrorMessage(other.InputErrorMessage),
      ConfirmButton(other.ConfirmButton),
      inputField_(other.inputField_),
      previousValidation_(other.previousValidation_),
      chained_(other.chained_),
      filterFlags_(other.filterFlags_) {}

void Jeml_InputFieldFilter::OnCreate() {
    filterFlags_ = FlagsOf(Type);
    inputField_ = GetGameObject().GetComponent<engine::InputField>();
    engine::InputField* field = inputField_.Get();
    if (field == nullptr) return;
    // The hook can outlive this component, so it holds a checked reference and its own copy of the
    // previous validation; with the filter gone, the earlier result passes through.
    engine::Ref<Jeml_InputFieldFilter> self(this);
    previousValidation_ = field->onValidateInput;
    chained_ = true;
    field->onValidateInput = [self, previous = previousValidation_](const std::string& text, int index,
                                                                   char32_t added) -> char32_t {
        // An earlier validation goes first: its 0 ends the chain, and a character it replaced is
        // what this filter sees.
        if (previous) {
            added = previous(text, index, added);
            if (added == 0) return 0;
        }
        Jeml_InputFieldFilter* filter = self.Get();
        return filter != nullptr ? filter->ConvertToValidateCharacter(text, index, added) : added;
    };
    const auto range = textLengthMinMax().find(Type);
    if (range != textLengthMinMax().end()) field->SetCharacterLimit(range->second.Max);
}

void Jeml_InputFieldFilter::OnEnable() {
    // The button is looked at only here, so one assigned while the component is enabled is
    // connected at the next enabling.
    if (!HasConfirmButton()) return;
    confirmSubscription_ = engine::SubscribeScoped(ConfirmButton->onClick, *this, [this] { OnClickConfirmButton(); });
}

void Jeml_InputFieldFilter::OnDisable() { confirmSubscription_ = rk::ScopedSubscription(); }

void Jeml_InputFieldFilter::OnCloned(const engine::CloneMap& map) {
    ConfirmButton = map.Remap(ConfirmButton);
    inputField_ = map.Remap(inputField_);
    // The copied field still calls the source filter; give it back its own validation.
    if (engine::InputField* field = inputField_.Get(); field != nullptr && chained_) field->onValidateInput = previousValidation_;
    chained_ = false;
}

// The order matters: "#" in a search and white space after the first character of a description
// return before the log line. White space at the start falls through to the patterns.
char32_t Jeml_InputFieldFilter::ConvertToValidateCharacter(const std::string& text, int, char32_t addedChar) {
    if (addedChar == U'#' && IsSearchType()) return addedChar;
    if (IsDescriptionType() && rk::text::IsRegexWhiteSpace(addedChar) && !text.empty()) return addedChar;
    rk::Log::Warning("{}", TraceLog);
    if (IsHangulTyped(addedChar)) return addedChar;
    if (InputFilter::InputUtils::IsMatch(rk::text::ToUtf16(rk::text::CodePointToUtf8(addedChar)), filterFlags_))
        return addedChar;
    return 0;
}

bool Jeml_InputFieldFilter::PlayConfirmProcess(std::string& filteredInput) {
    const std::string text = InputText();
    for (const char16_t unit : rk::text::ToUtf16(text)) {
        // "|" is refused under the name flags even when a pattern row accepts it, so confirmation
        // is stricter than typing here.
        const bool accepted =
            (unit == u'#' && IsSearchType()) ||
            (InputFilter::InputUtils::AcceptsUnit(unit, filterFlags_) &&
             !(unit == u'|' && filterFlags_ == RegexTable::FilterFlags::IsUseName));
        if (!accepted) {
            Toast(Strings::Get(InputErrorMessage));
            // Only this failure empties the field and the result; the length and tag failures
            // leave the text in both.
            SetForceInputText("");
            filteredInput.clear();
            return false;
        }
    }
    const auto range = textLengthMinMax().find(Type);
    const InputFilter::TextLengthRange length = range != textLengthMinMax().end() ? range->second
                                                                                  : InputFilter::TextLengthRange{};
    if (InputFilter::InputUtils::CheckTextValidLength(text, length) != InputFilter::TextLengthValidType::Valid) {
        Toast(Strings::Get("Toast_NameLimitError"));
        filteredInput = text;
        return false;
    }
    // A search text without "#" skips this check. "#ABCDEFG" has 8 units, passes the 2 to 12
    // length range and fails here.
    if (IsSearchType() && rk::text::StartsWith(text, "#") && !InputFilter::InputUtils::IsValidUserTag(text)) {
        Toast(Strings::Get("Toast_NameTagError"));
        filteredInput = text;
        return false;
    }
    filteredInput = IsDescriptionType() ? TrimWhiteSpace(text) : text;
    return true;
}

void Jeml_InputFieldFilter::OnClickConfirmButton() {
    std::string text;
    const bool ok = PlayConfirmProcess(text);
    if (HasConfirmButton()) OnConfirmedInput.Invoke(text, ok);
}

void Jeml_InputFieldFilter::SetForceInputText(const std::string& text) {
    if (engine::InputField* field = inputField_.Get()) field->SetText(text);
}

std::string Jeml_InputFieldFilter::InputText() const {
    const engine::InputField* field = inputField_.Get();
    return field != nullptr ? field->GetText() : std::string();
}

void Jeml_InputFieldFilter::Toast(const std::string& message) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(message, 2);
}
