#pragma once
// Buffs and visual effects: the rules of every buff type (Buff), the buffs a buff box grants
// per rule set (BuffBox), the damage scale by pilot-level difference (LevelBuff), the
// kill-streak bonus levels per rule set (KillBonus) and the visual effects by name (Effect).
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "sim/enums/Effect.h"
#include "tables/Columns.h"
#include "tables/TableBase.h"

// ---- Buff -----------------------------------------------------------------------------------

struct BuffTableRow {
    std::int32_t Id = 0;  // a Sim::CharacterBuffType value
    bool Cleansable = false;
    bool IsDebuff = false;
    bool ActiveEffectEnable = false;
    std::int32_t KnockdownRemove = 0;  // 1 removed, 2 disabled out of the normal battle state
    bool KnockdownApply = false;
    rk::tables::TableString EffectName;
    rk::tables::TableString Icon;  // empty: not shown in the buff panel
    static constexpr auto Columns() {
        using Self = BuffTableRow;
        return std::tuple{RK_COLUMN(Id),              RK_COLUMN(Cleansable),     RK_COLUMN(IsDebuff),
                          RK_COLUMN(ActiveEffectEnable), RK_COLUMN(KnockdownRemove), RK_COLUMN(KnockdownApply),
                          RK_COLUMN(EffectName),      RK_COLUMN(Icon)};
    }
};

class BuffTable : public rk::tables::TableBase<BuffTableRow> {
public:
    static constexpr std::string_view FileName = "Buff";
    explicit BuffTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

    bool TryGetById(std::int32_t key, const Row*& row) const { return byId_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};

// ---- BuffBox --------------------------------------------------------------------------------

struct BuffBoxTableRow {
    std::int32_t ID = 0;        // group: RuleSetTable BuffBoxID
    std::int32_t BuffType = 0;  // a Sim::CharacterBuffType value
    Real BuffDuration;
    Real BuffValue;
    rk::tables::TableString BuffBoxIcon;
    rk::tables::TableString BuffBoxAnnounce;
    static constexpr auto Columns() {
        using Self = BuffBoxTableRow;
        return std::tuple{RK_COLUMN(ID),        RK_COLUMN(BuffType),    RK_COLUMN(BuffDuration),
                          RK_COLUMN(BuffValue), RK_COLUMN(BuffBoxIcon), RK_COLUMN(BuffBoxAnnounce)};
    }
};

class BuffBoxTable : public rk::tables::TableBase<BuffBoxTableRow> {
public:
    static constexpr std::string_view FileName = "BuffBox";
    explicit BuffBoxTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeArrayDictionary(&Row::ID)) {}

    bool TryGetByID(std::int32_t key, const rk::tables::RowGroup<Row>*& rows) const { return byID_.TryGet(key, rows); }

private:
    rk::tables::GroupedIndex<std::int32_t, Row> byID_;
};

// ---- LevelBuff ------------------------------------------------------------------------------

struct LevelBuffTableRow {
    std::int32_t Id = 0;
    std::int32_t LevelDifference = 0;  // damaged player's pilot level minus the attacker's
    Real LevelDamage;                  // damage multiplier (raw 65536 leaves it unchanged)
    static constexpr auto Columns() {
        using Self = LevelBuffTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(LevelDifference), RK_COLUMN(LevelDamage)};
    }
};

class LevelBuffTable : public rk::tables::TableBase<LevelBuffTableRow> {
public:
    static constexpr std::string_view FileName = "LevelBuff";
    explicit LevelBuffTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byLevelDifference_(MakeDictionary(&Row::LevelDifference)) {}

    bool TryGetByLevelDifference(std::int32_t key, const Row*& row) const { return byLevelDifference_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byLevelDifference_;
};

// ---- KillBonus ------------------------------------------------------------------------------

struct KillBonusTableRow {
    std::int32_t Id = 0;  // group: RuleSetTable KillBonusID; the n-th row applies at n stacks
    std::int32_t BonusDamage = 0;
    std::int32_t BonusHP = 0;
    static constexpr auto Columns() {
        using Self = KillBonusTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(BonusDamage), RK_COLUMN(BonusHP)};
    }
};

class KillBonusTable : public rk::tables::TableBase<KillBonusTableRow> {
public:
    static constexpr std::string_view FileName = "KillBonus";
    explicit KillBonusTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeArrayDictionary(&Row::Id)) {}

    const rk::tables::RowGroup<Row>* GetById(std::int32_t key) const { return byId_.Get(key); }

private:
    rk::tables::GroupedIndex<std::int32_t, Row> byId_;
};

// ---- Effect ---------------------------------------------------------------------------------

struct EffectTableRow {
    rk::tables::TableString Name;  // an Enums::Effect member name, or name + "_Skin" + skin id
    rk::tables::TableString PrefabName;
    bool FollowParent = false;
    bool FollowParentAngle = false;
    rk::tables::TableString FollowBone;
    float Time = 0;
    float DestroyTime = 0;
    rk::tables::TableString Sound;
    rk::tables::TableString Layer;
    std::int32_t ParentType = 0;
    bool FollowParentVisible = false;
    std::int32_t VisibleGroup = 0;
    bool ScaleWithRobotSize = false;
    float OffsetX = 0;
    float OffsetY = 0;
    float OffsetZ = 0;
    bool UseAddtionalOffsetX = false;
    bool UseAddtionalOffsetY = false;
    bool UseAddtionalOffsetZ = false;
    static constexpr auto Columns() {
        using Self = EffectTableRow;
        return std::tuple{RK_COLUMN(Name),          RK_COLUMN(PrefabName),
                          RK_COLUMN(FollowParent),  RK_COLUMN(FollowParentAngle),
                          RK_COLUMN(FollowBone),    RK_COLUMN(Time),
                          RK_COLUMN(DestroyTime),   RK_COLUMN(Sound),
                          RK_COLUMN(Layer),         RK_COLUMN(ParentType),
                          RK_COLUMN(FollowParentVisible), RK_COLUMN(VisibleGroup),
                          RK_COLUMN(ScaleWithRobotSize), RK_COLUMN(OffsetX),
                          RK_COLUMN(OffsetY),       RK_COLUMN(OffsetZ),
                          RK_COLUMN(UseAddtionalOffsetX), RK_COLUMN(UseAddtionalOffsetY),
                          RK_COLUMN(UseAddtionalOffsetZ)};
    }
};

class EffectTable : public rk::tables::TableBase<EffectTableRow> {
public:
    static constexpr std::string_view FileName = "Effect";
    explicit EffectTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byName_(MakeDictionary(&Row::Name)) {}

    const Row* operator[](std::string_view key) const { return byName_.Get(key); }
    const Row* GetByName(std::string_view key) const { return byName_.Get(key); }
    bool TryGetByName(std::string_view key, const Row*& row) const { return byName_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::string, Row> byName_;
};

struct EffectTableExtension {
    // The member name of an effect, or its decimal digits when the value names no member.
    static std::string EffectName(Enums::Effect type);
    // PrefabName of the first row (in file order) named after the effect, or nothing.
    static const rk::tables::TableString* GetPrefabName(const EffectTable& table, Enums::Effect type);
    // The row named name + "_Skin" + skinId, else the row named name, else nothing.
    static const EffectTableRow* GetEffectWithSkin(const EffectTable& table, std::int32_t skinId, Enums::Effect type);
    static const EffectTableRow* GetEffectWithSkin(const EffectTable& table, std::int32_t skinId, std::string_view name);
    // The pilot skin's row, else the robot skin's, else the plain row, else nothing.
    static const EffectTableRow* GetEffectWithSkin(const EffectTable& table, std::int32_t pilotSkinId,
                                                   std::int32_t robotSkinId, Enums::Effect type);
    static const EffectTableRow* GetEffectWithSkin(const EffectTable& table, std::int32_t pilotSkinId,
                                                   std::int32_t robotSkinId, std::string_view name);
};
