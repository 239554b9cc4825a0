// The reward reveal: the queue built from a reply's deltas, the claiming popups' timelines and
// presses, the exchanged notice and grid badge, the box drop, the grid, and a whole purchase over
// the fake game server ending in its reveal.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyAccountPopups.h"
#include "client/Lobby/Popup/BoxOpenPopup/BoxOpenPopup.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Currencies.h"
#include "client/Lobby/Popup/PurchaseItemPopup/PurchaseItemPopup.h"
#include "client/Lobby/tests/LobbyTestFixture.h"
#include "client/Lobby/tests/PaletteProvider.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/GameSettings.h"
#include "client/User/ItemStructure.h"
#include "client/User/ShopStructure.h"
#include "platform/engine/Input.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/Shop.h"
#include "tables/ItemTables.h"
#include "tables/RewardTables.h"
#include "tables/ShopTables.h"

namespace lobbytest {
namespace {

// The after value is the account's total once the change is applied. The queue derives Before from
// it.
PRewardDelta Delta(RewardType type, int id, std::int64_t delta, std::int64_t after) {
    PRewardDelta d;
    d.ERewardType = type;
    d.MasterID = id;
    d.DeltaValue = delta;
    d.AfterValue = after;
    return d;
}

// Without exchanges the optional list stays absent rather than present and empty. The result is
// optional because a RewardDeltas element may itself be empty, which the queue test uses.
std::optional<PFinalRewardDeltaPerItem> Entry(PRewardDelta origin, std::vector<PRewardDelta> exchanges = {}) {
    PFinalRewardDeltaPerItem e;
    e.OriginDelta = origin;
    if (!exchanges.empty()) {
        auto& list = rk::proto::EnsurePresent(e.ExchangeDeltas);
        for (const auto& x : exchanges) list.emplace_back(x);
    }
    return e;
}

// Each test starts from the same small set of tables, plays rewards through the session's entry
// point and drives the popups with real taps and stepped time.
class BoxOpenPopupTest : public LobbyTest {
protected:
    BoxOpenPopupTest() {
        // The fixture is constructed anew for each test, but the prefabs must be registered only
        // once per process, so a function-local static guards the calls.
        static const bool registered = [] {
            RegisterPurchaseItemPopup();
            RegisterItemClaimingPopup();
            RegisterBoxOpenPopup();
            return true;
        }();
        (void)registered;
        InstallPalette(eng);
        std::vector<std::pair<std::string, std::string>> texts{{"Currency_Gold_Desc", "Gold coins"}, {"PassPoint", "Pass points"}};
        usertest::LoadTexts(texts);
        DefCurrencyTableRow gold;
        gold.ID = CurrencyType::Gold;
        gold.Desc = "Currency_Gold_Desc";
        usertest::Load<DefCurrencyTable>({gold});
        // The only ratio row: a Currency reward of grade 0 turns into 50 gold per exchanged unit.
        // PassPoint has no row on purpose, as the bad data test relies on that.
        ExchangeRatioTableRow ratio;
        ratio.RewardType = RewardType::Currency;
        ratio.Grade = 0;
        ratio.ExchangeCurrencyType = CurrencyType::Gold;
        ratio.Amount = 50;
        usertest::Load<ExchangeRatioTable>({ratio});
        // Item 8001 points to package 901, whose opening sequence is on, so Play(8001, ...) drops
        // a box. Play(0, ...) matches no item row and goes straight to the first reward.
        ItemTableRow boxItem;
        boxItem.ID = 8001;
        boxItem.DisplayRef = "Package";
        boxItem.DisplayRefID = 901;
        usertest::Load<ItemTable>({boxItem});
        PackageTableRow package;
        package.ID = 901;
        package.OpeningSequence = true;
        usertest::Load<PackageTable>({package});
        SetAccountPopups(std::make_shared<LobbyAccountPopups>());
        (void)PopupManager::Instance();
    }
    // The palette is shared static state, so it is reset before the next test installs its own.
    ~BoxOpenPopupTest() override { UIColorPalette::Reset(); }

    template <typename T>
    T* Top() const {
        // The last entry is the topmost popup. The result is null both when nothing is open and
        // when the top popup is of another type.
        const auto& open = PopupManager::Instance()->ActivePopups();
        return open.empty() ? nullptr : dynamic_cast<T*>(open.back().Popup.Get());
    }
    // Searches the whole stack, because during the reveal a claiming popup lies above the box
    // popup and Top would not find it.
    BoxOpenPopup* Box() const {
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (auto* box = dynamic_cast<BoxOpenPopup*>(entry.Popup.Get())) return box;
        return nullptr;
    }
    // Presses the centre of the 1280x720 screen and steps one frame so the press is handled. Each
    // tap therefore also moves time on by 1/60 s.
    void Tap() {
        eng.GetInput().Tap({640, 360});
        eng.Step(1.0 / 60);
    }
    void Seconds(double s) {
        // Steps of 0.05 s. The small margin keeps rounding in the running sum from adding a step:
        // 0.2 s gives four steps, not five.
        for (double t = 0; t < s - 1e-9; t += 0.05) eng.Step(0.05);
    }
    // Wraps the deltas as a reply holding a single item. The item id alone decides whether a box
    // comes first.
    void Play(std::int32_t itemId, const RewardDeltas& deltas) {
        RewardDeltaMap map;
        map.Insert(itemId, deltas);
        SessionData::ItemStructure::PlayRewardReceivingSequence(map);
        Frames(2);
    }
};

TEST_F(BoxOpenPopupTest, TheQueueSplitsExchangesAndDropsWhatItCannotShow) {
    struct Case {
        const char* name;
        RewardDeltas deltas;
        std::vector<std::array<int, 3>> expected;  // amount, exchanged, before
    };
    // An exchange delta with the reward's own type and id is the part that was kept. In the first
    // case 1 of 3 is kept, so Amount is 1, ExchangedAmount 3 - 1 = 2 and Before 10 - 1 = 9. In the
    // second the exchange is another currency, so nothing is kept: 0, 3 and 10 - 0 = 10. The floor
    // case would give 100 - 500 = -400.
    const Case cases[] = {
        {"3 with 1 kept", {Entry(Delta(RewardType::Currency, 1, 3, 10), {Delta(RewardType::Currency, 1, 1, 10)})}, {{1, 2, 9}}},
        {"currency only", {Entry(Delta(RewardType::Currency, 1, 3, 10), {Delta(RewardType::Currency, 2, 150, 900)})}, {{0, 3, 10}}},
        {"no exchange", {Entry(Delta(RewardType::Currency, 1, 3, 10))}, {{3, 0, 7}}},
        {"Before floors at 0", {Entry(Delta(RewardType::Currency, 1, 500, 100))}, {{500, 0, 0}}},
        {"low 32 bits", {Entry(Delta(RewardType::Currency, 1, 0x1'0000'0005, 0x1'0000'0009))}, {{5, 0, 4}}},
        {"entries never merge", {Entry(Delta(RewardType::PassPoint, 0, 5, 5)), Entry(Delta(RewardType::PassPoint, 0, 5, 10))}, {{5, 0, 0}, {5, 0, 5}}},
        {"types 11, 12, 13 and unknown are dropped",
         {Entry(Delta(RewardType::Item, 1, 1, 1)), Entry(Delta(RewardType::Trophy, 1, 1, 1)),
          Entry(Delta(RewardType::RewardGroup, 1, 1, 1)), Entry(Delta(static_cast<RewardType>(99), 1, 1, 1))},
         {}},
        {"empty entries are skipped", {std::nullopt, PFinalRewardDeltaPerItem{}}, {}},
    };
    for (const Case& c : cases) {
        const auto queue = BoxOpenPopup::BuildQueue(c.deltas);
        // Must stop the test on a mismatch, since the loop below indexes the expected list by the
        // queue's size.
        ASSERT_EQ(queue.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            EXPECT_EQ(queue[i].Amount, c.expected[i][0]) << c.name;
            EXPECT_EQ(queue[i].ExchangedAmount, c.expected[i][1]) << c.name;
            EXPECT_EQ(queue[i].Before, c.expected[i][2]) << c.name;
        }
    }
}

TEST_F(BoxOpenPopupTest, ClaimingTimelineAndPresses) {
    Play(0, {Entry(Delta(RewardType::Currency, 1, 500, 1500))});
    auto* popup = Top<ItemClaimingPopup_Currencies>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->AmountText->GetText(), "+500");
    EXPECT_EQ(popup->NameText->GetText(), "Gold coins");  // the Desc text
    // The first reward without a box opens with the white flash: not skippable for 0.15 s.
    EXPECT_TRUE(popup->WhiteOut->ActiveSelf());
    EXPECT_FALSE(popup->IsSkippable);
    Tap();  // nothing yet
    EXPECT_EQ(Top<ItemClaimingPopup_Currencies>(), popup);
    EXPECT_FALSE(popup->IsAnimationEnded);
    Seconds(0.2);
    EXPECT_TRUE(popup->IsSkippable);
    // The amount is still hidden here, which shows that the next tap, and not elapsed time, brings
    // up the final picture.
    EXPECT_FALSE(popup->AmountText->GetGameObject().ActiveSelf());
    Tap();  // skips to the final picture, stays open
    EXPECT_TRUE(popup->IsAnimationEnded);
    EXPECT_FALSE(popup->IsSkippable);
    EXPECT_TRUE(popup->AmountText->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(popup->AmountText->Alpha(), 1.0f);
    EXPECT_TRUE(popup->ItemIconWithShiny->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->ExchangedSystemMessage->GetGameObject().ActiveSelf());  // no exchange, never a notice
    BoxOpenPopup* box = Box();
    ASSERT_NE(box, nullptr);
    Tap();  // closes; one reward: no grid, the box popup closes too
    Frames(2);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);

    // Left alone, the reveal ends by itself.
    Play(0, {Entry(Delta(RewardType::Currency, 1, 0, 0))});
    popup = Top<ItemClaimingPopup_Currencies>();
    ASSERT_NE(popup, nullptr);
    // A delta of zero is still revealed; it is not dropped from the queue.
    EXPECT_EQ(popup->AmountText->GetText(), "+0");
    Seconds(1.0);
    EXPECT_TRUE(popup->IsAnimationEnded);
    EXPECT_TRUE(popup->AmountText->GetGameObject().ActiveSelf());
    Tap();
    Frames(2);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
}

TEST_F(BoxOpenPopupTest, BoxedPackageWithAnExchangedDuplicateAndTheGrid) {
    Play(8001, {Entry(Delta(RewardType::Currency, 1, 100, 200)),
                Entry(Delta(RewardType::Currency, 1, 3, 10), {Delta(RewardType::Currency, 1, 1, 10)}),
                Entry(Delta(RewardType::PassPoint, 0, 30, 30))});
    BoxOpenPopup* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->BoxOpenGroup->ActiveSelf());
    // Three rounds take about 0.65 s, well inside DropSeconds (1.15). The further 0.6 s below
    // brings the total to about 1.25 s, past the end of the drop.
    for (int i = 0; i < 3; ++i) {  // presses during the drop are ignored
        Tap();
        Seconds(0.2);
    }
    EXPECT_EQ(box->CurrentStep(), BoxOpenPopup::Step::None);
    Seconds(0.6);
    EXPECT_EQ(box->CurrentStep(), BoxOpenPopup::Step::BoxDropped);
    Tap();  // opens
    EXPECT_EQ(box->CurrentStep(), BoxOpenPopup::Step::BoxOpening);
    // Slightly longer than OpenSeconds (0.2), so no second tap is needed.
    Seconds(0.25);  // the first reward loads on the timer
    EXPECT_EQ(box->CurrentStep(), BoxOpenPopup::Step::ClaimingItems);
    std::vector<std::string> shown;
    std::string notice;
    for (int n = 0; n < 3; ++n) {
        // Fetched again in each round, because the closing tap puts the next reward's popup on
        // top. The third reward is a PassPoint: its popup passes this cast as well, being derived
        // from the currency one.
        auto* popup = Top<ItemClaimingPopup_Currencies>();
        ASSERT_NE(popup, nullptr) << n;
        EXPECT_FALSE(popup->WhiteOut->ActiveSelf()) << "after a box no popup flashes";
        EXPECT_FALSE(popup->IsAnimationEnded) << "the press that opened it did not skip it";
        shown.push_back(popup->AmountText->GetText());
        Seconds(1.5);  // the reveal, then the notice's count-up (0.3 s delay, 0.5 s)
        // Only the second reward has an exchange, so the text kept here comes from its popup.
        if (popup->ExchangedSystemMessage->GetGameObject().ActiveSelf()) notice = popup->ExchangedSystemMessage->AmountText->GetText();
        Tap();
        Frames(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"+100", "+1", "+30"}));
    EXPECT_EQ(notice, "100");  // 2 exchanged x ratio 50, counted up
    // The press that closed the last popup did not skip the grid's appearance.
    ASSERT_EQ(box->CurrentStep(), BoxOpenPopup::Step::ShowResultPlaying);
    ASSERT_EQ(box->TotalRewardList().size(), 3u);
    EXPECT_TRUE(box->TotalRewardList()[1]->Exchanged->ActiveSelf());
    // The badge multiplies by the same ratio as the notice but writes a plus sign in front.
    EXPECT_EQ(box->TotalRewardList()[1]->ExchangedItemAmountText->GetText(), "+100");
    EXPECT_FALSE(box->TotalRewardList()[0]->Exchanged->ActiveSelf());
    Tap();  // shows all at once
    EXPECT_EQ(box->CurrentStep(), BoxOpenPopup::Step::ShowResultEnd);
    for (const auto& cell : box->TotalRewardList()) EXPECT_FLOAT_EQ(cell->Group->Alpha(), 1.0f);
    Tap();  // closes
    Frames(2);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
}

TEST_F(BoxOpenPopupTest, MusicLevelFollowsTheRewardOnlyWithTheSettingOn) {
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->MusicMixer);
    for (const bool on : {true, false}) {
        GameSettings::BGMEnabled().Set(on);
        // A known level set beforehand tells a popup that changed the music from one that left it
        // alone: with the setting off, -20 must survive.
        sound->MusicMixer->SetFloat("BGMVolume", -20.0f);
        Play(0, {Entry(Delta(RewardType::Currency, 1, 5, 5))});
        float level = 0;
        ASSERT_TRUE(sound->MusicMixer->GetFloat("BGMVolume", level));
        EXPECT_FLOAT_EQ(level, on ? Constants::BGM_DefaultVolume : -20.0f) << on;
        PopupManager::Instance()->CloseAll();
        Frames(2);
    }
    // The setting outlives this test, so it is put back on for the ones that follow.
    GameSettings::BGMEnabled().Set(true);
}

TEST_F(BoxOpenPopupTest, BadDataAndClosingFromOutside) {
    // An exchanged reward without an ExchangeRatio row: no notice, logged; the grid has no badge.
    Play(0, {Entry(Delta(RewardType::PassPoint, 0, 5, 5), {Delta(RewardType::PassPoint, 0, 2, 2)}),
             Entry(Delta(RewardType::Item, 3, 1, 1))});
    auto* popup = Top<ItemClaimingPopup_PassPoint>();
    ASSERT_NE(popup, nullptr);
    // Three of the five points were exchanged, yet with no ratio row there is no currency amount
    // to show, so the popup treats the reward as not exchanged.
    EXPECT_FALSE(popup->IsExchanged);
    Seconds(1.5);
    EXPECT_FALSE(popup->ExchangedSystemMessage->GetGameObject().ActiveSelf());
    Tap();  // the item reward was dropped: one reward, no grid
    Frames(2);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);

    // Everything closed from outside midway: the claiming popup's close does not restart the
    // pooled box popup.
    Play(0, {Entry(Delta(RewardType::Currency, 1, 1, 1)), Entry(Delta(RewardType::Currency, 1, 2, 3))});
    // The second reward is still queued at this point, so a callback from the closing popup would
    // have something to open.
    ASSERT_NE(Top<ItemClaimingPopup_Currencies>(), nullptr);
    PopupManager::Instance()->CloseAll();
    Frames(2);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
}

TEST_F(BoxOpenPopupTest, APurchaseOnTheFakeServerPlaysItsRevealOnce) {
    Connect();
    C2G::ChangeCurrencySig sig;
    // The account must hold the price before buying: 100 gold here against a price of 100 in the
    // shop row.
    CurrencyInfo held;
    held.amount = 100;
    rk::proto::EnsurePresent(sig.currencies).Insert(CurrencyType::Gold, held);
    Dispatch(sig);
    int rebuilds = 0;
    // The hook is static and captures a local by reference, so it has to be cleared at the end of
    // the test or it would outlive the counter.
    LobbyAccountPopups::SetShopRebuild([&] { ++rebuilds; });
    C2G::PurchaseShopItemRes bought;
    // Keyed by item 2, the same id as the shop row's ItemID. That id has no item row in the
    // fixture, so no box drops.
    rk::proto::EnsurePresent(bought.finalDeltas).Insert(2, RewardDeltas{Entry(Delta(RewardType::Currency, 1, 500, 1500))});
    server.ReplyTo(MsgType::CtoG_PurchaseShopItemReq, bought);
    ShopTableRow row;
    row.ShopID = 7;
    row.ItemID = 2;
    row.Amount = 500;
    row.Type = 1;
    row.PayType = 2;
    row.CurrencyType = CurrencyType::Gold;
    row.Price = row.Price_Real = 100;
    row.Thumbnail = "Shop/Pack";
    session->Shop->ShowShopPopup(row);
    Frames(1);
    auto* purchase = Top<PurchaseItemPopup>();
    ASSERT_NE(purchase, nullptr);
    // Invokes the button's handler directly, so the test does not depend on where the button lies
    // on the screen.
    purchase->ItemCurrencyButton->Label->GetGameObject().GetComponent<engine::Button>()->onClick.Invoke();
    // The reveal waits for the server's reply, so frames are stepped until its popup appears
    // instead of for a fixed time.
    ASSERT_TRUE(StepUntil([&] { return Top<ItemClaimingPopup_Currencies>() != nullptr; }));
    EXPECT_EQ(Received<C2G::PurchaseShopItemReq>().size(), 1u);
    EXPECT_EQ(rebuilds, 1);
    auto* popup = Top<ItemClaimingPopup_Currencies>();
    EXPECT_EQ(popup->AmountText->GetText(), "+500");
    Seconds(1.0);
    Tap();  // one tap after the reveal closes it; no grid
    Frames(2);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u) << "the purchase popup closed too";
    LobbyAccountPopups::SetShopRebuild({});
}

}  // namespace
}  // namespace lobbytest
