// The awakening popup on the fake game server: the cost and its tint, the click checks in order
// (unlinked first), the pre-mint and the 30 s wait, the complete-mint push (refresh, callback,
// close), a refused refresh (Fail, the retry toast) and a press after it.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/AwakeningPopup/AwakeningPopup.h"
#include "client/User/BasicStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/PilotStructure.h"
#include "protocol/C2G/LinkedAccount.h"

namespace lobbytest {
namespace {

class AwakeningPopupTest : public LobbyTest {
protected:
    AwakeningPopupTest() {
        static const bool registered = (RegisterAwakeningPopup(), true);
        (void)registered;
        usertest::LoadTexts({{"Dunmoth_Toast_ConnectFirst", "connect first"}, {"Currency_ShortCut_Desc", "no cores"}});
        PilotTableRow row;
        row.UnitId = 101;
        row.ReleaseState = 2;
        row.AwakeningCoreType = 31;
        row.AscensionGroupId = 1;
        usertest::Load<PilotTable>({row});
        AscensionGroupTableRow line;
        line.Group = 1;
        usertest::Load<AscensionGroupTable>({line, line, line});
    }
    AwakeningPopup* Open(std::int64_t preMint) {
        PilotData p(101);
        p.Lv = 3;
        p.PreMintReqId = preMint;
        session->Pilot->Entries = {p};
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        auto* popup = dynamic_cast<AwakeningPopup*>(LobbyPages::OpenPopup(AwakeningPopup::ResourcePath));
        if (popup == nullptr) return nullptr;
        popup->SetAwakeningPopup(101, "", [this](const std::string& id) { minted.push_back(id); });
        return popup;
    }
    std::vector<std::string> minted;
};

TEST_F(AwakeningPopupTest, ChecksPaidCostWaitAndThePush) {
    AwakeningPopup* popup = Open(7);  // paid already: cost 0, white without cores
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->elements.size(), 3u);
    for (const auto& line : popup->elements) EXPECT_FALSE(line->Grayscale());
    EXPECT_EQ(popup->MintingTicketAmountText->GetText(), "0");
    EXPECT_EQ(popup->MintingTicketAmountText->GetColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE(popup->AwakeningConfirmButton->GetGameObject().ActiveSelf());

    popup->OnClickAwakeningButton();  // not linked: the toast first
    EXPECT_EQ(Toast(), "connect first");
    EXPECT_FALSE(popup->Minting());
    session->Basic->DunmothId = "dm-1";
    popup->OnClickAwakeningButton();
    EXPECT_TRUE(popup->Minting());
    ASSERT_TRUE(StepUntil([&] { return !Received<C2G::PreMintReq>().empty(); }));
    EXPECT_TRUE(Received<C2G::PreMintReq>()[0].isReTry);
    // No push within 30 s of frame time: the wait ends, the popup stays open.
    Frames(1900);
    EXPECT_FALSE(popup->Minting());
    EXPECT_EQ(popup->mintingProcessState, AwakeningPopup::MintingProcessState::Ready);
    EXPECT_FALSE(popup->Result().has_value());

    // A refused refresh: Fail and the retry toast; then a success: the callback and the close.
    C2G::ManualRefreshNFTInventoryRes refused;
    refused.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    server.ReplyTo(MsgType::CtoG_ManualRefreshNFTInventoryReq, refused);
    C2G::CompleteMintSig push;
    push.nftId = "nft-new";
    push.isSuccess = false;
    Dispatch(push);
    ASSERT_TRUE(StepUntil([&] { return popup->mintingProcessState == AwakeningPopup::MintingProcessState::Fail; }));
    EXPECT_EQ(Toast(), AwakeningPopup::RetryToast);
    EXPECT_EQ(Received<C2G::ManualRefreshNFTInventoryReq>()[0].pilotMasterId, 101);
    popup->OnClickAwakeningButton();  // after Fail: sends again, no wait
    Frames(2);
    EXPECT_FALSE(popup->Minting());
    server.ReplyTo(MsgType::CtoG_ManualRefreshNFTInventoryReq, C2G::ManualRefreshNFTInventoryRes{});
    Dispatch(push);
    ASSERT_TRUE(StepUntil([&] { return !minted.empty(); }));
    EXPECT_EQ(minted, (std::vector<std::string>{"nft-new"}));
    EXPECT_EQ(popup->mintingProcessState, AwakeningPopup::MintingProcessState::Success);
    EXPECT_TRUE(popup->Result().has_value());
}

TEST_F(AwakeningPopupTest, UnpaidCostNeedsACore) {
    AwakeningPopup* popup = Open(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->MintingTicketAmountText->GetText(), "1");
    EXPECT_NE(popup->MintingTicketAmountText->GetColor(), (engine::Color{1, 1, 1, 1}));
    session->Basic->DunmothId = "dm-1";
    popup->OnClickAwakeningButton();
    EXPECT_EQ(Toast(), "no cores");
    EXPECT_FALSE(popup->Minting());
    // A collectible key hides the confirm button.
    popup->SetAwakeningPopup(101, "nft-1", {});
    EXPECT_FALSE(popup->AwakeningConfirmButton->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace lobbytest
