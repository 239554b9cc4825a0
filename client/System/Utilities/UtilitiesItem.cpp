/*
 * Builds the display record of an item from the static tables and keeps it for later calls. Get
 * looks in the cache, finds the item row and lets Fill pick the source named by the row's
 * DisplayRef, which supplies the name, pictures and reward type. Required rows that are absent end
 * in an exception, so a record enters the cache only once it is completely filled. The grade and
 * picture-index lookups read the same tables but bypass the cache.
 */
#include "client/System/Utilities/UtilitiesItem.h"

#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/base/Text.h"
#include "tables/CosmeticsTables.h"
#include "tables/ItemTables.h"
#include "tables/RewardTables.h"
#include "tables/ShopTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace Utilities {

namespace {

using Data = Item::ItemUIDisplayData;

// The amount is part of the key because a currency's picture depends on it: 100 and 5000 of one
// item are two entries, even if both show the same picture. The map is one static without a lock,
// so callers must stay on one thread at a time.
std::map<std::pair<std::int32_t, std::int64_t>, std::shared_ptr<const Data>>& ItemCache() {
    static std::map<std::pair<std::int32_t, std::int64_t>, std::shared_ptr<const Data>> datas;
    return datas;
}

// "{0}" of the message replaced by the id.
[[noreturn]] void Missing(std::string_view message, std::int32_t id) {
    std::string text(message);
    const std::size_t at = text.find("{0}");
    // The 3 is the length of the placeholder. Only its first occurrence is replaced, and a message
    // without one is thrown as it stands.
    if (at != std::string::npos) text.replace(at, 3, std::to_string(id));
    throw std::out_of_range(text);
}

// Each message says in Korean that the id of its kind (currency, frame, robot, pilot, emoticon,
// skin, kill marker, profile icon or package) does not exist in the table. Missing puts the id in
// the place of {0}, so a new message needs that mark to show the id.
constexpr std::string_view CurrencyMissing = "재화 Id '{0}' 가 테이블에 존재하지 않습니다.";
constexpr std::string_view FrameMissing = "프레임 Id '{0}' 가 테이블에 존재하지 않습니다.";
constexpr std::string_view RobotMissing = "로봇 Id '{0}' 가 테이블에 존재하지 않습니다.";
constexpr std::string_view PilotMissing = "파일럿 Id '{0}' 가 테이블에 존재하지 않습니다.";
constexpr std::string_view EmoticonMissing = "이모티콘 Id '{0}' 가 테이블에 존재하지 않습니다.";
constexpr std::string_view SkinMissing = "스킨 Id '{0}' 가 테이블에 존재하지 않습니다.";
constexpr std::string_view KillMarkerMissing = "킬마커 Id '{0}' 가 테이블에 존재하지 않습니다.";
constexpr std::string_view ProfileIconMissing = "프로필아이콘 Id '{0}' 가 테이블에 존재하지 않습니다.";
constexpr std::string_view PackageMissing = "패키지 Id '{0}' 가 테이블에 존재하지 않습니다.";

// The row of a loaded table by key, or the error.
template <typename TablePtr, typename Key>
const auto& RowOf(const TablePtr& table, Key key, std::string_view message, std::int32_t id) {
    // key and id are separate parameters because the currency tables are keyed by an enum while
    // the message prints the plain number. A table that is not loaded gives the same error as an
    // absent row.
    const auto* row = table ? (*table)[key] : nullptr;
    if (row == nullptr) Missing(message, id);
    return *row;
}

// A template because the two currency tables have different row types. The picture path is
// returned as a copy, so the record does not depend on the row afterwards.
template <typename Row>
std::string CurrencyThumbnail(const Row& row, std::int64_t amount, std::int32_t id) {
    const auto* picture = CurrencyTableExtension::Thumbnail(row, amount);
    if (picture == nullptr) Missing(CurrencyMissing, id);  // an index past the pictures, like a missing row
    return *picture;
}

// Fills the record by the display reference; false for a kind that is not known.
bool Fill(Data& d, const ItemTableRow& item, std::int64_t amount) {
    const std::string& kind = item.DisplayRef;
    const std::int32_t key = item.DisplayRefID;
    // Kinds are matched by exact spelling, upper and lower case included, which is why two of them
    // below are accepted in two forms. A new kind needs a branch here that also sets RewardType,
    // since the preview popup is chosen by it.
    if (kind == "Badge") {
        const auto& table = Tables::Badge();
        const BadgeTableRow* row = table ? (*table)[key] : nullptr;
        if (row == nullptr) throw std::out_of_range("DisplayRefID");
        d.Name = row->Name;
        d.ThumbnailPath = row->Thumbnail;
        d.FullThumbnailPath = row->SmallIcon;
        d.RewardType = RewardType::Badge;
    } else if (kind == "Currency") {
        // DisplayRefID holds the number of the enum value, so it is cast for the lookup and passed
        // on unchanged for the message.
        const auto& row = RowOf(Tables::DefCurrency(), static_cast<CurrencyType>(key), CurrencyMissing, key);
        d.Name = row.Name;
        d.ThumbnailPath = CurrencyThumbnail(row, amount, key);
        d.IconPath = row.SmallIcon;
        d.RewardType = RewardType::Currency;
    } else if (kind == "DunmothCurrency") {
        const auto& row =
            RowOf(Tables::DefDunmothCurrency(), static_cast<DunmothCurrencyType>(key), CurrencyMissing, key);
        d.Name = row.Name;
        d.ThumbnailPath = CurrencyThumbnail(row, amount, key);
        d.IconPath = row.SmallIcon;
        d.RewardType = RewardType::DunmothCurrency;
    } else if (kind == "PassPoint") {
        // No table is read for this kind: DisplayRefID is ignored, and the name and pictures are
        // the same for every such item.
        d.Name = "PassPoint";
        d.ThumbnailPath = "IconBig/IconBig_RakmoorPass";
        d.IconPath = "IconSmall/IconSmall_RakmoorPass";
        d.RewardType = RewardType::PassPoint;
    } else if (kind == "Frame") {
        const auto& row = RowOf(Tables::Frame(), key, FrameMissing, key);
        d.Name = row.Name;
        d.ThumbnailPath = row.Thumbnail;
        d.IconPath = row.SmallIcon;
        d.Grade = row.Grade;
        d.ClaimableConditionDesc = row.GetMessage;
        d.RewardType = RewardType::Frame;
    } else if (kind == "Robot") {
        const auto& row = RowOf(Tables::Robot(), key, RobotMissing, key);
        d.Name = row.Name;
        d.ThumbnailPath = row.Thumbnail;
        d.IconPath = row.Icon;
        d.FullThumbnailPath = row.FullThumbnail;
        d.ClaimableConditionDesc = row.GetMessage;
        d.RewardType = RewardType::Robot;
    } else if (kind == "Pilot") {
        const auto& row = RowOf(Tables::Pilot(), key, PilotMissing, key);
        d.Name = row.Name;
        d.ThumbnailPath = row.Thumbnail;
        d.IconPath = row.Icon;
        d.FullThumbnailPath = row.FullThumbnail;
        d.ClaimableConditionDesc = row.GetMessage;
        d.RewardType = RewardType::Pilot;
    } else if (kind == "PowerShot" || kind == "Powershot") {
        const auto& pilots = Tables::Pilot();
        // The reference is a unit id here, so the row is found with GetByUnitId and not by the
        // table's own key as for a pilot. An absent pilot is no error: the thumbnail falls back to
        // the general power shot icon.
        const PilotTableRow* pilot = pilots ? pilots->GetByUnitId(key) : nullptr;
        d.Name = "UnitPiece";
        d.ThumbnailPath = pilot != nullptr ? pilot->Thumbnail : "IconSmall/IconSmall_PowerShot";
        d.IconPath = "IconSmall/IconSmall_PowerShot";
        d.RewardType = RewardType::PilotExp;
    } else if (kind == "RobotPart" || kind == "Robotpart") {
        const auto& robots = Tables::Robot();
        // An absent robot is tolerated as for the pilot's pieces, with the general part icon as
        // thumbnail; RowOf would throw here.
        const RobotTableRow* robot = robots ? (*robots)[key] : nullptr;
        d.Name = "TypeName_23";
        d.ThumbnailPath = robot != nullptr ? robot->Thumbnail : "IconSmall/IconSmall_RobotPart";
        d.IconPath = "IconSmall/IconSmall_RobotPart";
        d.RewardType = RewardType::RobotPart;
    } else if (kind == "Emoticon") {
        const auto& row = RowOf(Tables::Emoticon(), key, EmoticonMissing, key);
        d.Name = row.Name;
        d.ThumbnailPath = row.Stop_Frame;
        d.IconPath = row.SmallIcon;
        d.Grade = row.Grade;
        d.RewardType = RewardType::Emoticon;
    } else if (kind == "Skin") {
        const auto& row = RowOf(Tables::Skin(), key, SkinMissing, key);
        d.Name = row.Name;
        d.ThumbnailPath = row.Thumbnail;
        d.IconPath = row.SmallIcon;
        d.FullThumbnailPath = row.FullThumbnail;
        d.Grade = row.Grade;
        d.ClaimableConditionDesc = row.GetMessage;
        d.RewardType = RewardType::Skin;
    } else if (kind == "KillMarker") {
        const auto& row = RowOf(Tables::KillMarker(), key, KillMarkerMissing, key);
        d.Name = row.Name;
        d.ThumbnailPath = row.Thumbnail;
        d.IconPath = row.SmallIcon;
        d.Grade = row.Grade;
        d.ClaimableConditionDesc = row.GetMessage;
        d.RewardType = RewardType::KillMarker;
    } else if (kind == "ProfileIcon") {
        const auto& row = RowOf(Tables::ProfileIcon(), key, ProfileIconMissing, key);
        d.Name = row.Name;
        // This is the same resource name that Sprites::ProfileIcon looks up in the profile atlas.
        d.ThumbnailPath = row.ProfileIcon_Resource;
        d.IconPath = row.SmallIcon;
        d.RewardType = RewardType::ProfileIcon;
    } else if (kind == "Package") {
        const auto& row = RowOf(Tables::Package(), key, PackageMissing, key);
        d.Name = row.Name;
        d.ThumbnailPath = row.Thumbnail;
        d.IconPath = row.SmallIcon;
        d.FullThumbnailPath = row.FullThumbnail;
        d.IsInfoPopup = row.InfoPopup;
        d.InfoPopupDesc = row.InfoPopupDesc;
        d.IsRatePopup = row.RatePopup;
        d.RatePopupDesc = row.RatePopupDesc;
        // A package is given the general Item type, which RewardPopupPath maps to the item
        // preview.
        d.RewardType = RewardType::Item;
    } else {
        // No field has been written by Fill at this point; Get drops the record and returns null.
        return false;
    }
    return true;
}

// Shared by both currency lookups. A null row stands for an unloaded table as well as an unknown
// currency, and both give picture 0 without an error.
template <typename Row>
std::int32_t IndexOf(const Row* row, std::int64_t amount) {
    if (row == nullptr) return 0;
    return static_cast<std::int32_t>(CurrencyTableExtension::ThumbnailIndex(row->ThumbnailConditions, amount));
}

}  // namespace

std::shared_ptr<const Data> Item::ItemUIDisplayData::Get(std::int32_t itemId, std::int64_t amount) {
    auto& cache = ItemCache();
    const auto key = std::make_pair(itemId, amount);
    // A hit hands out the same record as before, not a copy. It is const because all holders of
    // the pair share it.
    if (const auto hit = cache.find(key); hit != cache.end()) return hit->second;
    const auto& items = Tables::Item();
    const ItemTableRow* item = items ? (*items)[itemId] : nullptr;
    if (item == nullptr) throw std::out_of_range("itemId: " + std::to_string(itemId));
    auto d = std::make_shared<Data>();
    d->Id = itemId;
    // Only the value 1 switches this on; other numbers leave it false.
    d->InfoPopupCompatibility = item->ShowInfo == 1;
    // Filling comes before the insertion, so after an exception or an unknown kind the next call
    // for the pair starts again from the tables.
    if (!Fill(*d, *item, amount)) return nullptr;
    cache.emplace(key, d);
    return d;
}

std::size_t Item::ItemUIDisplayData::CacheSize() { return ItemCache().size(); }

// masterId is a key of the kind's own table, not an item id. The four kinds listed are the ones
// for which Fill sets a grade; for the others no table is touched, so the id does not matter.
std::int32_t Item::GetRewardItemGrade(::RewardType rewardType, std::int32_t masterId) {
    switch (rewardType) {
        case RewardType::Frame: return RowOf(Tables::Frame(), masterId, FrameMissing, masterId).Grade;
        case RewardType::Emoticon: return RowOf(Tables::Emoticon(), masterId, EmoticonMissing, masterId).Grade;
        case RewardType::Skin: return RowOf(Tables::Skin(), masterId, SkinMissing, masterId).Grade;
        case RewardType::KillMarker: return RowOf(Tables::KillMarker(), masterId, KillMarkerMissing, masterId).Grade;
        default: return 0;
    }
}

std::int32_t Item::GetCurrencyThumbnailIndexByAmount(::CurrencyType currencyType, std::int64_t amount) {
    const auto& table = Tables::DefCurrency();
    return IndexOf(table ? (*table)[currencyType] : nullptr, amount);
}

std::int32_t Item::GetDunmothCurrencyThumbnailIndexByAmount(::DunmothCurrencyType currencyType, std::int64_t amount) {
    const auto& table = Tables::DefDunmothCurrency();
    return IndexOf(table ? (*table)[currencyType] : nullptr, amount);
}

}  // namespace Utilities
