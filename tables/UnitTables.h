#pragma once
// The units a player fights as: pilots (Pilot) and robots (Robot), the skins of both (Skin),
// the cost of every pilot level (PilotUpgrade), and two tables nothing reads (Grade,
// PilotNftMeta). The extensions answer the collection screens' level and skin questions, and
// UnitPaths builds the match model paths of a unit's skin.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "sim/enums/EnumTraits.h"
#include "tables/Columns.h"
#include "tables/TableBase.h"

// Kind of unit a skin belongs to.
#define RK_TABLE_UNITTYPE(X) X(None, 0) X(Pilot, 1) X(Robot, 2)
RK_DEFINE_ENUM(UnitType, std::int32_t, RK_TABLE_UNITTYPE)

// ---- Pilot ----------------------------------------------------------------------------------

// UnitId is a Sim::PilotType value (101 and up).
struct PilotTableRow {
    std::int32_t UnitId = 0;
    rk::tables::TableString Name;
    rk::tables::TableString EnglishName;
    rk::tables::TableString PrefabName;
    rk::tables::TableString PrefabName_Ingame;
    rk::tables::TableString PrefabName_Outgame;
    std::int32_t AcquirePiecesPilot = 0;
    std::int32_t AwakeningCoreType = 0;
    std::int32_t AscensionGroupId = 0;
    std::int32_t HP = 0;
    Real HP_Lv;
    std::int32_t RakmoorPassive = 0;
    std::int32_t RakmoorSkill1 = 0;
    std::int32_t RakmoorSkill2 = 0;
    std::int32_t PassiveActionHPRate = 0;
    std::int32_t ShopId = 0;
    std::int32_t ReleaseState = 0;
    std::int32_t DefaultSkinId = 0;
    rk::tables::TableString Icon;
    rk::tables::TableString SmallIcon;
    std::int32_t Emoticon = 0;
    rk::tables::TableString Thumbnail;
    rk::tables::TableString FullThumbnail;
    rk::tables::TableString Desc_Feature;
    rk::tables::TableArray<rk::tables::TableString> Tag;
    std::int32_t Stat_Range = 0;
    std::int32_t Stat_Attack = 0;
    std::int32_t Stat_Defence = 0;
    std::int32_t Stat_Mobility = 0;
    std::int32_t HealthGrade = 0;
    std::int32_t Stat_Difficulty = 0;
    rk::tables::TableString Title_Story1;
    rk::tables::TableString Desc_Story1;
    rk::tables::TableString Desc_Story2;
    rk::tables::TableString Desc_Story3;
    rk::tables::TableString GetMessage;
    static constexpr auto Columns() {
        using Self = PilotTableRow;
        return std::tuple{RK_COLUMN(UnitId), RK_COLUMN(Name), RK_COLUMN(EnglishName),
                          RK_COLUMN(PrefabName), RK_COLUMN(PrefabName_Ingame), RK_COLUMN(PrefabName_Outgame),
                          RK_COLUMN(AcquirePiecesPilot), RK_COLUMN(AwakeningCoreType), RK_COLUMN(AscensionGroupId),
                          RK_COLUMN(HP), RK_COLUMN(HP_Lv), RK_COLUMN(RakmoorPassive),
                          RK_COLUMN(RakmoorSkill1), RK_COLUMN(RakmoorSkill2), RK_COLUMN(PassiveActionHPRate),
                          RK_COLUMN(ShopId), RK_COLUMN(ReleaseState), RK_COLUMN(DefaultSkinId),
                          RK_COLUMN(Icon), RK_COLUMN(SmallIcon), RK_COLUMN(Emoticon),
                          RK_COLUMN(Thumbnail), RK_COLUMN(FullThumbnail), RK_COLUMN(Desc_Feature),
                          RK_COLUMN(Tag), RK_COLUMN(Stat_Range), RK_COLUMN(Stat_Attack),
                          RK_COLUMN(Stat_Defence), RK_COLUMN(Stat_Mobility), RK_COLUMN(HealthGrade),
                          RK_COLUMN(Stat_Difficulty), RK_COLUMN(Title_Story1), RK_COLUMN(Desc_Story1),
                          RK_COLUMN(Desc_Story2), RK_COLUMN(Desc_Story3), RK_COLUMN(GetMessage)};
    }
};

class PilotTable : public rk::tables::TableBase<PilotTableRow> {
public:
    static constexpr std::string_view FileName = "Pilot";
    explicit PilotTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byUnitId_(MakeDictionary(&Row::UnitId)) {}

    const Row* operator[](std::int32_t key) const { return byUnitId_.Get(key); }
    const Row* GetByUnitId(std::int32_t key) const { return byUnitId_.Get(key); }
    bool TryGetByUnitId(std::int32_t key, const Row*& row) const { return byUnitId_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byUnitId_;
};

// ---- Robot ----------------------------------------------------------------------------------

// UnitId is a Sim::RobotType value (201 and up).
struct RobotTableRow {
    std::int32_t UnitId = 0;
    rk::tables::TableString Name;
    rk::tables::TableString EnglishName;
    rk::tables::TableString PrefabName;
    rk::tables::TableString PrefabName_Ingame;
    rk::tables::TableString PrefabName_Outgame;
    std::int32_t AcquirePiecesRobotPart = 0;
    Real HP_Rate;
    Real MoveSpeed;
    std::int32_t RobotPassive = 0;
    std::int32_t RobotSkill1 = 0;
    std::int32_t RobotSkill2 = 0;
    float ModelSize = 0;
    std::int32_t ShopId = 0;
    std::int32_t ReleaseState = 0;
    std::int32_t DefaultSkinId = 0;
    rk::tables::TableString Icon;
    rk::tables::TableString SmallIcon;
    rk::tables::TableString Thumbnail;
    rk::tables::TableString FullThumbnail;
    rk::tables::TableString Desc_Feature;
    rk::tables::TableArray<rk::tables::TableString> Tag;
    std::int32_t Stat_Range = 0;
    std::int32_t Stat_Attack = 0;
    std::int32_t Stat_Defence = 0;
    std::int32_t Stat_Mobility = 0;
    rk::tables::TableString ArmorType;
    std::int32_t Stat_Difficulty = 0;
    rk::tables::TableString SkillRange;
    rk::tables::TableString Feature;
    rk::tables::TableString GetMessage;
    static constexpr auto Columns() {
        using Self = RobotTableRow;
        return std::tuple{RK_COLUMN(UnitId), RK_COLUMN(Name), RK_COLUMN(EnglishName),
                          RK_COLUMN(PrefabName), RK_COLUMN(PrefabName_Ingame), RK_COLUMN(PrefabName_Outgame),
                          RK_COLUMN(AcquirePiecesRobotPart), RK_COLUMN(HP_Rate), RK_COLUMN(MoveSpeed),
                          RK_COLUMN(RobotPassive), RK_COLUMN(RobotSkill1), RK_COLUMN(RobotSkill2),
                          RK_COLUMN(ModelSize), RK_COLUMN(ShopId), RK_COLUMN(ReleaseState),
                          RK_COLUMN(DefaultSkinId), RK_COLUMN(Icon), RK_COLUMN(SmallIcon),
                          RK_COLUMN(Thumbnail), RK_COLUMN(FullThumbnail), RK_COLUMN(Desc_Feature),
                          RK_COLUMN(Tag), RK_COLUMN(Stat_Range), RK_COLUMN(Stat_Attack),
                          RK_COLUMN(Stat_Defence), RK_COLUMN(Stat_Mobility), RK_COLUMN(ArmorType),
                          RK_COLUMN(Stat_Difficulty), RK_COLUMN(SkillRange), RK_COLUMN(Feature),
                          RK_COLUMN(GetMessage)};
    }
};

class RobotTable : public rk::tables::TableBase<RobotTableRow> {
public:
    static constexpr std::string_view FileName = "Robot";
    explicit RobotTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byUnitId_(MakeDictionary(&Row::UnitId)) {}

    const Row* operator[](std::int32_t key) const { return byUnitId_.Get(key); }
    bool TryGetByUnitId(std::int32_t key, const Row*& row) const { return byUnitId_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byUnitId_;
};

// ---- Skin -----------------------------------------------------------------------------------

struct SkinTableRow {
    std::int32_t Id = 0;
    ::UnitType UnitType{};
    std::int32_t UnitId = 0;
    std::int32_t SkinNumber = 0;
    rk::tables::TableString Name;
    rk::tables::TableString PrefabName;
    rk::tables::TableString PrefabName_Ingame;
    rk::tables::TableString PrefabName_Outgame;
    std::int32_t ShopId = 0;
    std::int32_t ReleaseState = 0;
    rk::tables::TableString GetMessage;
    std::int32_t Grade = 0;
    rk::tables::TableString Thumbnail;
    rk::tables::TableString SmallIcon;
    rk::tables::TableString Background;
    rk::tables::TableString FullThumbnail;
    std::int32_t Order = 0;
    bool IsChangeFX = false;
    bool IsChangeProjectile = false;
    bool IsChangeAni = false;
    bool IsChangeVoice = false;
    rk::tables::TableString Projectile1;
    rk::tables::TableString Projectile1_Replace;
    rk::tables::TableString Projectile2;
    rk::tables::TableString Projectile2_Replace;
    rk::tables::TableString Projectile3;
    rk::tables::TableString Projectile3_Replace;
    rk::tables::TableString Projectile4;
    rk::tables::TableString Projectile4_Replace;
    static constexpr auto Columns() {
        using Self = SkinTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(UnitType), RK_COLUMN(UnitId),
                          RK_COLUMN(SkinNumber), RK_COLUMN(Name), RK_COLUMN(PrefabName),
                          RK_COLUMN(PrefabName_Ingame), RK_COLUMN(PrefabName_Outgame), RK_COLUMN(ShopId),
                          RK_COLUMN(ReleaseState), RK_COLUMN(GetMessage), RK_COLUMN(Grade),
                          RK_COLUMN(Thumbnail), RK_COLUMN(SmallIcon), RK_COLUMN(Background),
                          RK_COLUMN(FullThumbnail), RK_COLUMN(Order), RK_COLUMN(IsChangeFX),
                          RK_COLUMN(IsChangeProjectile), RK_COLUMN(IsChangeAni), RK_COLUMN(IsChangeVoice),
                          RK_COLUMN(Projectile1), RK_COLUMN(Projectile1_Replace), RK_COLUMN(Projectile2),
                          RK_COLUMN(Projectile2_Replace), RK_COLUMN(Projectile3), RK_COLUMN(Projectile3_Replace),
                          RK_COLUMN(Projectile4), RK_COLUMN(Projectile4_Replace)};
    }
};

class SkinTable : public rk::tables::TableBase<SkinTableRow> {
public:
    static constexpr std::string_view FileName = "Skin";
    explicit SkinTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), byUnitId_(MakeArrayDictionary(&Row::UnitId)) {}

    const Row* operator[](std::int32_t key) const { return byId_.Get(key); }
    const Row* GetById(std::int32_t key) const { return byId_.Get(key); }
    bool TryGetById(std::int32_t key, const Row*& row) const { return byId_.TryGet(key, row); }
    // The unit's skins in file order.
    const rk::tables::RowGroup<Row>* GetByUnitId(std::int32_t key) const { return byUnitId_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> byUnitId_;
};

struct SkinTableExtension {
    // True when the skin is its unit's default skin (pilot skins by the Pilot table, robot
    // skins by the Robot table; other unit types are never default).
    static bool IsDefaultSkin(const SkinTableRow& skin);
    // skinId when it is a skin of this unit whose match model exists (TableServices resource
    // existence); otherwise the unit's default skin, or skinId when the unit is neither a pilot
    // nor a robot.
    static std::int32_t AssertResourceValidationOrDefault(const SkinTable& table, std::int32_t unitId, std::int32_t skinId);
    // The name that replaces the projectile `name` under this skin (Projectile1..4 compared in
    // order); false and an empty text when the skin does not exist, replaces no projectile, or
    // has no pair for the name.
    static bool TryGetReplacedProjectile(const SkinTable& table, std::int32_t skinId, std::string_view name,
                                         std::string& replaceName);
};

// Match model paths of a unit's skin: "Character/Pilot/" or "Character/Robot/" + the skin's
// PrefabName_Ingame (backslashes turned into slashes) + ".prefab". A skin id without a row
// takes the unit's DefaultSkinId row. Nothing when neither row exists, a table is not loaded,
// or the name is refused as a path (absolute, "..", empty).
struct UnitPaths {
    static std::optional<std::string> PilotIngame(std::int32_t unitId, std::int32_t skinId);
    static std::optional<std::string> RobotIngame(std::int32_t unitId, std::int32_t skinId);
};

// ---- PilotUpgrade ---------------------------------------------------------------------------

struct PilotUpgradeTableRow {
    std::int32_t GoalLv = 0;
    std::int32_t PiecesPilot = 0;
    std::int32_t AccumPices = 0;
    std::int32_t GoldPilot = 0;
    std::int32_t NotorietyPilot = 0;
    static constexpr auto Columns() {
        using Self = PilotUpgradeTableRow;
        return std::tuple{RK_COLUMN(GoalLv), RK_COLUMN(PiecesPilot), RK_COLUMN(AccumPices),
                          RK_COLUMN(GoldPilot), RK_COLUMN(NotorietyPilot)};
    }
};

class PilotUpgradeTable : public rk::tables::TableBase<PilotUpgradeTableRow> {
public:
    static constexpr std::string_view FileName = "PilotUpgrade";
    explicit PilotUpgradeTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byGoalLv_(MakeDictionary(&Row::GoalLv)) {}

    const Row* operator[](std::int32_t key) const { return byGoalLv_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byGoalLv_;
};

struct PilotUpgradeTableExtension {
    // The row with the smallest and the largest GoalLv of Tables::PilotUpgrade (the earliest
    // row on ties); nothing when no such table or row exists.
    static const PilotUpgradeTableRow* FirstOne();
    static const PilotUpgradeTableRow* LastOne();
    // The same of a given table.
    static const PilotUpgradeTableRow* FirstOne(const PilotUpgradeTable& table);
    static const PilotUpgradeTableRow* LastOne(const PilotUpgradeTable& table);

    // True when currentLevel is at or above the last level (also when the table has no row).
    static bool IsMaxLevel(const PilotUpgradeTable& table, std::int32_t currentLevel);
    // (pieces, gold) to go from currentLevel to the next level: (0, 0) at level 0, the next
    // level's row below the last level, the last row's cost at or above it. Throws
    // std::out_of_range when the next level's row is missing below the last level (or the
    // table has no row).
    static std::pair<std::int32_t, std::int32_t> GetRequiredGoldPointForPilotLevel(const PilotUpgradeTable& table,
                                                                                   std::int32_t currentLevel);
};

// ---- Grade, PilotNftMeta: loaded, nothing reads them -----------------------------------------

struct GradeTableRow {
    std::int32_t GradeID = 0;
    rk::tables::TableString Name;
    rk::tables::TableString Color;
    static constexpr auto Columns() {
        using Self = GradeTableRow;
        return std::tuple{RK_COLUMN(GradeID), RK_COLUMN(Name), RK_COLUMN(Color)};
    }
};

class GradeTable : public rk::tables::TableBase<GradeTableRow> {
public:
    static constexpr std::string_view FileName = "Grade";
    explicit GradeTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};

struct PilotNftMetaTableRow {
    std::int32_t UnitId = 0;
    rk::tables::TableString NftName;
    rk::tables::TableString Description;
    rk::tables::TableString RakmoorPassive;
    rk::tables::TableString RakmoorSkill1;
    rk::tables::TableString RakmoorSkill2;
    std::int32_t Stat_Attack = 0;
    std::int32_t Stat_Defence = 0;
    std::int32_t Stat_Mobility = 0;
    rk::tables::TableString Tier;
    rk::tables::TableString BigImagePath;
    rk::tables::TableString SmallImagePath;
    static constexpr auto Columns() {
        using Self = PilotNftMetaTableRow;
        return std::tuple{RK_COLUMN(UnitId), RK_COLUMN(NftName), RK_COLUMN(Description),
                          RK_COLUMN(RakmoorPassive), RK_COLUMN(RakmoorSkill1), RK_COLUMN(RakmoorSkill2),
                          RK_COLUMN(Stat_Attack), RK_COLUMN(Stat_Defence), RK_COLUMN(Stat_Mobility),
                          RK_COLUMN(Tier), RK_COLUMN(BigImagePath), RK_COLUMN(SmallImagePath)};
    }
};

class PilotNftMetaTable : public rk::tables::TableBase<PilotNftMetaTableRow> {
public:
    static constexpr std::string_view FileName = "PilotNftMeta";
    explicit PilotNftMetaTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};
