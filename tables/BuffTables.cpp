#include "tables/BuffTables.h"

#include <fmt/format.h>

namespace {
std::string SkinnedName(std::string_view name, std::int32_t skinId) { return fmt::format("{}_Skin{}", name, skinId); }
}  // namespace

std::string EffectTableExtension::EffectName(Enums::Effect type) { return rk::EnumToString(type); }

const rk::tables::TableString* EffectTableExtension::GetPrefabName(const EffectTable& table, Enums::Effect type) {
    const std::string name = EffectName(type);
    const EffectTableRow* row = table.Find([&](const EffectTableRow& r) { return r.Name == name; });
    return row != nullptr ? &row->PrefabName : nullptr;
}

const EffectTableRow* EffectTableExtension::GetEffectWithSkin(const EffectTable& table, std::int32_t skinId,
                                                              Enums::Effect type) {
    return GetEffectWithSkin(table, skinId, EffectName(type));
}

const EffectTableRow* EffectTableExtension::GetEffectWithSkin(const EffectTable& table, std::int32_t skinId,
                                                              std::string_view name) {
    if (const EffectTableRow* row = table.GetByName(SkinnedName(name, skinId))) return row;
    return table.GetByName(name);
}

const EffectTableRow* EffectTableExtension::GetEffectWithSkin(const EffectTable& table, std::int32_t pilotSkinId,
                                                              std::int32_t robotSkinId, Enums::Effect type) {
    return GetEffectWithSkin(table, pilotSkinId, robotSkinId, EffectName(type));
}

const EffectTableRow* EffectTableExtension::GetEffectWithSkin(const EffectTable& table, std::int32_t pilotSkinId,
                                                              std::int32_t robotSkinId, std::string_view name) {
    if (const EffectTableRow* row = table.GetByName(SkinnedName(name, pilotSkinId))) return row;
    if (const EffectTableRow* row = table.GetByName(SkinnedName(name, robotSkinId))) return row;
    return table.GetByName(name);
}
