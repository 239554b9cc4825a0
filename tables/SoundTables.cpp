/*
 * Finds a sound's row for a skin by trying composed keys, the most specific first and the plain
 * name last. The enumerator overloads turn their value into text and pass it to the string_view
 * overloads, which do the lookups. The result points into the table and must not outlive it.
 */
#include "tables/SoundTables.h"

#include "tables/SkinnedKey.h"

const SkinSoundTableRow* SkinSoundTableExtension::GetRowWithSkin(const SkinSoundTable& table, std::int32_t skinId,
                                                                 std::string_view name) {
    // The temporary key lives until this lookup is done; only the row pointer is kept. For "Hit"
    // and skin 12 this tries "Hit_Skin12", the next line "Hit".
    if (const SkinSoundTableRow* row = table[rk::tables::SkinnedKey(name, skinId).view()]) return row;
    return table[name];
}

const SkinSoundTableRow* SkinSoundTableExtension::GetRowWithSkin(const SkinSoundTable& table, std::int32_t skinId,
                                                                 Enums::SkinSound sound) {
    // The EnumKey lives until the call returns, so its view stays valid throughout.
    return GetRowWithSkin(table, skinId, rk::tables::EnumKey(sound).view());
}

const SkinSoundTableRow* SkinSoundTableExtension::GetRowWithSkin(const SkinSoundTable& table, std::int32_t skinId,
                                                                 Sim::SoundType sound) {
    return GetRowWithSkin(table, skinId, rk::tables::EnumKey(sound).view());
}

const SkinSoundTableRow* SkinSoundTableExtension::GetRowWithSkin(const SkinSoundTable& table, std::int32_t pilotSkinId,
                                                                 std::int32_t robotSkinId, std::string_view name) {
    // The pilot's skin wins when both skins have a row.
    if (const SkinSoundTableRow* row = table[rk::tables::SkinnedKey(name, pilotSkinId).view()]) return row;
    if (const SkinSoundTableRow* row = table[rk::tables::SkinnedKey(name, robotSkinId).view()]) return row;
    return table[name];
}

const SkinSoundTableRow* SkinSoundTableExtension::GetRowWithSkin(const SkinSoundTable& table, std::int32_t pilotSkinId,
                                                                 std::int32_t robotSkinId, Enums::SkinSound sound) {
    return GetRowWithSkin(table, pilotSkinId, robotSkinId, rk::tables::EnumKey(sound).view());
}

const SkinSoundTableRow* SkinSoundTableExtension::GetRowWithSkin(const SkinSoundTable& table, std::int32_t pilotSkinId,
                                                                 std::int32_t robotSkinId, Sim::SoundType sound) {
    return GetRowWithSkin(table, pilotSkinId, robotSkinId, rk::tables::EnumKey(sound).view());
}
