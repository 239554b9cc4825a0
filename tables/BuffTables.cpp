/*
 * Finds the Effect table row for an effect, with or without skins. The enum overloads build the
 * key text and hand it to the string_view overloads, which look names up in the table's name index
 * from the most specific to the plain one. Results point at the table's own rows, so they must not
 * be used once the table is gone.
 */
#include "tables/BuffTables.h"

#include "tables/SkinnedKey.h"

std::string EffectTableExtension::EffectName(Enums::Effect type) { return rk::EnumToString(type); }

// A matching row with an empty PrefabName still gives a pointer; null means only that no row
// matched.
const rk::tables::TableString* EffectTableExtension::GetPrefabName(const EffectTable& table, Enums::Effect type) {
    const rk::tables::EnumKey key(type);
    const std::string_view name = key.view();
    const EffectTableRow* row = table.Find([&](const EffectTableRow& r) { return r.Name == name; });
    return row != nullptr ? &row->PrefabName : nullptr;
}

const EffectTableRow* EffectTableExtension::GetEffectWithSkin(const EffectTable& table, std::int32_t skinId,
                                                              Enums::Effect type) {
    return GetEffectWithSkin(table, skinId, rk::tables::EnumKey(type).view());
}

const EffectTableRow* EffectTableExtension::GetEffectWithSkin(const EffectTable& table, std::int32_t skinId,
                                                              std::string_view name) {
    if (const EffectTableRow* row = table.GetByName(rk::tables::SkinnedKey(name, skinId).view())) return row;
    return table.GetByName(name);
}

const EffectTableRow* EffectTableExtension::GetEffectWithSkin(const EffectTable& table, std::int32_t pilotSkinId,
                                                              std::int32_t robotSkinId, Enums::Effect type) {
    return GetEffectWithSkin(table, pilotSkinId, robotSkinId, rk::tables::EnumKey(type).view());
}

const EffectTableRow* EffectTableExtension::GetEffectWithSkin(const EffectTable& table, std::int32_t pilotSkinId,
                                                              std::int32_t robotSkinId, std::string_view name) {
    // The pilot wins over the robot: for name Hit, pilot skin 3 and robot skin 7 the lookups are
    // Hit_Skin3, Hit_Skin7, then Hit.
    if (const EffectTableRow* row = table.GetByName(rk::tables::SkinnedKey(name, pilotSkinId).view())) return row;
    if (const EffectTableRow* row = table.GetByName(rk::tables::SkinnedKey(name, robotSkinId).view())) return row;
    return table.GetByName(name);
}
