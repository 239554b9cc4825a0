/*
 * Checks the word filter, the shared text checks and the input-field filter against small tables
 * that the tests load themselves. The tables and the word tree are process-wide, so a test
 * replaces what it depends on before it starts. The field tests build field objects, feed them by
 * typing or by setting the text directly, and read back the field, the result and the toast. The
 * last test repeats the typing on a copied field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Filter/InputUtils.h"
#include "client/System/Filter/Jeml_InputFieldFilter.h"
#include "client/System/Filter/StringFilter.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Popup/SystemNoticePopup.h"
#include "platform/base/Log.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "tables/TextTables.h"
#include "tables/tests/TableLoad.h"

namespace {

using rk::tables::testing::LoadRows;
using FilterType = Jeml_InputFieldFilter::FilterType;
using InputFilter::InputUtils;
using InputFilter::TextLengthValidType;

void LoadWords(const std::vector<std::string>& words) {
    std::vector<StringFilterTableRow> rows;
    for (const std::string& w : words) rows.push_back({w});
    LoadRows<StringFilterTable>(rows);
    // Without this the tree of an earlier test would stay in use, since Filter reads the table
    // only while it is not initialized.
    StringFilter::Reset();
}

// Names: digits, Latin letters and "|"; chat: the same plus space to "/", and U+1F600-U+1F64F.
void LoadPatterns() {
    // The two flags of a row say whether it counts for names and for chat, in that order.
    LoadRows<RegexTable>({
        {1, "[\\u0030-\\u0039]", true, true},
        {2, "[\\u0041-\\u005A]", true, true},
        {3, "[\\u0061-\\u007A]", true, true},
        {4, "\\u007C", true, false},
        {5, "[\\u0020-\\u002F]", false, true},
        {6, "[\\u1F600-\\u1F64F]", false, true},
    });
}

TEST(StringFilterTest, MasksTheLongestWordAtEachPositionIgnoringCase) {
    // The list mixes cases and holds a word that begins another one, plus an empty row. In "xabcx"
    // the walk passes AB, goes on to C and fails at X, so two units are masked and "c" stays; in
    // "ABAB" the second match starts at unit 2, where the first ended.
    LoadWords({"AB", "abcd", "", "straße"});
    struct Case {
        std::string in, out;
    } cases[] = {
        {"xabcdx", "x****x"},
        {"xabcx", "x**cx"},
        {"XaBcDx", "X****x"},  // upper-cased for matching, own case kept elsewhere
        {"ABAB", "****"},
        {"aab", "a**"},
        {"nothing here", "nothing here"},
        {"", ""},
        {"STRASSE straße STRAßE", "STRASSE ****** ******"},  // unit by unit: ß stays one unit
        {"가AB나", "가**나"},
        {"😀ab😀", "😀**😀"},  // positions are UTF-16 units; pairs around are untouched
    };
    for (const Case& c : cases) EXPECT_EQ(StringFilter::Filter(c.in), c.out) << c.in;
    EXPECT_TRUE(StringFilter::IsInitialized());
    EXPECT_EQ(StringFilter::Root().slangNodes.count(u'A'), 1u);
}

TEST(StringFilterTest, WithoutATableEverythingPassesAndTheTableIsReadLater) {
    // Table and tree both have to go: a tree left over would still mask words without a table.
    Tables::Clear();
    StringFilter::Reset();
    EXPECT_EQ(StringFilter::Filter("badword"), "badword");
    EXPECT_FALSE(StringFilter::IsInitialized());
    // No Reset here: the call above left the filter uninitialized, so the next one reads this
    // table.
    LoadRows<StringFilterTable>({{"badword"}});
    EXPECT_EQ(StringFilter::Filter("a BadWord!"), "a *******!");
    // Built once: a later table does not change the tree.
    LoadRows<StringFilterTable>({{"other"}});
    EXPECT_EQ(StringFilter::Filter("other badword"), "other *******");
}

TEST(InputUtilsTest, TagsLengthsAndSupportedCharacters) {
    LoadPatterns();
    EXPECT_TRUE(InputUtils::IsValidUserTag("#ABCDEFGH"));
    EXPECT_FALSE(InputUtils::IsValidUserTag("#ABCDEFG"));
    EXPECT_FALSE(InputUtils::IsValidUserTag("#ABCDEFGHI"));
    EXPECT_FALSE(InputUtils::IsValidUserTag("AABCDEFGH"));
    EXPECT_TRUE(InputUtils::IsValidUserTag("#가나다라마바사아"));  // units, not bytes

    // Both ends belong to the range: 2 and 12 units are valid, 1 is too few and 13 too many.
    const InputFilter::TextLengthRange range{2, 12};
    EXPECT_EQ(InputUtils::CheckTextValidLength("a", range), TextLengthValidType::LessThanCharacters);
    EXPECT_EQ(InputUtils::CheckTextValidLength("ab", range), TextLengthValidType::Valid);
    EXPECT_EQ(InputUtils::CheckTextValidLength("abcdefghijkl", range), TextLengthValidType::Valid);
    EXPECT_EQ(InputUtils::CheckTextValidLength("abcdefghijklm", range), TextLengthValidType::MoreThanCharacters);
    EXPECT_EQ(InputUtils::CheckTextValidLength("😀", {1, 1}), TextLengthValidType::MoreThanCharacters);

    using F = RegexTable::FilterFlags;
    // Only the first accepted unit comes back, so the "1" after "a" is missing.
    EXPECT_EQ(InputUtils::GetSupportedCharacters("!?a1", F::IsUseName), "a");
    EXPECT_EQ(InputUtils::GetSupportedCharacters("!?", F::IsUseName), "");
    EXPECT_EQ(InputUtils::GetSupportedCharacters(" ", F::IsUseChat), " ");
    EXPECT_EQ(InputUtils::GetSupportedCharacters(" ", F::IsUseName), "");
    // A character outside the basic plane is two units, neither of which the range holds.
    EXPECT_EQ(InputUtils::GetSupportedCharacters("😀", F::IsUseChat), "");
}

class InputFieldFilterTest : public clienttest::CoreFixture {
protected:
    InputFieldFilterTest() {
        // The constructor runs for each test, while the static limits the registration to once per
        // process.
        static const bool registered = (RegisterPopup(), RegisterSound(), true);
        (void)registered;
        eng.GetDevice().SetScreen(800, 600, 160);
        LoadPatterns();
        const auto row = [](std::string key, std::string text) {
            // The same text fills the eight language columns, so the toast text does not depend on
            // the selected language.
            return LanguageTableRow{key, text, text, text, text, text, text, text, text};
        };
        LoadRows<LanguageTable>({row("Text Input Error", "bad character"), row("Toast_NameLimitError", "length"),
                                 row("Toast_NameTagError", "tag")});
    }

    Jeml_InputFieldFilter& Make(FilterType type, bool withButton = false) {
        engine::GameObject& go = engine::GameObject::Create("Field");
        go.MakeRect();
        // The field goes on before the filter, whose OnCreate looks it up on the same object. The
        // member keeps pointing to the latest field made.
        field = &go.AddComponent<engine::InputField>();
        if (withButton) {
            button = &engine::GameObject::Create("Confirm").AddComponent<engine::Button>();
            // OnEnable subscribes only when a button is already set, so the object stays inactive
            // until ConfirmButton is assigned.
            go.SetActive(false);
            Jeml_InputFieldFilter& f = go.AddComponent<Jeml_InputFieldFilter>(type);
            f.ConfirmButton = button;
            go.SetActive(true);
            return f;
        }
        return go.AddComponent<Jeml_InputFieldFilter>(type);
    }
    void Type(const std::string& text) {
        field->ActivateInputField();
        // Text sent this way passes the field's validation hook, unlike text from
        // SetForceInputText.
        field->OnTextInput(text);
    }
    std::string ToastText() const {
        PopupManager* popups = PopupManager::Instance();
        SystemNoticePopup* toast = popups ? popups->ToastPopup() : nullptr;
        return toast && toast->MessageText ? toast->MessageText->GetText() : std::string();
    }

    engine::InputField* field = nullptr;
    engine::Button* button = nullptr;
};

TEST_F(InputFieldFilterTest, SetUpTakesTheKindsLimitAndFlags) {
    struct Case {
        FilterType type;
        int limit;
        RegexTable::FilterFlags flags;
    } cases[] = {
        {FilterType::Name, 12, RegexTable::FilterFlags::IsUseName},
        {FilterType::FriendSearch, 12, RegexTable::FilterFlags::IsUseName},
        {FilterType::ClanSearch, 12, RegexTable::FilterFlags::IsUseName},
        {FilterType::ClanDescription, 100, RegexTable::FilterFlags::IsUseChat},
        {FilterType::Chatting, 128, RegexTable::FilterFlags::IsUseChat},
        {FilterType::TeamJoin, 12, RegexTable::FilterFlags::IsUseName},
    };
    for (const Case& c : cases) {
        Jeml_InputFieldFilter& f = Make(c.type);
        EXPECT_EQ(field->CharacterLimit(), c.limit);
        EXPECT_EQ(f.filterFlags(), c.flags);
        EXPECT_EQ(f.InputField(), field);
    }
}

TEST_F(InputFieldFilterTest, TypingDropsCharactersTheKindRefuses) {
    // In "ab!#c" a name loses both signs, while a friend search keeps its "#" without asking the
    // patterns. The character 漢 lies outside the Hangul ranges and the name rows. The leading tab
    // falls to the chat patterns and is dropped; the second one follows "x" and is kept.
    struct Case {
        FilterType type;
        std::string typed, kept;
    } cases[] = {
        {FilterType::Name, "ab!#c", "abc"},
        {FilterType::FriendSearch, "#ab!", "#ab"},
        {FilterType::Name, "가ㄱㅏ漢", "가ㄱㅏ"},     // Hangul always typed
        {FilterType::Chatting, "\tx\ty", "x\ty"},       // white space only after the first character
        {FilterType::ClanDescription, "\tx\ty", "x\ty"},
        {FilterType::Name, "a b", "ab"},
        {FilterType::Name, "a|b", "a|b"},  // the name pattern lets "|" through while typing
    };
    for (const Case& c : cases) {
        Make(c.type);
        Type(c.typed);
        EXPECT_EQ(field->GetText(), c.kept) << c.typed;
    }
}

TEST_F(InputFieldFilterTest, EachCheckedCharacterIsLogged) {
    Make(FilterType::FriendSearch);
    // The capture starts before the typing, so the count covers the typed characters: "a" and "b"
    // give a line each.
    rk::LogCapture log;
    Type("#ab");
    int lines = 0;
    for (const auto& line : log.Lines()) lines += line.text.find("BTS-1362") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 2);  // "#" in a search is accepted before the check
}

TEST_F(InputFieldFilterTest, ConfirmationRules) {
    // The member given is the text handed back. A bad character empties it and the field; a length
    // or tag error leaves both as they were. "#ABCDEFGHI" has 10 units, inside the 2 to 12 range,
    // so it is the tag check that refuses it.
    struct Case {
        FilterType type;
        std::string text;
        bool ok;
        std::string given, toast, fieldAfter;
    } cases[] = {
        {FilterType::Name, "a", false, "a", "length", "a"},
        {FilterType::Name, "ab", true, "ab", "", "ab"},
        {FilterType::Name, "abcdefghijkl", true, "abcdefghijkl", "", "abcdefghijkl"},
        {FilterType::Name, "a|b", false, "", "bad character", ""},  // "|" refused in names
        {FilterType::Name, "가나", false, "", "bad character", ""},  // Hangul outside the pattern
        {FilterType::FriendSearch, "#ABCDEFGH", true, "#ABCDEFGH", "", "#ABCDEFGH"},
        {FilterType::FriendSearch, "#ABCDEFG", false, "#ABCDEFG", "tag", "#ABCDEFG"},
        {FilterType::ClanSearch, "#ABCDEFGHI", false, "#ABCDEFGHI", "tag", "#ABCDEFGHI"},
        {FilterType::FriendSearch, "ABCDEFG", true, "ABCDEFG", "", "ABCDEFG"},  // no tag, no tag check
        {FilterType::Chatting, "  hi  ", true, "hi", "", "  hi  "},             // trimmed, field kept
        {FilterType::Chatting, "", false, "", "length", ""},
        {FilterType::Chatting, "😀", false, "", "bad character", ""},      // two units, each refused
        {FilterType::Name, "", false, "", "length", ""},
    };
    for (const Case& c : cases) {
        Jeml_InputFieldFilter& f = Make(c.type);
        // Setting the text does not run the typing filter, so characters it would drop still reach
        // the confirmation.
        f.SetForceInputText(c.text);
        // The preset shows that a failing path writes the result too.
        std::string given = "unchanged";
        EXPECT_EQ(f.PlayConfirmProcess(given), c.ok) << c.text;
        EXPECT_EQ(given, c.given) << c.text;
        EXPECT_EQ(f.InputText(), c.fieldAfter) << c.text;
        if (!c.toast.empty()) {
            EXPECT_EQ(ToastText(), c.toast) << c.text;
        }
        // Closes the toast so the next case cannot read the message of this one.
        if (PopupManager* popups = PopupManager::Instance()) popups->CloseAll();
        Frames(2);
    }
}

TEST_F(InputFieldFilterTest, ConfirmButtonRaisesTheResultWhileEnabled) {
    Jeml_InputFieldFilter& f = Make(FilterType::Name, true);
    ASSERT_TRUE(f.HasConfirmButton());
    std::vector<std::pair<std::string, bool>> seen;
    f.OnConfirmedInput.Subscribe([&](const std::string& t, bool ok) { seen.emplace_back(t, ok); });
    f.SetForceInputText("abc");
    button->onClick.Invoke();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::pair<std::string, bool>{"abc", true}));
    // Disabling runs OnDisable, which drops the button subscription; the second press therefore
    // adds nothing.
    f.SetEnabled(false);
    button->onClick.Invoke();
    EXPECT_EQ(seen.size(), 1u);
    f.UseConfirmButton = false;
    EXPECT_FALSE(f.HasConfirmButton());
}

}  // namespace

namespace {

TEST_F(InputFieldFilterTest, ACopiedFieldIsFilteredByItsOwnFilterOnce) {
    Jeml_InputFieldFilter& source = Make(FilterType::Name);
    engine::GameObject& copy = engine::Instantiate(source.GetGameObject());
    auto* copiedFilter = copy.GetComponent<Jeml_InputFieldFilter>();
    ASSERT_NE(copiedFilter, nullptr);
    EXPECT_EQ(copiedFilter->Type, FilterType::Name);
    engine::InputField* copiedField = copy.GetComponent<engine::InputField>();
    ASSERT_NE(copiedField, nullptr);
    // The copy constructor took over the source's field reference; OnCloned must have turned it to
    // the copied field.
    EXPECT_EQ(copiedFilter->InputField(), copiedField);
    eng.DestroyImmediate(&source.GetGameObject());  // the copy must not lean on the source
    rk::LogCapture log;
    copiedField->ActivateInputField();
    // With the source gone, a hook still bound to it would let "!" through, so the result "a"
    // shows that the copy's own filter is at work.
    copiedField->OnTextInput("a!");
    EXPECT_EQ(copiedField->GetText(), "a");
    int lines = 0;
    for (const auto& line : log.Lines()) lines += line.text.find("BTS-1362") != std::string::npos ? 1 : 0;
    // "a" and "!" give one line each, so neither is checked twice.
    EXPECT_EQ(lines, 2);
}

}  // namespace
