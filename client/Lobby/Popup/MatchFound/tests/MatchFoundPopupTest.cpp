// The match-found presentation on a stepped clock: what happens at 0.5, 1.0, 2.0, 2.4 and 6.0 s,
// the own poster first (the match manager's team list reordered in place), one poster for a solo
// match, a team larger than the posters, and that neither the back key nor a tap on the blocker
// closes the popup before its hand-over.
#include <gtest/gtest.h>

#include "client/Lobby/Popup/MatchFound/MatchFoundPopup.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Popup/PopupBlocker.h"
#include "client/System/Popup/PopupManager.h"
#include "client/User/PilotStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"

namespace {

PlayerGameInfo Player(std::int64_t uid, const char* name) {
    PlayerGameInfo p;
    p.playerUID = uid;
    p.name = name;
    p.pilotMasterID = 101;
    return p;
}

class MatchFoundTest : public usertest::LobbyFixture {
protected:
    MatchFoundTest() {
        static const bool registered = [] {
            RegisterPopup();
            RegisterMatchFoundPopup();
            engine::RegisterScene("MatchStandIn", [](engine::Scene) { engine::GameObject::Create("MatchStandIn"); });
            return true;
        }();
        (void)registered;
        BackButtonOverrideHandler::ClearStack();
        PilotData pilot(101);
        pilot.Lv = 1;
        session->Pilot->Entries.assign(1, pilot);
        session->Pilot->SelectedID = 101;
        match = MatchManager::Instance();
        MatchFoundPopup::Hooks::PlayVoice = [this](std::string_view key) { Note(std::string("voice ") + std::string(key)); };
        MatchFoundPopup::Hooks::PlayMatchFoundMusic = [this] { Note("music"); };
        MatchFoundPopup::Hooks::LoadingAndStartGame = [this](std::function<void()> after) {
            Note("start");
            afterLoading = std::move(after);
        };
    }
    ~MatchFoundTest() override {
        MatchFoundPopup::Hooks::Reset();
        BackButtonOverrideHandler::ClearStack();
    }
    void Note(const std::string& what) {
        log.push_back(what);
        frames.push_back(frame);
    }
    // The frame at which the entry was noted (-1: never).
    int At(const std::string& what) const {
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i] == what) return frames[i];
        return -1;
    }
    // Steps to the given time from the opening (60 frames a second).
    void Until(double seconds) {
        while (frame < static_cast<int>(seconds * 60 + 0.5)) {
            eng.Step(1.0 / 60);
            ++frame;
        }
    }
    MatchFoundPopup* Open() {
        popup = PopupManager::Instance()->ShowPopup<MatchFoundPopup>();
        frame = 0;
        return popup;
    }
    std::vector<std::string> PosterNames() const {
        std::vector<std::string> names;
        for (const auto& e : popup->MatchFoundStadium->PosterElements)
            if (e.Poster->GetGameObject().ActiveSelf()) names.push_back(e.Poster->UserName());
        return names;
    }
    MatchManager* match = nullptr;
    MatchFoundPopup* popup = nullptr;
    std::vector<std::string> log;
    std::vector<int> frames;
    std::function<void()> afterLoading;
    int frame = 0;
};

TEST_F(MatchFoundTest, TimelineOwnPosterFirstAndTheHandOver) {
    match->TeamInfo = MatchManager::TeamPlayers{Player(7, "Bera"), Player(Me, "Myself"), Player(8, "Cato")};
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(popup->IsCloseAfterMatchSuccess);
    EXPECT_TRUE(popup->MatchFoundAlert->ActiveSelf());
    EXPECT_FALSE(popup->MatchFoundStadium->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->MatchFoundBackground1->GetColor(), engine::Color::White());  // no runtime config: not a grimoire match
    Until(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"voice Match", "music"}));
    EXPECT_NEAR(At("voice Match"), 30, 1);
    EXPECT_NEAR(At("music"), 60, 1);
    EXPECT_FALSE(popup->MatchFoundAlert->ActiveSelf());
    EXPECT_TRUE(popup->MatchFoundStadium->GetGameObject().ActiveSelf());
    ASSERT_TRUE(match->TeamInfo);
    EXPECT_EQ((*match->TeamInfo)[0]->playerUID, Me);  // reordered in place
    EXPECT_EQ((*match->TeamInfo)[1]->playerUID, 7);
    EXPECT_EQ(popup->MatchFoundStadium->PosterShowCount(), 3);
    Until(2.42);
    EXPECT_NEAR(At("voice MedusaOutgameSig"), 144, 1);
    // The own poster at 2.7 s with its flash, the others 0.25 s later.
    Until(2.75);
    EXPECT_EQ(PosterNames(), (std::vector<std::string>{"Myself", "Bera", "Cato"}));
    // The back key and a tap on the blocker do nothing.
    eng.GetInput().KeyDown(engine::KeyCode::Escape);
    Until(2.8);
    eng.GetInput().KeyUp(engine::KeyCode::Escape);
    engine::PointerEventData tap;
    popup->Blocker()->OnPointerClick(tap);
    Until(5.97);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 1u);
    EXPECT_EQ(log.size(), 3u);
    Until(6.02);
    EXPECT_NEAR(At("start"), 360, 1);
    ASSERT_TRUE(afterLoading);
    // The scene change to the match ends the presentation (the popups outlive scenes): closed,
    // the grimoire object back home.
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 1u);
    eng.Scenes().LoadScene("MatchStandIn");
    Until(6.1);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
    EXPECT_EQ(popup->GrimoireObject->GetTransform().Parent(), &popup->OriginalGrimoireParent->GetTransform());
}

TEST_F(MatchFoundTest, SoloAndTeamsLargerThanThePosters) {
    match->TeamInfo = MatchManager::TeamPlayers{Player(Me, "Myself")};
    Open();
    Until(3.5);
    EXPECT_EQ(PosterNames(), std::vector<std::string>{"Myself"});
    popup->Close();
    // Five entries and an empty one for three posters: three shown, the rest logged and left out.
    frames.clear();
    match->TeamInfo = MatchManager::TeamPlayers{Player(1, "A"), std::nullopt, Player(2, "B"), Player(Me, "Myself"), Player(3, "C"),
                                                Player(4, "D")};
    log.clear();
    Open();
    Until(3.5);
    EXPECT_EQ(PosterNames(), (std::vector<std::string>{"Myself", "A", "B"}));
    // A popup closed before 6 s never starts the match.
    popup->Close();
    Until(7);
    EXPECT_EQ(At("start"), -1);
}

TEST(MatchFoundMoveToFront, InPlace) {
    MatchManager::TeamPlayers list{Player(1, "a"), Player(2, "b"), Player(3, "c")};
    MatchFoundPopup::MoveItemToFront(list, Player(3, "c"));
    EXPECT_EQ(list[0]->playerUID, 3);
    EXPECT_EQ(list[1]->playerUID, 1);
    MatchFoundPopup::MoveItemToFront(list, Player(3, "c"));  // already first
    EXPECT_EQ(list[0]->playerUID, 3);
    MatchFoundPopup::MoveItemToFront(list, Player(9, "x"));  // not there
    EXPECT_EQ(list.size(), 3u);
}

}  // namespace
