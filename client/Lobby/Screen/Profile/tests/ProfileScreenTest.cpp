// The profile page and the rename popup: the own card from the account (only pilots with
// trophies count), another player's card (stable top three, the tier of an earlier season, the
// poster), the pencil mark of a ready party member, the picture branches; the rename's checks in
// order, the confirm instance and the reply.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/UsernameChange/UsernameChangePopup.h"
#include "client/Lobby/Screen/Profile/ProfileScreen.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RankGameStructure.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/Profile.h"
#include "tables/ConfigTable.h"

namespace lobbytest {
namespace {

// Builds one entry of another player's pilot list. Both optional parts are made present first, so
// a test that wants an absent pilot must use an empty optional instead. The skin id is derived
// from the pilot id: pilot 101 gets skin 1011.
PilotFullInfo Pilot(int id, int trophy, int plays) {
    PilotFullInfo p;
    auto& base = rk::proto::EnsurePresent(p.pilotBaseInfo);
    base.PilotMasterID = id;
    base.Trophy = trophy;
    base.SkinMasterID = id * 10 + 1;
    rk::proto::EnsurePresent(p.pilotPlayLogInfo).GamePlayCount = plays;
    return p;
}

class ProfileScreenTest : public LobbyTest {
protected:
    ProfileScreenTest() {
        // GoogleTest constructs a new fixture for each test, so the registrations sit in the
        // initializer of a function static and run once per process.
        static const bool registered = [] {
            RegisterProfileScreen();
            RegisterUsernameChangePopup();
            return true;
        }();
        (void)registered;
        // The failure and success texts map to their own keys, so a test can compare a toast with
        // the key and does not depend on any translation. The confirm title is the one entry whose
        // text differs from its key.
        usertest::LoadTexts({{"NickNameChangeFail_UI_Guide", "NickNameChangeFail_UI_Guide"},
                             {"NickNameChangeFail_UI_Guide2", "NickNameChangeFail_UI_Guide2"},
                             {"Profile_UI_Guide1", "Profile_UI_Guide1"},
                             {"NickNameChangeConfirm_UI_Title", "Confirm"}});
        // Names of digits and Latin letters.
        usertest::Load<RegexTable>({{1, "[\\u0030-\\u0039]", true, true}, {2, "[\\u0041-\\u005A]", true, true},
                                    {3, "[\\u0061-\\u007A]", true, true}});
        // The cost is deliberately not whole. Both arguments say 100.5: the second is the 16.16
        // fixed-point form, 100 * 65536 + 32768. The tooltip test relies on the half when it
        // expects a cost of 100.
        ConfigTableRow cost;
        cost.ID = "ChangeName_Cost";
        cost.Value = Real(100.5f, (100 << 16) + (1 << 15));
        usertest::Load<ConfigTable>({cost});
    }
    // Brings up connection, lobby and page in that order and returns null as soon as a step fails,
    // which is why each test asserts on the result first. Without data the page shows the own
    // card. Account data a test wants on the first drawing must be set before this call.
    ProfileScreen* Open(std::shared_ptr<ProfileScreenData> data = {}) {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        if (!LobbyPages::OpenScreen(ProfileScreen::ResourcePath, data)) return nullptr;
        Frames(3);
        return UIController::Instance()->GetScreen<ProfileScreen>();
    }
    // Sets a balance by dispatching the server's currency message, so the account changes through
    // its normal handler and not by a direct write. An open rename popup is not told here; the
    // tests set the balance before opening one, or before the press that should see it.
    void Hold(CurrencyType type, int amount) {
        C2G::ChangeCurrencySig sig;
        CurrencyInfo info;
        info.amount = amount;
        rk::proto::EnsurePresent(sig.currencies).Insert(type, info);
        Dispatch(sig);
    }
    // Picks the rename popups out of the active ones by their dynamic type. A closed or replaced
    // popup may still be listed until some frames have run, so the tests step two frames before
    // they count. The pointers are borrowed from the popup manager and must not be used once their
    // popup has gone.
    std::vector<UsernameChangePopup*> Renames() const {
        std::vector<UsernameChangePopup*> out;
        for (const auto& p : PopupManager::Instance()->ActivePopups())
            if (auto* r = dynamic_cast<UsernameChangePopup*>(p.Popup.Get())) out.push_back(r);
        return out;
    }
    // An unset picture counts as not shown. The test looks at the object's own active flag, so a
    // hidden parent does not make it false.
    static bool Shown(const engine::Ref<engine::Image>& i) { return i && i->GetGameObject().ActiveSelf(); }
};

TEST_F(ProfileScreenTest, OwnCardCountsOnlyPilotsWithTrophies) {
    session->Pilot->Entries = {PilotData(101), PilotData(102)};
    // The first pilot has battles and wins but no trophies yet, so the zeros expected below prove
    // that the filter works on trophies and not on plays.
    session->Pilot->Entries[0].PlayCount = 9;
    session->Pilot->Entries[0].WinCount = 2;
    ProfileScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsMe());
    EXPECT_TRUE(screen->Pilots().empty());
    EXPECT_EQ(screen->TotalBattleCount->GetText(), "0");
    EXPECT_EQ(screen->FirstPlaceText->GetText(), "0");
    EXPECT_EQ(screen->TrophyCount->GetText(), "0");
    EXPECT_FALSE(Shown(screen->FirstRakmoorIcon) || Shown(screen->SecondRakmoorIcon) || Shown(screen->ThirdRakmoorIcon));
    EXPECT_EQ(screen->UserNameText->GetText(), "Myself");
    EXPECT_EQ(screen->UserIdText->GetText(), "#ME");
    EXPECT_TRUE(Shown(screen->ProfileSettingIcon));
    EXPECT_TRUE(Shown(screen->UserNameIcon));
    // Trophies bring the pilot in; battles and first places are its sums.
    session->Pilot->Entries[0].Trophy = 50;
    // The account entry was changed directly, which redraws nothing; Setup reads the account
    // again. Pilot 102 still has no trophies, so the list holds one pilot and the sums are those
    // of pilot 101 alone: 9 battles, 2 first places.
    screen->Setup();
    EXPECT_EQ(screen->Pilots().size(), 1u);
    EXPECT_EQ(screen->TotalBattleCount->GetText(), "9");
    EXPECT_EQ(screen->FirstPlaceText->GetText(), "2");
    EXPECT_TRUE(Shown(screen->FirstRakmoorIcon));
    EXPECT_FALSE(Shown(screen->SecondRakmoorIcon));
    EXPECT_EQ(screen->poster->UnitId(), 101);
    // The tag button copies the tag with "#".
    screen->UserIdButton->onClick.Invoke();
    EXPECT_EQ(eng.GetDevice().Clipboard(), "#ME");
}

TEST_F(ProfileScreenTest, AnotherPlayersCard) {
    // The current season is 4 while the card's last ranked season is 3. Its 2500 points therefore
    // must not count, and the tier points expected below are 0.
    session->RankGame->RankGameSeasonInfo.seasonMasterID = 4;
    FriendPlayerInfoDetail detail;
    detail.PlayerUID = 77;
    detail.PlayerName = "Other";
    detail.PlayerTag = "OTH";
    detail.TrophyCount = 320;
    detail.FirstCount = 6;
    detail.LastRankSeasonMasterId = 3;  // an earlier season
    detail.LastRankSeasonPoint = 2500;
    auto& pilots = rk::proto::EnsurePresent(detail.PilotFullInfos);
    pilots.emplace_back(Pilot(101, 100, 4));
    pilots.emplace_back(Pilot(102, 200, 5));
    pilots.emplace_back(Pilot(103, 100, 6));
    // An absent pilot in the list has to be passed over: the battle count stays 4 + 5 + 6 = 15 and
    // the top three are still filled.
    pilots.emplace_back(std::nullopt);
    auto data = std::make_shared<ProfileScreenData>();
    data->playerInfo = detail;
    ProfileScreen* screen = Open(data);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsMe());
    EXPECT_EQ(screen->UserNameText->GetText(), "Other");
    EXPECT_EQ(screen->UserIdText->GetText(), "#OTH");
    EXPECT_EQ(screen->TrophyCount->GetText(), "320");
    EXPECT_EQ(screen->TotalBattleCount->GetText(), "15");
    EXPECT_EQ(screen->FirstPlaceText->GetText(), "6");
    EXPECT_FALSE(screen->UserNameButton->Interactable());
    EXPECT_FALSE(screen->DunmothConnectButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Shown(screen->ProfileSettingIcon) || Shown(screen->UserNameIcon));
    EXPECT_EQ(screen->TierPoint(), 0);
    EXPECT_TRUE(Shown(screen->ThirdRakmoorIcon));
    // Pilot 102 leads with 200 trophies against 100 for the two others, so it takes the poster
    // although it stands second in the list.
    EXPECT_EQ(screen->poster->UnitId(), 102);
    EXPECT_EQ(screen->poster->UserName(), "Other");
    // Sticker only: the icon gives way to the sticker and the default pattern.
    screen->ChangeDunmothProfile("http://127.0.0.1:9/sticker.png", "");
    // No frame runs between the call and these checks, so the pictures have to switch at once and
    // not when a download ends.
    EXPECT_FALSE(Shown(screen->ProfileIcon));
    EXPECT_TRUE(Shown(screen->StickerIcon) && Shown(screen->PatternIcon));
    screen->ChangeDunmothProfile("", "");
    EXPECT_TRUE(Shown(screen->ProfileIcon));
    EXPECT_FALSE(Shown(screen->StickerIcon));
    // Equal trophies keep the list order in the top three.
    std::vector<SimplePilotData> tie(2);
    // Both entries keep the same default trophies and differ in id alone. A sort that is not
    // stable could put 6 on the poster.
    tie[0].Id = 5;
    tie[1].Id = 6;
    screen->UpdateTopRakmoorsIcon(tie, nullptr);
    EXPECT_EQ(screen->poster->UnitId(), 5);
}

TEST_F(ProfileScreenTest, APartyMemberWhoIsReadyHasNoPencil) {
    auto host = Member(5, true);
    auto me = Member(Me);
    me.isReady = true;
    JoinParty({host, me});
    ProfileScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Shown(screen->UserNameIcon));
    // The copy in the party has to be replaced too, since changing the local member alone does not
    // reach it. The page is then told by hand through OnTeamUpdated.
    me.isReady = false;
    JoinParty({host, me});
    screen->OnTeamUpdated();
    EXPECT_TRUE(Shown(screen->UserNameIcon));
}

TEST_F(ProfileScreenTest, RenameChecksConfirmStepAndReply) {
    ProfileScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The ticket must be held before the popup opens: it makes the popup offer the free change and
    // hide the diamond cost.
    Hold(CurrencyType::NameChangeTicket, 1);
    screen->UserNameButton->onClick.Invoke();
    ASSERT_EQ(Renames().size(), 1u);
    UsernameChangePopup* input = Renames()[0];
    EXPECT_FALSE(input->IsConfirm());
    EXPECT_TRUE(input->FreeChangeCount->GetGameObject().ActiveSelf());
    EXPECT_FALSE(input->ConfirmButtonCostGroup->ActiveSelf());
    // The current name: refused with its toast.
    input->ConfirmButton->onClick.Invoke();
    EXPECT_EQ(Toast(), "NickNameChangeFail_UI_Guide2");
    // A new name: a second instance in confirm mode replaces the first.
    input->InputFieldFilter->SetForceInputText("Renamed");
    input->ConfirmButton->onClick.Invoke();
    // These frames let the first popup go. From here on the pointer to it is stale, and the list
    // should hold the confirm instance alone.
    Frames(2);
    ASSERT_EQ(Renames().size(), 1u);
    UsernameChangePopup* confirm = Renames()[0];
    EXPECT_TRUE(confirm->IsConfirm());
    EXPECT_EQ(confirm->ConfirmUserNameText->GetText(), "Renamed");
    C2G::ChangeNameRes res;
    res.changedName = "Renamed";
    // The reply is set up before the press, so it is waiting when the request goes out.
    server.ReplyTo(MsgType::CtoG_ChangeNameReq, res);
    confirm->ConfirmButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return session->Basic->Name == "Renamed"; }));
    // Exactly one request shows that the two presses in the input popup sent nothing; the confirm
    // step is what sends the name.
    ASSERT_EQ(Received<C2G::ChangeNameReq>().size(), 1u);
    EXPECT_EQ(rk::proto::OrDefault(Received<C2G::ChangeNameReq>()[0].newName), "Renamed");
    EXPECT_EQ(screen->UserNameText->GetText(), "Renamed");
    EXPECT_EQ(Toast(), "Profile_UI_Guide1");
    Frames(2);
    EXPECT_TRUE(Renames().empty());
}

TEST_F(ProfileScreenTest, RenameWithoutMeansShowsTheTooltipAndAnEmptyNameIsRefused) {
    ProfileScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->UserNameButton->onClick.Invoke();
    ASSERT_EQ(Renames().size(), 1u);
    UsernameChangePopup* popup = Renames()[0];
    EXPECT_EQ(popup->Cost(), 100);  // the fraction dropped
    // One diamond short of the cost of 100, to test the boundary. The popup is closed and opened
    // again so that the new one is drawn with this balance.
    Hold(CurrencyType::FreeDiamond, 99);
    popup->Close();
    Frames(2);
    screen->UserNameButton->onClick.Invoke();
    popup = Renames()[0];
    EXPECT_NE(popup->ConfirmButtonCostText->GetColor(), engine::Color::White());
    EXPECT_TRUE(popup->ConfirmButtonCostGroup->ActiveSelf());
    popup->InputFieldFilter->SetForceInputText("Another");
    popup->ConfirmButton->onClick.Invoke();
    EXPECT_TRUE(popup->CurrencyTooltip->GetGameObject().ActiveSelf());
    // With a ticket in hand the change can be paid for, so the next press gets past the tooltip
    // and reaches the checks of the name.
    Hold(CurrencyType::NameChangeTicket, 1);
    session->Basic->Name = "";
    popup->InputFieldFilter->SetForceInputText("Another");
    popup->ConfirmButton->onClick.Invoke();
    EXPECT_EQ(Toast(), "NickNameChangeFail_UI_Guide");
    // Covers both presses: lack of means and a refused name are each settled on the client,
    // without a request.
    EXPECT_TRUE(Received<C2G::ChangeNameReq>().empty());
}

}  // namespace
}  // namespace lobbytest
