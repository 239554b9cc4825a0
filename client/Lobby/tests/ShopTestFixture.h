#pragma once
// The shop's tables for the shop screen's and the shop popups' tests, always the same rows (the
// display records are cached per process). An item's id is the id of what it shows (a shop row's
// display record is that of its item's display reference): currencies 1 (gold) and 2
// (diamonds), pilots 107 and 108, robots 203 and 204, skins 1082 and 2042, the emoticon 5, the
// frame 4100002, the power shot 5000107 of pilot 107 and the package 3000001 (three reward
// groups: diamonds twice in group 1, skin 1082, emoticon 5); skins exchange for 300 gold.
// The fake game server, the recording presenter and a stepped server clock come from the lobby
// fixture.
#include <string>
#include <vector>

#include "client/Lobby/tests/LobbyTestFixture.h"
#include "client/Lobby/tests/PaletteProvider.h"
#include "client/User/ShopStructure.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/Shop.h"
#include "tables/ConfigTable.h"
#include "tables/CosmeticsTables.h"
#include "tables/ItemTables.h"
#include "tables/RewardTables.h"
#include "tables/ShopTables.h"
#include "tables/UnitTables.h"

namespace shoptest {

using usertest::Load;

inline void LoadShopContent() {
    // The units of the user fixture, named.
    std::vector<PilotTableRow> pilots;
    for (auto [id, release] : {std::pair{107, 2}, std::pair{101, 2}, std::pair{108, 2}, std::pair{150, 0}}) {
        PilotTableRow r;
        r.UnitId = id;
        r.ReleaseState = release;
        r.Name = "Pilot_" + std::to_string(id);
        r.Thumbnail = "unit_" + std::to_string(id);
        pilots.push_back(r);
    }
    Load<PilotTable>(pilots);
    std::vector<RobotTableRow> robots;
    for (auto [id, release] : {std::pair{203, 2}, std::pair{204, 2}, std::pair{250, 0}}) {
        RobotTableRow r;
        r.UnitId = id;
        r.ReleaseState = release;
        r.Name = "Robot_" + std::to_string(id);
        robots.push_back(r);
    }
    Load<RobotTable>(robots);
    DefCurrencyTableRow gold;
    gold.ID = CurrencyType::Gold;
    gold.Name = "Currency_Gold";
    gold.Thumbnails = {"Currency/Gold_0"};
    gold.ThumbnailConditions = {0};
    gold.SmallIcon = "Currency/Gold_s";
    DefCurrencyTableRow dia = gold;
    dia.ID = CurrencyType::FreeDiamond;
    dia.Name = "Currency_Dia";
    dia.Thumbnails = {"Currency/Dia_0"};
    Load<DefCurrencyTable>({gold, dia});
    std::vector<ItemTableRow> items;
    auto item = [&](int id, const char* ref, int refId, int group = 0) {
        ItemTableRow r;
        r.ID = id;
        r.DisplayRef = ref;
        r.DisplayRefID = refId;
        r.RewardGroupID = group;
        items.push_back(r);
    };
    item(1, "Currency", 1);
    item(2, "Currency", 2);
    for (int u : {107, 108}) item(u, "Pilot", u);
    for (int u : {203, 204}) item(u, "Robot", u);
    for (int s : {1082, 2042}) item(s, "Skin", s);
    item(5000107, "PowerShot", 107);
    item(3000001, "Package", 3000001, 3000001);
    item(3000002, "Package", 3000002, 0);  // a package without contents
    item(5, "Emoticon", 5);
    item(4100002, "Frame", 4100002);
    Load<ItemTable>(items);
    PackageTableRow package;
    package.ID = 3000001;
    package.Name = "Pack_Name";
    package.Thumbnail = "Package/Pack";
    package.InfoPopupDesc = "Pack_Desc";
    PackageTableRow empty = package;
    empty.ID = 3000002;
    empty.RatePopup = true;
    Load<PackageTable>({package, empty});
    EmoticonTableRow emoticon;
    emoticon.EmoticonID = 5;
    emoticon.Name = "Emoticon_Five";
    emoticon.Grade = 1;
    emoticon.ReleaseState = 2;
    Load<EmoticonTable>({emoticon});
    FrameTableRow frame;
    frame.Id = 4100002;
    frame.Name = "Frame_Two";
    frame.Grade = 2;
    Load<FrameTable>({frame});
    auto reward = [](int group, RewardType type, int sub, int count) {
        RewardGroupTableRow r;
        r.ID = 3000001;
        r.GroupID = group;
        r.RewardType = type;
        r.SubType = sub;
        r.CountMin = r.CountMax = count;
        return r;
    };
    Load<RewardGroupTable>({reward(1, RewardType::Currency, 2, 500), reward(1, RewardType::Currency, 2, 800),
                            reward(2, RewardType::Skin, 1082, 1), reward(3, RewardType::Emoticon, 5, 1)});
    ExchangeRatioTableRow skin;
    skin.RewardType = RewardType::Skin;
    skin.Grade = 0;
    skin.ExchangeCurrencyType = CurrencyType::Gold;
    skin.Amount = 300;
    Load<ExchangeRatioTable>({skin});
}

// The keys the shop shows, each as itself.
inline void LoadShopTexts() {
    std::vector<std::pair<std::string, std::string>> texts{{"UI_Shop_Refresh_Remain", "{0} left"}, {"TextDuration1", "{0}d {1}h"},
                                                          {"TextDuration2", "{0}h {1}m"}, {"TextDuration3", "{0}m {1}s"},
                                                          {"TextDuration4", "{0}s"}};
    for (const char* key : {"System_Shop_Fail_Already", "System_Shop_Fail_Common", "Error_Popup_Title", "Error_Shop_NotEnough",
                            "Shop_Desc_Limit", "Shop_Btn_Recommend", "UI_Shop_Refresh_NoRemain", "UI_Shop_Refresh_Toast_Success",
                            "UI_Shop_Refresh_Toast_PassOnly", "ButtonBuy", "ButtonReward", "Pack_Name", "Pack_Desc", "UnitPiece",
                            "Pilot_107", "Pilot_108", "Robot_203", "Robot_204", "RndUnlock_Skin_2"})
        texts.emplace_back(key, key);
    usertest::LoadTexts(texts);
}

inline ShopTableRow ShopRow(int shopId, int itemId, int type, int amount = 1) {
    ShopTableRow r;
    r.ShopID = shopId;
    r.ItemID = itemId;
    r.Type = type;
    r.Amount = amount;
    r.PayType = 2;
    r.CurrencyType = CurrencyType::Gold;
    r.Price = r.Price_Real = 100;
    return r;
}

inline ShopInfo History(std::vector<std::pair<int, int>> counts) {
    ShopInfo info;
    auto& map = rk::proto::EnsurePresent(info.remainShopPurchaseCount);
    for (const auto& [id, n] : counts) map.Set(id, n);
    return info;
}

class ShopTest : public lobbytest::LobbyTest {
protected:
    ShopTest() {
        lobbytest::InstallPalette(eng);
        LoadShopContent();
        LoadShopTexts();
        (void)PopupManager::Instance();
    }
    ~ShopTest() override { UIColorPalette::Reset(); }

    void Hold(::CurrencyType type, int amount) {
        C2G::ChangeCurrencySig sig;
        CurrencyInfo info;
        info.amount = amount;
        rk::proto::EnsurePresent(sig.currencies).Insert(type, info);
        Dispatch(sig);
    }
    // One second of game time and of the server clock.
    void Second() {
        deviceNow += std::chrono::seconds(1);
        eng.Step(1.0);
    }
    rk::tables::DateTime At(std::int64_t seconds) const {
        return rk::tables::DateTime(DeviceTime(seconds).ticks, rk::tables::DateTimeKind::Utc);
    }
    std::vector<std::string> Toasts() const {
        std::vector<std::string> out;
        for (const auto& t : popups->toasts) out.push_back(t.text);
        return out;
    }
    template <typename T>
    T* Top() const {
        const auto& open = PopupManager::Instance()->ActivePopups();
        return open.empty() ? nullptr : dynamic_cast<T*>(open.back().Popup.Get());
    }
    bool IsOpen(const PopupBase* popup) const {
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (entry.Popup.Get() == popup) return true;
        return false;
    }
    // Waits until the fake server has received `n` messages of type T.
    template <typename T>
    bool WaitSent(std::size_t n) {
        return StepUntil([&] { return Received<T>().size() >= n; });
    }
};

}  // namespace shoptest
