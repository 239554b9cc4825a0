// The level-up popup: the old level until 1.6 s and the new one after, taps ignored before
// 2.1 s, the first tap after it closes once and runs the callback, a model without an "_Overlay"
// colour plays without a glow, no callback closes without error.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/LevelUp/LevelUpPopup.h"
#include "client/User/PilotStructure.h"

namespace lobbytest {
namespace {

class LevelUpTest : public LobbyTest {
protected:
    LevelUpTest() {
        static const bool registered = (RegisterLevelUpPopup(), true);
        (void)registered;
        usertest::LoadUnitTables();
        PilotData pilot(108);
        pilot.Lv = 5;
        pilot.SelectedSkinId = 1081;
        session->Pilot->Entries = {pilot};
    }
    LevelUpPopup* Open(std::function<void()> callback) {
        auto* popup = dynamic_cast<LevelUpPopup*>(LobbyPages::OpenPopup(LevelUpPopup::ResourcePath));
        if (popup != nullptr) popup->SetLevelUpPopup(108, std::move(callback));
        return popup;
    }
    // Runs until `seconds` after the opening, in 0.01 s frames.
    void RunTo(double seconds) {
        while (elapsed + 0.005 < seconds) {
            eng.Step(0.01);
            elapsed += 0.01;
        }
    }
    void Tap() {
        eng.GetInput().Tap({640, 360});
        eng.Step(0.01);
        elapsed += 0.01;
    }
    double elapsed = 0;
};

TEST_F(LevelUpTest, LevelTextTapsAndTheCallback) {
    int calls = 0;
    LevelUpPopup* popup = Open([&] { ++calls; });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->LevelText->GetText(), "4");
    EXPECT_EQ(popup->FireBackground->GetColor(), LevelUpPopup::StartBackground);
    RunTo(1.55);
    EXPECT_EQ(popup->LevelText->GetText(), "4");
    EXPECT_TRUE(popup->SparkleEffect->ActiveSelf());
    RunTo(1.65);
    EXPECT_EQ(popup->LevelText->GetText(), "5");
    RunTo(2.0);
    Tap();
    EXPECT_FALSE(popup->IsSkippable());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(popup->Result().has_value());
    RunTo(2.2);
    EXPECT_TRUE(popup->IsSkippable());
    EXPECT_TRUE(popup->FireEffect->ActiveSelf());
    EXPECT_EQ(popup->FireBackground->GetColor(), LevelUpPopup::EndBackground);
    Tap();
    Tap();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(popup->Result(), PopupBase::ResultType::Discard);
    // The sample models carry no "_Overlay" colour: no glow.
    EXPECT_TRUE(popup->Materials().empty());
}

TEST_F(LevelUpTest, WithoutACallbackOrAPilotRecord) {
    LevelUpPopup* popup = Open({});
    ASSERT_NE(popup, nullptr);
    RunTo(2.3);
    Tap();
    EXPECT_TRUE(popup->Result().has_value());
    Frames(2);
    // A pilot the account has no record of: nothing to show, the first tap closes.
    auto* other = dynamic_cast<LevelUpPopup*>(LobbyPages::OpenPopup(LevelUpPopup::ResourcePath));
    ASSERT_NE(other, nullptr);
    other->SetLevelUpPopup(4242, {});
    Tap();
    EXPECT_TRUE(other->Result().has_value());
}

}  // namespace
}  // namespace lobbytest
