/*
 * Answers the shop's lookups with null, zero or a fallback colour when the session, a table, the
 * engine or the palette is absent, so a row can still be drawn from partial data. Shop item
 * lookups go from the item row to its display record, and path pictures end in SpriteAt. The sale
 * and countdown helpers take the current ticks as an argument, so one NowTicks reading can serve a
 * whole refresh. No state is kept here.
 */
#include "client/Lobby/ShopCommon.h"

#include <algorithm>
#include <exception>

#include "client/System/Strings.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/AccountPopups.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "tables/ItemTables.h"
#include "tables/Tables.h"

namespace ShopCommon {

SessionData* Session() { return SessionData::Exists() ? SessionData::Instance() : nullptr; }

std::int64_t NowTicks() {
    SessionData* session = Session();
    return session != nullptr && session->Time ? session->Time->UtcNowTicks() : 0;
}

// Get can fail in two ways, by returning null or by throwing; both are logged and reach the caller
// as null, so callers need a null check but no try block.
std::shared_ptr<const Display> DisplayOf(std::int32_t itemId, std::int64_t amount, std::string_view where) {
    try {
        auto display = Display::Get(itemId, amount);
        if (!display) rk::Log::Error("[{}] item {} has a display reference of no known kind", where, itemId);
        return display;
    } catch (const std::exception& e) {
        rk::Log::Error("[{}] item {} has no display record: {}", where, itemId, e.what());
        return nullptr;
    }
}

std::shared_ptr<const Display> DisplayOfShopItem(std::int32_t itemId, std::int64_t amount, std::string_view where) {
    const auto& items = Tables::Item();
    // The table can be absent and the index can yield null for an unknown id, so both cases end in
    // the same log and null result.
    const ItemTableRow* item = items ? (*items)[itemId] : nullptr;
    if (item == nullptr) {
        rk::Log::Error("[{}] no item row {}", where, itemId);
        return nullptr;
    }
    return DisplayOf(item->DisplayRefID, amount, where);
}

std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    // Has is asked before Load, so a missing path is an ordinary null and the probing callers
    // below can try one candidate after another.
    if (eng == nullptr || path.empty() || !eng->GetResources().Has(path)) return nullptr;
    try {
        return eng->GetResources().Load<engine::Sprite>(path);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// For "Shop\Gem" the candidates are "Sprites/Shop/Gem", "Shop/Gem.png" and "Sprites/Shop/Gem.png";
// the first that loads wins.
std::shared_ptr<engine::Sprite> TablePicture(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty()) return nullptr;
    if (auto s = SpriteAt("Sprites/" + path)) return s;
    if (auto s = SpriteAt(path + ".png")) return s;
    return SpriteAt("Sprites/" + path + ".png");
}

// Unlike TablePicture it does not try the path without the "Sprites/" prefix, but it does try the
// ".png" suffix second.
std::shared_ptr<engine::Sprite> SpritesPicture(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty()) return nullptr;
    if (auto s = SpriteAt("Sprites/" + path)) return s;
    return SpriteAt("Sprites/" + path + ".png");
}

std::shared_ptr<engine::Sprite> AtlasSprite(AtlasManager::eAtlasTypes atlas, const std::string& name, bool logMissing) {
    // An empty name yields null before the manager is asked, so rows without a picture cause no
    // missing-sprite log.
    AtlasManager* manager = name.empty() ? nullptr : AtlasManager::Instance();
    return manager != nullptr ? manager->GetSpriteFromAtlasType(atlas, name, logMissing) : nullptr;
}

std::shared_ptr<engine::Sprite> RewardSprite(RewardType type, const std::string& name) {
    AtlasManager* manager = name.empty() ? nullptr : AtlasManager::Instance();
    return manager != nullptr ? manager->GetSpriteFromRewardType(type, name) : nullptr;
}

void SetPicture(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
    if (image == nullptr) return;
    image->SetSprite(sprite);
    // The image's active state is not touched: without a sprite it stays as a white shape at 15%
    // opacity. Any earlier tint is overwritten, so a caller that wants its own colour must set it
    // after this call.
    image->SetColor(sprite ? engine::Color::White() : engine::Color{1, 1, 1, 0.15f});
}

engine::Color Unavailable() {
    const UIColorPalette* palette = UIColorPalette::instance();
    return palette ? palette->Text_Unavailable : engine::Color{0.5f, 0.5f, 0.5f, 1};
}
engine::Color GradeColor(std::int32_t grade) {
    const UIColorPalette* palette = UIColorPalette::instance();
    return palette ? palette->GetGradeColor(grade) : engine::Color::White();
}
engine::Color CurrencyGold() {
    const UIColorPalette* palette = UIColorPalette::instance();
    return palette ? palette->Text_Currency_Gold : engine::Color{1, 0.85f, 0.3f, 1};
}
engine::Color CurrencyDiamond() {
    const UIColorPalette* palette = UIColorPalette::instance();
    return palette ? palette->Text_Currency_Diamond : engine::Color{0.5f, 0.85f, 1, 1};
}
engine::Color GradeNone() {
    const UIColorPalette* palette = UIColorPalette::instance();
    return palette ? palette->Grade_None : engine::Color{0.3f, 0.3f, 0.35f, 1};
}

void Toast(std::string_view key) { AccountPopups().ShowToast(Strings::Get(key), ToastSeconds, false); }
void NotForSale() { Toast("System_Shop_Fail_Common"); }

std::int32_t RemainCount(const std::optional<ShopInfo>& history, std::int32_t id) {
    // 0 means either no entry or nothing left to buy; HasRemainEntry tells the two apart.
    if (!history || !history->remainShopPurchaseCount) return 0;
    const std::int32_t* count = history->remainShopPurchaseCount->Find(id);
    return count != nullptr ? *count : 0;
}

bool HasRemainEntry(const std::optional<ShopInfo>& history, std::int32_t id) {
    return history && history->remainShopPurchaseCount && history->remainShopPurchaseCount->Find(id) != nullptr;
}

bool InSaleWindow(const rk::tables::DateTime& start, const rk::tables::DateTime& end, std::int64_t nowTicks) {
    // A zero start means on sale whatever the end says. For other rows a clock of 0, as NowTicks
    // gives without a session, lies before a real start date and counts as not on sale.
    if (start.Ticks() == 0) return true;
    return nowTicks - start.UtcTicks() >= 0 && end.UtcTicks() - nowTicks >= 0;
}

double SecondsUntil(std::int64_t endTicks, std::int64_t nowTicks) {
    // The division is done in double, so fractions survive: 15,000,000 ticks left gives 1.5, and a
    // passed end gives a negative value.
    return static_cast<double>(endTicks - nowTicks) / static_cast<double>(TicksPerSecond);
}

std::int64_t NextMidnightTicks(std::int64_t nowTicks) {
    constexpr std::int64_t day = 864'000'000'000;
    // Adding a day and taking the remainder again keeps the time of day non-negative even for
    // negative ticks. With now at 1,000,000,000,000 the remainder is 136,000,000,000, so midnight
    // is 864,000,000,000 and the result 1,728,000,000,000. Exactly at midnight the result is a
    // full day later.
    const std::int64_t midnight = nowTicks - ((nowTicks % day) + day) % day;
    return midnight + day;
}

}  // namespace ShopCommon
