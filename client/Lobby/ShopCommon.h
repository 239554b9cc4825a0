#pragma once
// Small helpers the shop screen, its boxes and the shop popups share: the account model and the
// server clock, display records that never throw, pictures by content path or atlas, the
// palette's colours, toasts, and the sale-window and countdown rules every shop row follows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "client/User/SessionData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "protocol/records/AccountRecords.h"
#include "tables/DateTime.h"

namespace ShopCommon {

using Display = Utilities::Item::ItemUIDisplayData;

// A countdown further away than this is not shown (a year of seconds).
inline constexpr std::int64_t LongWindowSeconds = 31'536'000;
inline constexpr std::int64_t TicksPerSecond = 10'000'000;
inline constexpr float ToastSeconds = 2.0f;

SessionData* Session();
// The server clock's UTC now in protocol ticks (0 without an account model).
std::int64_t NowTicks();

// The display record of the pair, or null (the lookup's error logged under `where`).
std::shared_ptr<const Display> DisplayOf(std::int32_t itemId, std::int64_t amount, std::string_view where);
// The display record of a shop row: the one of the item its ItemID names, with the row's amount.
std::shared_ptr<const Display> DisplayOfShopItem(std::int32_t itemId, std::int64_t amount, std::string_view where);

// The picture at a content path, or null (not logged).
std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path);
// A table's picture: "Sprites/" + path, then path + ".png", then "Sprites/" + path + ".png" (the
// content stores its pictures with their suffix); every '\' read as '/'.
std::shared_ptr<engine::Sprite> TablePicture(std::string path);
// "Sprites/" + path only (no fallback), '\' read as '/'.
std::shared_ptr<engine::Sprite> SpritesPicture(std::string path);
std::shared_ptr<engine::Sprite> AtlasSprite(AtlasManager::eAtlasTypes atlas, const std::string& name, bool logMissing = true);
std::shared_ptr<engine::Sprite> RewardSprite(RewardType type, const std::string& name);
// Sets the picture and shows the image only with one.
void SetPicture(engine::Image* image, std::shared_ptr<engine::Sprite> sprite);

engine::Color Unavailable();
engine::Color GradeColor(std::int32_t grade);
engine::Color CurrencyGold();
engine::Color CurrencyDiamond();
engine::Color GradeNone();

void Toast(std::string_view key);
// "System_Shop_Fail_Common": the offer cannot be bought now.
void NotForSale();

inline void Show(engine::GameObject* go, bool shown) {
    if (go != nullptr) go->SetActive(shown);
}
template <typename R>
void Show(const R& ref, bool shown) {
    if (auto* c = ref.Get()) {
        if constexpr (std::is_same_v<std::remove_pointer_t<decltype(c)>, engine::GameObject>)
            c->SetActive(shown);
        else
            c->GetGameObject().SetActive(shown);
    }
}
template <typename R>
void SetText(const R& ref, const std::string& text) {
    if (auto* t = ref.Get()) t->SetText(text);
}

// The remaining purchase count of an id in a shop history (0 when absent), and whether it has one.
std::int32_t RemainCount(const std::optional<ShopInfo>& history, std::int32_t id);
bool HasRemainEntry(const std::optional<ShopInfo>& history, std::int32_t id);

// Whether a row with this window is on sale now: a zero start is no window; otherwise both
// (now - start) and (end - now) are at least 0 (inclusive bounds).
bool InSaleWindow(const rk::tables::DateTime& start, const rk::tables::DateTime& end, std::int64_t nowTicks);
// Whole seconds from now to `endTicks` (may be negative).
double SecondsUntil(std::int64_t endTicks, std::int64_t nowTicks);
// Ticks of the next UTC midnight after `nowTicks`.
std::int64_t NextMidnightTicks(std::int64_t nowTicks);

}  // namespace ShopCommon
