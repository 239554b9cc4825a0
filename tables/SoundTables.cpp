#include "tables/SoundTables.h"

#include <fmt/format.h>

namespace {

std::string SkinnedSoundName(std::string_view name, std::int32_t skinId) { return fmt::format("{}_Skin{}", name, skinId); }

}  // namespace

const SkinSoundTableRow* SkinSoundTableExtension::GetRowWithSkin(const SkinSoundTable& table, std::int32_t skinId,
                                                                 std::string_view name) {
    if (const SkinSoundTableRow* row = table[SkinnedSoundName(name, skinId)]) return row;
    return table[name];
}

const SkinSoundTableRow* SkinSoundTableExtension::GetRowWithSkin(const SkinSoundTable& table, std::int32_t skinId,
                                                                 Enums::SkinSound sound) {
    return GetRowWithSkin(table, skinId, rk::EnumToString(sound));
}

const SkinSoundTableRow* SkinSoundTableExtension::GetRowWithSkin(const SkinSoundTable& table, std::int32_t skinId,
                                                                 Sim::SoundType sound) {
    return GetRowWithSkin(table, skinId, rk::EnumToString(sound));
}

const SkinSoundTableRow* SkinSoundTableExtension::GetRowWithSkin(const SkinSoundTable& table, std::int32_t pilotSkinId,
                                                                 std::int32_t robotSkinId, std::string_view name) {
    if (const SkinSoundTableRow* row = table[SkinnedSoundName(name, pilotSkinId)]) return row;
    if (const SkinSoundTableRow* row = table[SkinnedSoundName(name, robotSkinId)]) return row;
    return table[name];
}

const SkinSoundTableRow* SkinSoundTableExtension::GetRowWithSkin(const SkinSoundTable& table, std::int32_t pilotSkinId,
                                                                 std::int32_t robotSkinId, Enums::SkinSound sound) {
    return GetRowWithSkin(table, pilotSkinId, robotSkinId, rk::EnumToString(sound));
}

const SkinSoundTableRow* SkinSoundTableExtension::GetRowWithSkin(const SkinSoundTable& table, std::int32_t pilotSkinId,
                                                                 std::int32_t robotSkinId, Sim::SoundType sound) {
    return GetRowWithSkin(table, pilotSkinId, robotSkinId, rk::EnumToString(sound));
}
