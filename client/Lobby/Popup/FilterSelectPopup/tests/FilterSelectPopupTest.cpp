// The skin filter popup: released units only, the unit in force selected and checked, the check
// staying while the selection moves, and what each way out reports.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/FilterSelectPopup/FilterSelectPopup.h"
#include "client/Lobby/tests/ShopTestFixture.h"

namespace shoptest {
namespace {

class FilterSelectPopupTest : public ShopTest {
protected:
    FilterSelectPopupTest() {
        static const bool registered = (RegisterFilterSelectPopup(), true);
        (void)registered;
    }
    FilterSelectPopup* Open(std::int32_t selected) {
        auto* popup = dynamic_cast<FilterSelectPopup*>(LobbyPages::OpenPopup(FilterSelectPopup::ResourcePath));
        if (popup != nullptr) popup->SetFilterInfo(selected, [this](std::int32_t id) { reports.push_back(id); });
        Frames(1);
        return popup;
    }
    static std::vector<std::int32_t> Ids(const std::vector<engine::Ref<UnitSelectPopupUnitItem>>& items) {
        std::vector<std::int32_t> ids;
        for (const auto& i : items) ids.push_back(i->Id);
        return ids;
    }
    static UnitSelectPopupUnitItem* Item(FilterSelectPopup& p, std::int32_t id) {
        for (auto* list : {&p.buttons_pilots, &p.buttons_robots})
            for (auto& i : *list)
                if (i->Id == id) return i.Get();
        return nullptr;
    }
    std::vector<std::int32_t> reports;
};

TEST_F(FilterSelectPopupTest, RecommendedOpensWithNothingSelected) {
    FilterSelectPopup* popup = Open(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Ids(popup->buttons_pilots), (std::vector<std::int32_t>{107, 101, 108}));  // 150 is not released
    EXPECT_EQ(Ids(popup->buttons_robots), (std::vector<std::int32_t>{203, 204}));
    for (auto* list : {&popup->buttons_pilots, &popup->buttons_robots})
        for (auto& item : *list) {
            EXPECT_FALSE(item->IsSelected());
            EXPECT_FALSE(item->IsApplyCheckShown());
        }
    EXPECT_EQ(popup->PilotName->GetText(), "");
    EXPECT_EQ(popup->RobotName->GetText(), "");
    popup->ConfirmButton->onClick.Invoke();  // confirm without a choice: 0
    EXPECT_EQ(reports, (std::vector<std::int32_t>{0}));
    EXPECT_FALSE(IsOpen(popup));
}

TEST_F(FilterSelectPopupTest, TheCheckStaysOnTheUnitInForce) {
    FilterSelectPopup* popup = Open(204);
    ASSERT_NE(popup, nullptr);
    UnitSelectPopupUnitItem* robot = Item(*popup, 204);
    ASSERT_NE(robot, nullptr);
    EXPECT_TRUE(robot->IsSelected());
    EXPECT_TRUE(robot->IsApplyCheckShown());
    EXPECT_EQ(popup->RobotName->GetText(), "Robot_204");
    // Another unit: the selection and the names move, the check does not.
    popup->radioButtonGroup->Select(Item(*popup, 108)->Toggle.Get());
    EXPECT_EQ(popup->SelectUnitId, 108);
    EXPECT_EQ(popup->PilotName->GetText(), "Pilot_108");
    EXPECT_EQ(popup->RobotName->GetText(), "");
    EXPECT_TRUE(robot->IsApplyCheckShown());
    EXPECT_FALSE(Item(*popup, 108)->IsApplyCheckShown());
    popup->ConfirmButton->onClick.Invoke();
    EXPECT_EQ(reports, (std::vector<std::int32_t>{108}));

    // Recommend always reports 0; the close button reports nothing. A reopening rebuilds the lists.
    popup = Open(108);
    EXPECT_EQ(popup->buttons_pilots.size(), 3u);
    popup->RecommandButton->onClick.Invoke();
    popup = Open(203);
    popup->CloseButton->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(reports, (std::vector<std::int32_t>{108, 0}));
}

}  // namespace
}  // namespace shoptest
