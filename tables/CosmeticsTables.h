#pragma once
// The cosmetics an account owns and shows: badges and frames on the poster, kill markers,
// emoticons and profile icons. ReleaseState 0 is not released, 2 released and listed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tables/Columns.h"
#include "tables/TableBase.h"

// Unique index on Id with Item[key] and TryGetById: shared by the badge, frame and kill marker
// tables.
template <typename RowT>
class IdKeyedTable : public rk::tables::TableBase<RowT> {
public:
    using Row = RowT;
    explicit IdKeyedTable(rk::tables::RowArray<Row> rows)
        : rk::tables::TableBase<RowT>(std::move(rows)), byId_(this->MakeDictionary(&Row::Id)) {}

    const Row* operator[](std::int32_t key) const { return byId_.Get(key); }
    bool TryGetById(std::int32_t key, const Row*& row) const { return byId_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};

struct BadgeTableRow {
    std::int32_t Id = 0;
    rk::tables::TableString Name;
    std::int32_t RankSeason = 0;
    std::int32_t RankTierId = 0;
    std::int32_t ReleaseState = 0;
    rk::tables::TableString Thumbnail;
    rk::tables::TableString SmallIcon;
    rk::tables::TableString Badge;
    static constexpr auto Columns() {
        using Self = BadgeTableRow;
        return std::tuple{RK_COLUMN(Id),           RK_COLUMN(Name),      RK_COLUMN(RankSeason),
                          RK_COLUMN(RankTierId),   RK_COLUMN(ReleaseState), RK_COLUMN(Thumbnail),
                          RK_COLUMN(SmallIcon),    RK_COLUMN(Badge)};
    }
};

// The first row in file order is the poster's default badge.
class BadgeTable : public IdKeyedTable<BadgeTableRow> {
public:
    static constexpr std::string_view FileName = "Badge";
    using IdKeyedTable::IdKeyedTable;
};

struct FrameTableRow {
    std::int32_t Id = 0;
    rk::tables::TableString Name;
    std::int32_t Grade = 0;
    std::int32_t ReleaseState = 0;
    rk::tables::TableString GetMessage;
    rk::tables::TableString Thumbnail;
    rk::tables::TableString SmallIcon;
    rk::tables::TableString Frame;
    static constexpr auto Columns() {
        using Self = FrameTableRow;
        return std::tuple{RK_COLUMN(Id),         RK_COLUMN(Name),      RK_COLUMN(Grade),
                          RK_COLUMN(ReleaseState), RK_COLUMN(GetMessage), RK_COLUMN(Thumbnail),
                          RK_COLUMN(SmallIcon),  RK_COLUMN(Frame)};
    }
};

// The first row in file order is the poster's default frame.
class FrameTable : public IdKeyedTable<FrameTableRow> {
public:
    static constexpr std::string_view FileName = "Frame";
    using IdKeyedTable::IdKeyedTable;
};

struct KillMarkerTableRow {
    std::int32_t Id = 0;
    rk::tables::TableString PrefabName;
    rk::tables::TableString Name;
    std::int32_t Grade = 0;
    std::int32_t ReleaseState = 0;
    rk::tables::TableString GetMessage;
    rk::tables::TableString Thumbnail;
    rk::tables::TableString SmallIcon;
    rk::tables::TableString Effect_Begin;
    rk::tables::TableString Effect_Idle;
    rk::tables::TableString Sound;
    static constexpr auto Columns() {
        using Self = KillMarkerTableRow;
        return std::tuple{RK_COLUMN(Id),          RK_COLUMN(PrefabName), RK_COLUMN(Name),
                          RK_COLUMN(Grade),       RK_COLUMN(ReleaseState), RK_COLUMN(GetMessage),
                          RK_COLUMN(Thumbnail),   RK_COLUMN(SmallIcon),  RK_COLUMN(Effect_Begin),
                          RK_COLUMN(Effect_Idle), RK_COLUMN(Sound)};
    }
};

class KillMarkerTable : public IdKeyedTable<KillMarkerTableRow> {
public:
    static constexpr std::string_view FileName = "KillMarker";
    using IdKeyedTable::IdKeyedTable;
};

// Resource paths of a kill marker, built through the one resource path helper.
struct KillMarkerTableExtension {
    // "KillMarkers/" + PrefabName + ".prefab"; nothing for a refused name.
    static std::optional<std::string> PrefabPath(const KillMarkerTableRow& row);
    // "Audios/" + Sound + ".ogg", or "Audios/Game/sfx_dropItem_drop.ogg" when Sound is empty;
    // nothing for a refused name.
    static std::optional<std::string> SoundPath(const KillMarkerTableRow& row);
};

struct EmoticonTableRow {
    std::int32_t EmoticonID = 0;
    rk::tables::TableString Name;
    std::int32_t Grade = 0;
    std::int32_t Emotion_Group = 0;
    std::int32_t ReleaseState = 0;
    rk::tables::TableString Stop_Frame;
    rk::tables::TableString SmallIcon;
    rk::tables::TableArray<rk::tables::TableString> Emoticon_Resource;
    static constexpr auto Columns() {
        using Self = EmoticonTableRow;
        return std::tuple{RK_COLUMN(EmoticonID),   RK_COLUMN(Name),       RK_COLUMN(Grade),
                          RK_COLUMN(Emotion_Group), RK_COLUMN(ReleaseState), RK_COLUMN(Stop_Frame),
                          RK_COLUMN(SmallIcon),    RK_COLUMN(Emoticon_Resource)};
    }
};

class EmoticonTable : public rk::tables::TableBase<EmoticonTableRow> {
public:
    static constexpr std::string_view FileName = "Emoticon";
    explicit EmoticonTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byEmoticonID_(MakeDictionary(&Row::EmoticonID)) {}

    const Row* operator[](std::int32_t key) const { return byEmoticonID_.Get(key); }
    bool TryGetByEmoticonID(std::int32_t key, const Row*& row) const { return byEmoticonID_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byEmoticonID_;
};

struct EmoticonTableExtension {
    // The largest Emotion_Group; throws std::out_of_range on an empty table.
    static std::int32_t GetMaxGroup(const EmoticonTable& table);
    // The EmoticonID of every row, in file order.
    static std::vector<std::int32_t> GetIndexes(const EmoticonTable& table);
    // The EmoticonIDs of the released rows (ReleaseState 2) in file order, without the numbers
    // in `emoticons`. With no list or an empty one the released ids come back as they are;
    // otherwise each remaining id is kept once, at its first place.
    static std::vector<std::int32_t> GetExceptedEmoticons(const EmoticonTable& table,
                                                          const std::vector<std::int32_t>* emoticons);
};

struct ProfileIconTableRow {
    std::int32_t ProfileIconID = 0;
    rk::tables::TableString Name;
    std::int32_t Sort = 0;
    std::int32_t ReleaseState = 0;
    rk::tables::TableString Unlock_Condition_Desc;
    rk::tables::TableString ProfileIcon_Resource;
    rk::tables::TableString SmallIcon;
    rk::tables::TableString ProfileIconUrl;
    static constexpr auto Columns() {
        using Self = ProfileIconTableRow;
        return std::tuple{RK_COLUMN(ProfileIconID),        RK_COLUMN(Name),
                          RK_COLUMN(Sort),                 RK_COLUMN(ReleaseState),
                          RK_COLUMN(Unlock_Condition_Desc), RK_COLUMN(ProfileIcon_Resource),
                          RK_COLUMN(SmallIcon),            RK_COLUMN(ProfileIconUrl)};
    }
};

class ProfileIconTable : public rk::tables::TableBase<ProfileIconTableRow> {
public:
    static constexpr std::string_view FileName = "ProfileIcon";
    explicit ProfileIconTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byProfileIconID_(MakeDictionary(&Row::ProfileIconID)) {}

    const Row* operator[](std::int32_t key) const { return byProfileIconID_.Get(key); }
    bool TryGetByProfileIconID(std::int32_t key, const Row*& row) const { return byProfileIconID_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byProfileIconID_;
};
