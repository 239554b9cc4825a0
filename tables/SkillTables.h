#pragma once
// What a skill is: one row per skill grade (Skill), the events whose parallel arrays become the
// skill's actions (SkillEvent), the projectiles (Projectile), and how a skill's numbers are
// shown to the player (SkillUI).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "sim/enums/AimingGuideType.h"
#include "sim/enums/Effect.h"
#include "sim/enums/EnumTraits.h"
#include "tables/Columns.h"
#include "tables/TableBase.h"

// ---- Enumerations of the skill columns ------------------------------------------------------

// Which characters auto-aim considers; it runs only for Enemy and Ally.
#define RK_TABLE_AUTOAIMTYPE(X) X(Enemy, 0) X(None, 1) X(Ally, 2)
RK_DEFINE_ENUM(AutoAimType, std::int32_t, RK_TABLE_AUTOAIMTYPE)

// How auto-aim chooses among the candidates; values above 5 select no target.
#define RK_TABLE_AUTOAIMSUBTYPE(X) \
    X(Nearest, 0) X(Farthest, 1) X(LowHP, 2) X(HighHP, 3) X(Object, 4) X(NearestAddOffset, 5)
RK_DEFINE_ENUM(AutoAimSubType, std::int32_t, RK_TABLE_AUTOAIMSUBTYPE)

// Shape of the probe that shortens the aiming distance at walls.
#define RK_TABLE_RAYCASTTYPE(X) X(Ray, 0) X(Box, 1) X(Arc, 2) X(HalfBox, 3)
RK_DEFINE_ENUM(RaycastType, std::int32_t, RK_TABLE_RAYCASTTYPE)

// Which wall heights stop the aiming probe.
#define RK_TABLE_MARKERWALLTYPE(X) X(None, 0) X(Low, 1) X(Middle, 2) X(High, 3)
RK_DEFINE_ENUM(MarkerWallType, std::int32_t, RK_TABLE_MARKERWALLTYPE)

// ---- SkillUI --------------------------------------------------------------------------------

struct SkillUITableRow {
    std::int32_t Id = 0;
    std::int32_t SkillId = 0;
    std::int32_t TypeId = 0;   // 2 an icon cell, 1 a text cell
    std::int32_t SubType = 0;  // place within its kind
    rk::tables::TableString TypeName;
    rk::tables::TableString TypeIcon;
    std::int32_t ValueType = 0;  // 0 as written, 1 percentage, 10 text key
    std::int32_t Level = 0;      // 0: every pilot level
    rk::tables::TableArray<rk::tables::TableString> ValueGrade;
    static constexpr auto Columns() {
        using Self = SkillUITableRow;
        return std::tuple{RK_COLUMN(Id),       RK_COLUMN(SkillId),  RK_COLUMN(TypeId),
                          RK_COLUMN(SubType),  RK_COLUMN(TypeName), RK_COLUMN(TypeIcon),
                          RK_COLUMN(ValueType), RK_COLUMN(Level),   RK_COLUMN(ValueGrade)};
    }
};

class SkillUITable : public rk::tables::TableBase<SkillUITableRow> {
public:
    static constexpr std::string_view FileName = "SkillUI";
    explicit SkillUITable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), bySkillId_(MakeArrayDictionary(&Row::SkillId)) {}

    const rk::tables::RowGroup<Row>* GetBySkillId(std::int32_t key) const { return bySkillId_.Get(key); }

private:
    rk::tables::GroupedIndex<std::int32_t, Row> bySkillId_;
};

struct SkillUITableExtension {
    struct SkillUIFullData {
        struct Cell {
            std::string Title;
            std::string Value;
            friend bool operator==(const Cell&, const Cell&) = default;
        };
        std::vector<Cell> IconCells;  // subtypes 1, 2, 3 that have a row
        std::vector<Cell> TextCells;  // subtypes 1, 2 that have a row
    };

    // The display data of a skill for a pilot level and a skill grade; false when the table has
    // no row for the skill (true also when both lists stay empty).
    static bool TryGetFullData(const SkillUITable& table, std::int32_t id, std::int32_t level, std::int32_t grade,
                               SkillUIFullData& data);
    // The row of one cell among a skill's rows: the first candidate (TypeId and SubType equal)
    // when its Level is 0, else the first candidate of the asked level; false when there is none.
    static bool TryGetByTypeId(const rk::tables::RowGroup<SkillUITableRow>& rows, std::int32_t level,
                               std::int32_t typeId, std::int32_t subType, const SkillUITableRow*& row);
    // The value text of a row for a grade (grade 0 and 1 both take the first item).
    static std::string GetSkillValue(const SkillUITableRow& row, std::int32_t grade);
};

// ---- Skill ----------------------------------------------------------------------------------

struct SkillTableRow {
    std::int32_t SkillGradeID = 0;  // SkillID x 10 + Grade
    std::int32_t SkillID = 0;
    rk::tables::TableString SkillName;
    rk::tables::TableString SkillDesc;
    rk::tables::TableString SkillThum;
    std::int32_t Grade = 0;
    std::int32_t ActType = 0;
    std::int32_t Count = 0;
    bool Targeting = false;
    bool UnderwaterAct = false;
    bool ShowMaxDistance = false;
    bool LockAimingRotation = false;
    bool VisibleWhilePlaying = false;
    Real Cooldown;
    Real AutoChargeCooldown;
    ::AutoAimType AimType{};
    ::AutoAimSubType SubAimType{};
    ::RaycastType RaycastType{};
    ::AimingGuideType MarkerType{};
    ::MarkerWallType MarkerWallType{};
    Real MarkerSize;
    Real DistanceMin;
    Real DistanceMax;
    Real ChargingTime;
    std::int32_t ProjectileID = 0;
    rk::tables::TableArray<std::int32_t> Event;  // EventIDs; an entry of 0 or less names no event
    static constexpr auto Columns() {
        using Self = SkillTableRow;
        return std::tuple{RK_COLUMN(SkillGradeID),       RK_COLUMN(SkillID),
                          RK_COLUMN(SkillName),          RK_COLUMN(SkillDesc),
                          RK_COLUMN(SkillThum),          RK_COLUMN(Grade),
                          RK_COLUMN(ActType),            RK_COLUMN(Count),
                          RK_COLUMN(Targeting),          RK_COLUMN(UnderwaterAct),
                          RK_COLUMN(ShowMaxDistance),    RK_COLUMN(LockAimingRotation),
                          RK_COLUMN(VisibleWhilePlaying), RK_COLUMN(Cooldown),
                          RK_COLUMN(AutoChargeCooldown), RK_COLUMN(AimType),
                          RK_COLUMN(SubAimType),         RK_COLUMN(RaycastType),
                          RK_COLUMN(MarkerType),         RK_COLUMN(MarkerWallType),
                          RK_COLUMN(MarkerSize),         RK_COLUMN(DistanceMin),
                          RK_COLUMN(DistanceMax),        RK_COLUMN(ChargingTime),
                          RK_COLUMN(ProjectileID),       RK_COLUMN(Event)};
    }
};

class SkillTable : public rk::tables::TableBase<SkillTableRow> {
public:
    static constexpr std::string_view FileName = "Skill";
    explicit SkillTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)),
          bySkillGradeID_(MakeDictionary(&Row::SkillGradeID)),
          bySkillID_(MakeDictionary(&Row::SkillID)) {}

    const Row* operator[](std::int32_t key) const { return bySkillGradeID_.Get(key); }
    const Row* GetBySkillGradeID(std::int32_t key) const { return bySkillGradeID_.Get(key); }
    bool TryGetBySkillGradeID(std::int32_t key, const Row*& row) const { return bySkillGradeID_.TryGet(key, row); }
    // The first listed grade of the skill.
    const Row* GetBySkillID(std::int32_t key) const { return bySkillID_.Get(key); }
    bool TryGetBySkillID(std::int32_t key, const Row*& row) const { return bySkillID_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> bySkillGradeID_;
    rk::tables::UniqueIndex<std::int32_t, Row> bySkillID_;
};

struct SkillTableExtension {
    // The first row in file order with this SkillID and Grade (a scan: for screens only).
    static const SkillTableRow* GetBySkillIDWithGrade(const SkillTable& table, std::int32_t id, std::int32_t grade);
    static bool TryGetBySkillIDWithGrade(const SkillTable& table, std::int32_t id, std::int32_t grade,
                                         const SkillTableRow*& row);
    // By SkillGradeID; when absent, by the key with its hundreds digit set to 0 (the base
    // skill's grade key, sign kept).
    static const SkillTableRow* GetBySkillGradeIDSafety(const SkillTable& table, std::int32_t key);
    static bool TryGetBySkillGradeIDSafety(const SkillTable& table, std::int32_t key, const SkillTableRow*& row);
    // By SkillID; when absent, by the id with its tens digit set to 0 (the base skill).
    static const SkillTableRow* GetBySkillIDSafety(const SkillTable& table, std::int32_t key);

    // The fallback keys: key % 100 + (key / 1000) * 1000 and key % 10 + (key / 100) * 100,
    // truncating toward zero.
    static constexpr std::int32_t BaseGradeKey(std::int32_t key) { return key % 100 + (key / 1000) * 1000; }
    static constexpr std::int32_t BaseSkillId(std::int32_t key) { return key % 10 + (key / 100) * 100; }
};

// ---- SkillEvent -----------------------------------------------------------------------------

struct SkillEventTableRow {
    std::int32_t EventID = 0;
    rk::tables::TableArray<std::int32_t> TypeID;  // Sim::SkillEventType per action; 0: no action
    rk::tables::TableArray<Enums::Effect> EffectType;
    std::array<rk::tables::TableArray<Real>, 20> ValueLevel;  // columns ValueLevel1 ... ValueLevel20
    rk::tables::TableArray<Real> BuffDuration;
    static constexpr auto Columns() {
        using Self = SkillEventTableRow;
        return std::tuple{RK_COLUMN(EventID), RK_COLUMN(TypeID), RK_COLUMN(EffectType), RK_COLUMN(ValueLevel),
                          RK_COLUMN(BuffDuration)};
    }

    // The values at a skill level: levels 0 and 1 give ValueLevel1, 2 to 20 ValueLevel2 to
    // ValueLevel20, any other level nothing.
    const rk::tables::TableArray<Real>* GetValueLevel(std::int32_t level) const {
        if (level == 0 || level == 1) return &ValueLevel[0];
        if (level >= 2 && level <= 20) return &ValueLevel[static_cast<std::size_t>(level - 1)];
        return nullptr;
    }
};

class SkillEventTable : public rk::tables::TableBase<SkillEventTableRow> {
public:
    static constexpr std::string_view FileName = "SkillEvent";
    explicit SkillEventTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byEventID_(MakeDictionary(&Row::EventID)) {}

    const Row* operator[](std::int32_t key) const { return byEventID_.Get(key); }
    const Row* GetByEventID(std::int32_t key) const { return byEventID_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byEventID_;
};

// ---- Projectile -----------------------------------------------------------------------------

struct ProjectileTableRow {
    std::int32_t ID = 0;
    rk::tables::TableString Name;
    rk::tables::TableString PrefabName;
    std::int32_t Type = 0;  // Sim::ProjectileType
    Real Size;
    Real LifeTime;
    Real MoveSpeed;
    Real RotateSpeed;
    std::int32_t PenetrateType = 0;  // Sim::PenetrateType
    rk::tables::TableString HitEffect;           // an Enums::Effect member name
    rk::tables::TableString ExtraHitEffect;
    static constexpr auto Columns() {
        using Self = ProjectileTableRow;
        return std::tuple{RK_COLUMN(ID),          RK_COLUMN(Name),      RK_COLUMN(PrefabName),
                          RK_COLUMN(Type),        RK_COLUMN(Size),      RK_COLUMN(LifeTime),
                          RK_COLUMN(MoveSpeed),   RK_COLUMN(RotateSpeed), RK_COLUMN(PenetrateType),
                          RK_COLUMN(HitEffect),   RK_COLUMN(ExtraHitEffect)};
    }
};

class ProjectileTable : public rk::tables::TableBase<ProjectileTableRow> {
public:
    static constexpr std::string_view FileName = "Projectile";
    explicit ProjectileTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeDictionary(&Row::ID)) {}

    const Row* operator[](std::int32_t key) const { return byID_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byID_;
};
