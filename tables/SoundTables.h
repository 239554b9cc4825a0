#pragma once
// Sounds: the clip of each sound name, with skin versions under their own names
// (SkinSound), and the voice lines with their alternative clips, volume, delay and cooldown
// (Voice). Sound names are member names of Enums::SkinSound (the client's sounds) and of
// Sim::SoundType (sounds the simulation raises).
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "sim/enums/SoundType.h"
#include "tables/Columns.h"
#include "tables/EnumsSkinSound.h"
#include "tables/TableBase.h"

// ---- SkinSound ------------------------------------------------------------------------------

struct SkinSoundTableRow {
    rk::tables::TableString SoundType;  // a sound name, or a sound name + "_Skin" + skin id
    rk::tables::TableString SoundPath;  // the clip is "Audios/" + SoundPath + ".ogg"
    static constexpr auto Columns() {
        using Self = SkinSoundTableRow;
        return std::tuple{RK_COLUMN(SoundType), RK_COLUMN(SoundPath)};
    }
};

class SkinSoundTable : public rk::tables::TableBase<SkinSoundTableRow> {
public:
    static constexpr std::string_view FileName = "SkinSound";
    explicit SkinSoundTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), bySoundType_(MakeDictionary(&Row::SoundType)) {}

    const Row* operator[](std::string_view key) const { return bySoundType_.Get(key); }

private:
    rk::tables::UniqueIndex<std::string, Row> bySoundType_;
};

// Skinned lookups: each candidate name is one lookup, the first hit wins. A value that names no
// member becomes its decimal digits (and so finds nothing unless a row is keyed so).
struct SkinSoundTableExtension {
    // name + "_Skin" + skinId, else name, else nothing.
    static const SkinSoundTableRow* GetRowWithSkin(const SkinSoundTable& table, std::int32_t skinId, std::string_view name);
    static const SkinSoundTableRow* GetRowWithSkin(const SkinSoundTable& table, std::int32_t skinId, Enums::SkinSound sound);
    static const SkinSoundTableRow* GetRowWithSkin(const SkinSoundTable& table, std::int32_t skinId, Sim::SoundType sound);
    // name + "_Skin" + pilotSkinId, else name + "_Skin" + robotSkinId, else name, else nothing.
    static const SkinSoundTableRow* GetRowWithSkin(const SkinSoundTable& table, std::int32_t pilotSkinId,
                                                   std::int32_t robotSkinId, std::string_view name);
    static const SkinSoundTableRow* GetRowWithSkin(const SkinSoundTable& table, std::int32_t pilotSkinId,
                                                   std::int32_t robotSkinId, Enums::SkinSound sound);
    static const SkinSoundTableRow* GetRowWithSkin(const SkinSoundTable& table, std::int32_t pilotSkinId,
                                                   std::int32_t robotSkinId, Sim::SoundType sound);
};

// ---- Voice ----------------------------------------------------------------------------------

struct VoiceTableRow {
    rk::tables::TableString Key;  // the voice line; a pilot's lines begin with its Sim::PilotType name
    rk::tables::TableArray<rk::tables::TableString> FileNames;  // alternative clips under "Audios/Voices/<language>/"
    std::int32_t Volume = 0;             // percent
    std::int32_t VoiceType = 0;          // channel: 0 None, 1 MC, 2 Pilot, 3 NPC
    std::int32_t VoiceSubType = 0;       // 0 None, 1 Idle, 2 Kill, 3 Hurt, 4/5 SkillShot_1/2, 6 Knockdown
    float StartDelay = 0;                // seconds before the clip starts
    float Cooltime = 0;                  // sub-channel cooldown after StartDelay, seconds
    bool IsInGame = false;
    bool IsFix = false;  // one clip chosen once per match
    static constexpr auto Columns() {
        using Self = VoiceTableRow;
        return std::tuple{RK_COLUMN(Key),          RK_COLUMN(FileNames),  RK_COLUMN(Volume),
                          RK_COLUMN(VoiceType),    RK_COLUMN(VoiceSubType), RK_COLUMN(StartDelay),
                          RK_COLUMN(Cooltime),     RK_COLUMN(IsInGame),   RK_COLUMN(IsFix)};
    }
};

class VoiceTable : public rk::tables::TableBase<VoiceTableRow> {
public:
    static constexpr std::string_view FileName = "Voice";
    explicit VoiceTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byKey_(MakeDictionary(&Row::Key)) {}

    const Row* operator[](std::string_view key) const { return byKey_.Get(key); }
    bool TryGetByKey(std::string_view key, const Row*& row) const { return byKey_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::string, Row> byKey_;
};

struct VoiceTableExtension {
    // The playback volume of a line, 0..1 for 0..100 percent.
    static float Volume(const VoiceTableRow& row) { return static_cast<float>(row.Volume) * 0.01f; }
};
