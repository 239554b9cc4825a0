// The power-stone popup on the fake game server: the list and the reset one frame after the
// set-up, the arrows of an owned stone (the same-type rule), equipping (other slots unchanged,
// into a locked slot with its warning), a slot's stone described, and the draw's checks in order.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/PowerStonePopup/PowerStonePopup.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/PilotStructure.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/UnitUpgrade.h"
#include "tables/ConfigTable.h"

namespace lobbytest {
namespace {

PowerStoneTableRow Stone(int id, int type, int bit, int release = 2) {
    PowerStoneTableRow r;
    r.ID = id;
    r.StoneType = type;
    r.BitIndex = bit;
    r.ReleaseState = release;
    r.Name = "Stone_" + std::to_string(id);
    return r;
}

class PowerStonePopupTest : public LobbyTest {
protected:
    PowerStonePopupTest() {
        static const bool registered = (RegisterPowerStonePopup(), true);
        (void)registered;
        usertest::LoadTexts({{"PowerStone_Toast_LevelFail", "level"}, {"Error_Shop_NotEnough", "short"},
                             {"PowerStone_Toast_CollectedAll", "all"}, {"Stone_3", "Third stone"}});
        // Stones 1 (type 1), 2 (type 2), 3 (type 1), 4 in development; slot 0 unlocks at 10.
        usertest::Load<PowerStoneTable>({Stone(1, 1, 0), Stone(2, 2, 1), Stone(3, 1, 2), Stone(4, 3, 3, 0)});
        ConfigTableRow unlock;
        unlock.ID = "PowerStoneSlotUnlockLevel_1";
        unlock.Value = Real(10, std::int64_t{10} << 16);
        usertest::Load<ConfigTable>({unlock});
    }
    void Pilot(int level, std::int64_t bits, std::array<std::int32_t, 3> stones) {
        PilotData p(101);
        p.Lv = level;
        p.PowerStoneBitValue = bits;
        p.PowerStones = stones;
        session->Pilot->Entries = {p};
    }
    PowerStonePopup* Open() {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        auto* popup = dynamic_cast<PowerStonePopup*>(LobbyPages::OpenPopup(PowerStonePopup::ResourcePath));
        if (popup == nullptr) return nullptr;
        popup->SetData(101, "", [this] { ++equipped; });
        Frames(2);
        return popup;
    }
    static bool Arrow(const PowerStonePopup& p, int slot) { return p.PowerStoneSlots[static_cast<std::size_t>(slot)].Arrow->ActiveSelf(); }
    // The account's dust and gold (the push replaces every balance).
    void Balances(int dust, int gold) {
        C2G::ChangeCurrencySig sig;
        auto& map = rk::proto::EnsurePresent(sig.currencies);
        CurrencyInfo info;
        info.amount = dust;
        map.Insert(CurrencyType::PowerStoneDust, info);
        info.amount = gold;
        map.Insert(CurrencyType::Gold, info);
        Dispatch(sig);
    }
    int equipped = 0;
};

TEST_F(PowerStonePopupTest, ArrowsEquipAndTheSameTypeRule) {
    Pilot(12, 0b111, {0, 2, 1});  // owns 1, 2, 3; stone 1 (type 1) in slot 2
    C2G::PowerStoneEquipRes reply;
    PilotBaseInfo& base = rk::proto::EnsurePresent(reply.pilotBaseInfo);
    base.PilotMasterID = 101;
    base.PowerStoneBitValue = 0b111;
    base.PowerStoneMasterID_1 = 0;
    base.PowerStoneMasterID_2 = 2;
    base.PowerStoneMasterID_3 = 3;
    server.ReplyTo(MsgType::CtoG_PowerStoneEquipReq, reply);
    PowerStonePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->itemButtonList.size(), 3u);  // released stones only
    EXPECT_FALSE(popup->GachaButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->NotSelected->ActiveSelf());
    EXPECT_EQ(popup->selectedButtonPowerStoneId, -1);
    EXPECT_TRUE(popup->itemButtonList[1]->Equiped());
    EXPECT_FALSE(popup->itemButtonList[2]->Locked());

    // Stone 3 (type 1, owned, not equipped): only slot 2, which holds a type-1 stone, is marked.
    popup->SelectListItem(3);
    EXPECT_EQ(popup->SelectedPowerStoneNameText->GetText(), "Third stone");
    EXPECT_FALSE(Arrow(*popup, 0));
    EXPECT_FALSE(Arrow(*popup, 1));
    EXPECT_TRUE(Arrow(*popup, 2));
    popup->SelectListItem(3);  // the same stone again keeps the arrows
    EXPECT_TRUE(Arrow(*popup, 2));
    popup->OnClick_Slot(0);  // another slot: nothing
    Frames(5);
    EXPECT_TRUE(Received<C2G::PowerStoneEquipReq>().empty());
    popup->OnClick_Slot(2);
    ASSERT_TRUE(StepUntil([&] { return equipped == 1; }));
    const auto sent = Received<C2G::PowerStoneEquipReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].powerStoneMasterID1, 0);
    EXPECT_EQ(sent[0].powerStoneMasterID2, 2);
    EXPECT_EQ(sent[0].powerStoneMasterID3, 3);
    EXPECT_TRUE(popup->PowerStoneSlots[2].Effect->ActiveSelf());
    EXPECT_TRUE(popup->itemButtonList[2]->Equiped());
    EXPECT_EQ(Toast(), "");  // slot 2 was not locked

    // An equipped stone chosen: no arrows; a slot tap then describes that slot's stone.
    popup->SelectListItem(2);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Arrow(*popup, i));
    popup->OnClick_Slot(2);
    EXPECT_EQ(popup->selectedSlotPowerStoneId, 3);
    EXPECT_EQ(popup->selectedButtonPowerStoneId, -1);
    EXPECT_TRUE(popup->PowerStoneSlots[2].Selected->ActiveSelf());
}

TEST_F(PowerStonePopupTest, EquipIntoALockedSlotWarns) {
    Pilot(9, 0b10, {0, 0, 0});  // level 9: slot 0 locked; owns stone 2
    C2G::PowerStoneEquipRes reply;
    PilotBaseInfo& base = rk::proto::EnsurePresent(reply.pilotBaseInfo);
    base.PilotMasterID = 101;
    base.PowerStoneBitValue = 0b10;
    base.PowerStoneMasterID_1 = 2;
    server.ReplyTo(MsgType::CtoG_PowerStoneEquipReq, reply);
    PowerStonePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PowerStoneSlots[0].Slot->SlotState, PowerStoneSlot::State::Locked);
    popup->SelectListItem(2);
    EXPECT_FALSE(Arrow(*popup, 0));  // arrows skip the locked slot
    EXPECT_TRUE(Arrow(*popup, 1));
    popup->OnClick_Slot(0);  // ... but a tap on it equips
    ASSERT_TRUE(StepUntil([&] { return equipped == 1; }));
    EXPECT_EQ(Toast(), PowerStonePopup::LockedSlotToast);
}

TEST_F(PowerStonePopupTest, DrawChecksInOrder) {
    struct Case {
        int level, dust, gold;
        std::int64_t bits;
        const char* toast;
    } cases[] = {{9, 0, 0, 0, "level"}, {10, 999, 1000, 0, "short"}, {10, 1000, 999, 0, "short"}, {10, 1000, 1000, 0b111, "all"}};
    Pilot(10, 0, {0, 0, 0});
    PowerStonePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    for (const auto& c : cases) {
        Pilot(c.level, c.bits, {0, 0, 0});
        Balances(c.dust, c.gold);
        popup->OnClick_GachaButton();
        EXPECT_EQ(Toast(), c.toast) << c.level << " " << c.dust << " " << c.gold;
    }
    Frames(5);
    EXPECT_TRUE(Received<C2G::PowerStoneGachaReq>().empty());
    // Exactly enough of both, a stone still missing: white prices and the request.
    Pilot(10, 0b1, {0, 0, 0});
    popup->Refresh();
    EXPECT_EQ(popup->GachaButtonGoldValueText->GetColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(popup->GachaButtonPowerStoneDustValueText->GetColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(popup->GachaButtonGoldValueText->GetText(), "1000");
    popup->OnClick_GachaButton();
    ASSERT_TRUE(StepUntil([&] { return !Received<C2G::PowerStoneGachaReq>().empty(); }));
    EXPECT_EQ(Received<C2G::PowerStoneGachaReq>()[0].pilotMasterID, 101);
}

}  // namespace
}  // namespace lobbytest
