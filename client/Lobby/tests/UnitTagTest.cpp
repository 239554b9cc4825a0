// Unit tags: a tag's width between its minimum and maximum, and the container's layout from
// left to right with wrapping, forced line breaks, the '$' mark and the tag strings it skips.
#include <gtest/gtest.h>

#include "client/Lobby/UnitTag.h"
#include "client/Lobby/tests/LobbyTestFixture.h"

namespace lobbytest {
namespace {

class UnitTagTest : public LobbyTest {
protected:
    UnitTagTest() {
        RegisterUnitTag();
        usertest::LoadTexts({{"Tag_Stun", "Stun"}, {"Tag_Long", "A very long tag text"}, {"Tag_Dollar", "$Fast"}, {"Tag_Empty", "$"}});
        engine::GameObject& go = eng.CreateObject("Tags");
        panel = &go.MakeRect();
        panel->SetSizeDelta({300, 200});
        container = &go.AddComponent<UnitTagContainer>();
        container->TagPanel = engine::Ref<engine::RectTransform>(panel);
        container->TagSpacing = 10;
        container->LineSpacing = 6;
    }
    std::vector<engine::Vector2> Positions() const {
        std::vector<engine::Vector2> out;
        for (const auto& t : container->Tags()) out.push_back(t->GetGameObject().GetComponent<engine::RectTransform>()->AnchoredPosition());
        return out;
    }
    engine::RectTransform* panel = nullptr;
    UnitTagContainer* container = nullptr;
};

TEST_F(UnitTagTest, WidthsBetweenTheBounds) {
    container->TagMinSizeX = 60;
    container->TagMaxSizeX = 120;
    container->SetUnitTags({"#BC281C/OTHER/Tag_Stun", "#BC281C/OTHER/Tag_Long", "#FFFFFF/OTHER/Tag_Dollar"});
    ASSERT_EQ(container->Tags().size(), 3u);
    const UnitTag& stun = *container->Tags()[0];
    const UnitTag& long_ = *container->Tags()[1];
    EXPECT_FLOAT_EQ(stun.GetSizeX(), 60);  // narrower content widened
    EXPECT_FLOAT_EQ(long_.GetSizeX(), 120);  // wider content cut, its text area shrunk
    EXPECT_FLOAT_EQ(long_.TagText->GetGameObject().GetComponent<engine::RectTransform>()->SizeDelta().x, 100);
    EXPECT_EQ(container->Tags()[2]->TagText->GetText(), "Fast");  // '$' dropped
    EXPECT_EQ(stun.BackgroundImage->GetColor(), (engine::Color{0xBC / 255.0f, 0x28 / 255.0f, 0x1C / 255.0f, 1}));
    EXPECT_FALSE(stun.TagIcon->GetGameObject().ActiveSelf());  // a text-only kind
}

TEST_F(UnitTagTest, LayoutWrapsBreaksAndSkips) {
    container->TagMinSizeX = container->TagMaxSizeX = 100;  // every tag 100 wide
    container->SetUnitTags({"#FFFFFF/CC/Tag_Stun", "#FFFFFF/CC/Tag_Stun", "#FFFFFF/CC/Tag_Stun"});
    const float h = container->Tags()[0]->GetSizeY();
    EXPECT_EQ(Positions(), (std::vector<engine::Vector2>{{0, 0}, {110, 0}, {0, -(6 + h)}}));  // 220 + 100 > 300: wraps
    EXPECT_TRUE(container->Tags()[0]->TagIcon->GetGameObject().ActiveSelf());

    // "NewLine" first moves the first tag down a line; bad tag strings are skipped.
    container->SetUnitTags({"NewLine", "#FFFFFF/ATTACK/Tag_Stun", "#FFFFFF/CC", "#FFFFFF/NOPE/Tag_Stun", "#FFFFFF/CC/Tag_Empty",
                            "not a colour/CC/Tag_Stun"});
    EXPECT_EQ(Positions(), (std::vector<engine::Vector2>{{0, -(6 + h)}, {110, -(6 + h)}}));
    EXPECT_EQ(container->Tags()[1]->BackgroundImage->GetColor(), engine::Color::White());  // unparsed colour: white
    EXPECT_EQ(container->CurrentTags().size(), 6u);

    // An empty list lays the two default tag strings out; Clear returns every tag.
    container->SetUnitTags({});
    EXPECT_EQ(container->CurrentTags(), (std::vector<std::string>{"#FFFFFF/DIFF/Tag1", "#FF0F0F/OTHER/Tag2"}));
    EXPECT_EQ(container->Tags().size(), 2u);
    container->Clear();
    EXPECT_TRUE(container->Tags().empty());
    // A panel too low for another line stops the layout.
    panel->SetSizeDelta({300, 2 * h + 6});  // room for the second line only
    container->SetUnitTags({"#FFFFFF/CC/Tag_Stun", "#FFFFFF/CC/Tag_Stun", "#FFFFFF/CC/Tag_Stun", "#FFFFFF/CC/Tag_Stun"});
    EXPECT_EQ(container->Tags().size(), 3u);
}

}  // namespace
}  // namespace lobbytest
