// The debug panel: F12 through DebugHelper opens it once, its texts, the shortcuts outside a
// match (the cheat panel and the free-text command open; the force-exit button is disabled), the
// check marks.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/DebugHelper/DebugHelperPopup.h"
#include "client/System/Managers/AudioOutputHandler.h"
#include "platform/engine/Resources.h"

namespace lobbytest {
namespace {

class DebugHelperPopupTest : public LobbyTest {
protected:
    DebugHelperPopupTest() {
        static const bool registered = [] {
            RegisterDebugHelper();
            RegisterDebugHelperPopup();
            // Stand-ins at the shortcut paths, so that opening them is seen.
            for (std::string_view path : {DebugHelperPopup::CheatPopupPath, DebugHelperPopup::CheatCommandPopupPath})
                engine::RegisterPrefab(path, [](engine::GameObject& root) {
                    root.MakeRect();
                    root.SetActive(false);
                    root.AddComponent<Marker>();
                });
            return true;
        }();
        (void)registered;
        DebugHelper::CreateInstance();
    }
    class Marker final : public PopupBase {};
    std::size_t Shown(std::string_view name) const {
        std::size_t n = 0;
        for (PopupBase* p : PopupManager::Instance()->GetGameObject().GetComponentsInChildren<PopupBase>(false))
            if (p->GetGameObject().Name().find(name) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(DebugHelperPopupTest, F12OpensThePanelOnceWithItsTexts) {
    session->Basic->DunmothId = "dm-42";
    eng.GetInput().PressKey(DebugHelper::DebugKey);
    Frames(3);
    ASSERT_TRUE(DebugHelper::Instance()->debugPopup);
    auto* popup = DebugHelper::Instance()->debugPopup->GetComponent<DebugHelperPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->DunmothText->GetText(), "Dunmoth Id : dm-42");
    EXPECT_EQ(popup->DeviceInfoText->GetText().rfind("ProcessorCount : ", 0), 0u);
    EXPECT_NE(popup->DeviceInfoText->GetText().find(" / MemorySize : "), std::string::npos);
    // A second press while it is shown opens no second panel.
    eng.GetInput().PressKey(DebugHelper::DebugKey);
    Frames(3);
    EXPECT_EQ(DebugHelper::Instance()->debugPopup.Get(), &popup->GetGameObject());
    EXPECT_EQ(Shown("DebugHelperPopup"), 1u);
    // Outside a match: the cheat shortcuts work, the force exit does not.
    EXPECT_FALSE(popup->ShowGameForceExitButton->Interactable());
    EXPECT_TRUE(popup->ShowCheatPopupButton->Interactable());
    EXPECT_TRUE(popup->TextStringKeySwitchButton->Interactable());
    popup->ShowCheatPopupButton->onClick.Invoke();
    popup->Case1->GetComponent<engine::Button>()->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(Shown("CheatPopup"), 1u);
    EXPECT_EQ(Shown("CheatCommandPopup"), 1u);
    // The check marks follow the value given.
    engine::GameObject* mark = popup->ShowDebugConsoleCheckMark.Get();
    DebugHelperPopup::SetToggle(true, nullptr, mark);
    EXPECT_TRUE(mark->ActiveSelf());
    DebugHelperPopup::SetToggle(false, nullptr, mark);
    EXPECT_FALSE(mark->ActiveSelf());
}

}  // namespace
}  // namespace lobbytest
