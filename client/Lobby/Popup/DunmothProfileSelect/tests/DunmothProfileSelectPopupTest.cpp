// The linked-account picture popup: tabs wait for the picture list, which sets the picks to the
// equipped URLs; the cells of each tab with their marks; picks, previews and the apply/select
// buttons; the request carries the picked collectible ids (empty for an unpicked kind).
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/DunmothProfileSelect/DunmothProfileSelectPopup.h"
#include "client/User/ItemStructure.h"
#include "protocol/C2G/CollectibleImage.h"

namespace lobbytest {
namespace {

// Registers the popup's prefab and holds the steps the tests share: open the popup and start its
// set-up, deliver a picture list, and read back the URLs of the cells on show.
class DunmothProfileSelectTest : public LobbyTest {
protected:
    DunmothProfileSelectTest() {
        // The fixture is constructed anew for each test, while a function-level static is
        // initialised once, so the prefab is registered a single time per process.
        static const bool registered = (RegisterDunmothProfileSelectPopup(), true);
        (void)registered;
    }
    // Returns null when the opened page is not this popup, so a test asserts on the pointer before
    // using it. Setup has already run on return, which leaves the popup waiting for its list.
    DunmothProfileSelectPopup* Open() {
        Connect();
        auto* popup = dynamic_cast<DunmothProfileSelectPopup*>(LobbyPages::OpenPopup(DunmothProfileSelectPopup::ResourcePath));
        if (popup != nullptr) popup->Setup();
        return popup;
    }
    // Hands the response straight to the client, so a test decides the exact moment the wait ends.
    // Stickers and patterns alternate on purpose: a tab that failed to filter by kind would show
    // the wrong cells, not merely the wrong order.
    void ListArrives() {
        C2G::GetNftImageRawCollectionsRes res;
        auto& images = rk::proto::EnsurePresent(res.images);
        auto picture = [](NftImageProfileType type, const char* id, const char* url) {
            C2G::PNftImageRaw p;
            p.imageType = type;
            p.nftId = id;
            p.imageUrl = url;
            return p;
        };
        images.push_back(picture(NftImageProfileType::Sticker, "s1", "file:///s1.png"));
        images.push_back(picture(NftImageProfileType::Pattern, "p1", "file:///p1.png"));
        images.push_back(picture(NftImageProfileType::Sticker, "s2", "file:///s2.png"));
        images.push_back(picture(NftImageProfileType::Pattern, "p2", "file:///p2.png"));
        Dispatch(res);
    }
    // Keeps the cell order, so a comparison checks both the filter and the positions. The leading
    // empty URL is the no-picture cell.
    static std::vector<std::string> Urls(const DunmothProfileSelectPopup& popup) {
        std::vector<std::string> out;
        for (const auto& c : popup.Cells()) out.push_back(c->Url);
        return out;
    }
};

TEST_F(DunmothProfileSelectTest, WaitsForTheListThenShowsTheEquippedSticker) {
    // The equipped URLs are set before the list arrives, because the arrival is what copies them
    // into the picks.
    session->Item->SelectedStickerUrl = "file:///s2.png";
    session->Item->SelectedPatternUrl = "";
    DunmothProfileSelectPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->StickerTab->Interactable());
    EXPECT_FALSE(popup->isContentPrepared());
    ASSERT_TRUE(StepUntil([&] { return !Received<C2G::GetNftImageRawCollectionsReq>().empty(); }));
    ListArrives();
    EXPECT_TRUE(popup->isContentPrepared());
    EXPECT_TRUE(popup->StickerTab->Interactable());
    EXPECT_EQ(Urls(*popup), (std::vector<std::string>{"", "file:///s1.png", "file:///s2.png"}));
    // Index 2 is s2: the no-picture cell takes index 0 and s1 takes index 1.
    const StickerButton& equipped = *popup->Cells()[2];
    EXPECT_TRUE(equipped.EquippedImage->ActiveSelf());
    EXPECT_TRUE(equipped.SelectedFrameImage->ActiveSelf());
    EXPECT_TRUE(equipped.IsOn());
    EXPECT_FALSE(popup->Cells()[1]->EquippedImage->ActiveSelf());
    EXPECT_TRUE(popup->StickerPreview->GetGameObject().ActiveSelf());
    // No pattern is equipped here, yet its preview shows, because one picked kind is enough to
    // keep both previews on.
    EXPECT_TRUE(popup->PatternPreview->GetGameObject().ActiveSelf());
    // The pick still equals what is equipped, so apply shows and select stays hidden; the two swap
    // once the pick differs.
    EXPECT_TRUE(popup->ApplyButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->SelectButton->GetGameObject().ActiveSelf());
    // The none cell: no sticker and no pattern hide both previews; the choice differs.
    popup->Cells()[0]->SetIsOn(true);
    EXPECT_EQ(popup->selectedSticker().Url, "");
    EXPECT_FALSE(popup->StickerPreview->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->PatternPreview->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->SelectButton->GetGameObject().ActiveSelf());
}

TEST_F(DunmothProfileSelectTest, APatternPickSendsTheStickerPairAsItIs) {
    session->Item->SelectedStickerUrl = "file:///s1.png";
    DunmothProfileSelectPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ListArrives();
    popup->PatternTab->onClick.Invoke();
    EXPECT_EQ(Urls(*popup), (std::vector<std::string>{"", "file:///p1.png", "file:///p2.png"}));
    EXPECT_TRUE(popup->StickerTabOff->ActiveSelf());
    EXPECT_FALSE(popup->PatternTabOff->ActiveSelf());
    // On the pattern tab index 2 is p2, again counted after the no-picture cell.
    popup->Cells()[2]->SetIsOn(true);
    EXPECT_EQ(popup->selectedPattern().NftId, "p2");
    // Back to stickers: the equipped sticker is still the pick.
    popup->StickerTab->onClick.Invoke();
    EXPECT_TRUE(popup->Cells()[1]->SelectedFrameImage->ActiveSelf());
    // The first answer is a refusal, to show that an error leaves the popup open and able to send
    // again.
    C2G::SetNftImageToProfileRes refused;
    refused.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    server.ReplyTo(MsgType::CtoG_SetNftImageToProfileReq, refused);
    popup->SelectButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::SetNftImageToProfileReq>().size() == 1; }));
    // The refusal arrives and is handled before the next request.
    const auto until = std::chrono::steady_clock::now() + 400ms;
    // The condition is only a deadline, so this keeps stepping for 400 ms and gives the refusal
    // time to be handled; the return value does not matter.
    StepUntil([&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_FALSE(popup->Result().has_value());
    const auto sent = Received<C2G::SetNftImageToProfileReq>().back();
    // The sticker pick came from the equipped URL and was never tapped, so it has no collectible
    // id to send, although its cell is marked as selected.
    EXPECT_EQ(rk::proto::OrDefault(sent.stickerNftId), "");
    EXPECT_EQ(rk::proto::OrDefault(sent.patternNftId), "p2");
    server.ReplyTo(MsgType::CtoG_SetNftImageToProfileReq, C2G::SetNftImageToProfileRes{});
    popup->SelectButton->onClick.Invoke();
    // The same button with a successful answer now gives the popup a result, which shows that the
    // refusal did not block a second try.
    ASSERT_TRUE(StepUntil([&] { return popup->Result().has_value(); }));
    // The picks survive the close.
    EXPECT_EQ(popup->selectedPattern().NftId, "p2");
    // Closing releases the cells while the picks stay.
    EXPECT_TRUE(popup->Cells().empty());
}

}  // namespace
}  // namespace lobbytest
