/*
 * Turns a match's configuration and table rows into lists of resource paths to preload.
 * InstallMatchPreloadHooks hands five functions to MatchManager::PreloadHooks; they append to the
 * caller's object or audio list. The same path may be appended several times, since drops and NPCs
 * add one entry per copy. Tables are tested for presence before they are read here, so an absent
 * table shortens a list and does not stop the preload. PrimeVoice also writes to VoiceController's
 * shared map, which ties the file preloaded for a voice to the one remembered for it.
 */
#include "client/Game/MatchPreloadHooks.h"

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "client/Game/EffectController.h"
#include "client/System/GameSettings.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "sim/enums/EnumTraits.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace {

constexpr std::string_view Prefix = "[MatchManager] ";

// Whether anything provides the path; a miss is a debug line, not the preload's error.
bool Provided(const std::string& path) {
    // Without a current engine no path counts as provided, so the lists stay short and each path
    // asked for leaves a debug line.
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng != nullptr && eng->GetResources().Has(path)) return true;
    rk::Log::Debug("{}preload: nothing provides '{}' yet; left out", Prefix, path);
    return false;
}

void Add(std::vector<std::string>& list, std::string path) {
    if (Provided(path)) list.push_back(std::move(path));
}

void AddEffect(std::vector<std::string>& list, const EffectTableRow* row) {
    // A null row or an empty prefab name is dropped silently here; otherwise the bare folder
    // "Prefabs/Effects/" would be looked up as if it were a prefab. Callers can therefore pass the
    // result of a lookup straight on.
    if (row != nullptr && !row->PrefabName.empty()) Add(list, "Prefabs/Effects/" + row->PrefabName);
}

void AddNamedEffect(std::vector<std::string>& list, Enums::Effect type) {
    const auto& effects = Tables::Effect();
    if (!effects) return;
    if (const auto* name = EffectTableExtension::GetPrefabName(*effects, type)) Add(list, "Prefabs/Effects/" + *name);
}

// "^{prefix}.+$": the prefix and at least one more character.
bool StartsWithAndMore(std::string_view text, std::string_view prefix) {
    // The strict size comparison demands the extra character: for the prefix "Ab", the text "Ab"
    // fails and "Ab1" passes. An empty prefix is refused, as it would otherwise match every text
    // that is not empty.
    return !prefix.empty() && text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix;
}
// "^{prefix}.+{suffix}$".
bool StartsAndEndsWith(std::string_view text, std::string_view prefix, std::string_view suffix) {
    // The length test keeps at least one character between prefix and suffix, so the two cannot
    // overlap: with "Ab" and "12", the text "Abx12" matches (5 > 4) and "Ab12" does not (4 > 4
    // fails).
    return StartsWithAndMore(text, prefix) && text.size() > prefix.size() + suffix.size() &&
           text.substr(text.size() - suffix.size()) == suffix;
}

// A voice row's files: one primed file when the row is fixed for the match, else all of them.
void AddVoiceFiles(const VoiceTableRow& row, std::vector<std::string>& names) {
    if (row.IsFix) {
        // PrimeVoice draws the file and remembers it under the key, so the name listed here is the
        // one remembered. If the same row is visited twice, both draws are in the list and the map
        // keeps the later one, so the remembered file is listed either way.
        std::string name = MatchPreload::PrimeVoice(row.Key);
        if (!name.empty()) names.push_back(std::move(name));
        return;
    }
    names.insert(names.end(), row.FileNames.begin(), row.FileNames.end());
}

void PlayerMarks(const Sim::RuntimeConfig::Player& player, std::vector<std::string>& objects) {
    // An unknown marker id still yields a row, the table's first, so a path can be added for it.
    // Only a table that is absent or empty skips the marker.
    if (const KillMarkerTableRow* row = MatchPreload::KillMarkerRowWithFallback(player.Killmarker))
        if (auto path = Paths::KillMarker(row->Id)) Add(objects, *path);
    AddNamedEffect(objects, Enums::Effect::Common_Find);
    AddNamedEffect(objects, Enums::Effect::Common_Discover);
}

// Collects the objects of one skill: the effects of its events first, then its projectile. A skill
// id without a row adds nothing, so callers pass ids on unchecked.
void SkillObjects(std::int32_t skillId, const Sim::RuntimeConfig::Player& player, std::vector<std::string>& objects) {
    const auto& skills = Tables::Skill();
    const SkillTableRow* skill = skills ? skills->GetBySkillID(skillId) : nullptr;
    if (skill == nullptr) return;
    const auto& events = Tables::SkillEvent();
    const auto& effects = Tables::Effect();
    for (std::int32_t eventId : skill->Event) {
        // This moves on to the next event and does not return, because the projectile below must
        // still be handled when the event or effect table is absent.
        if (eventId == 0 || !events || !effects) continue;
        const SkillEventTableRow* event = events->GetByEventID(eventId);
        if (event == nullptr) continue;
        // Both skins go into the lookup so that the effect preloaded is the one chosen for this
        // player's looks; a lookup that finds no row is dropped by AddEffect.
        for (Enums::Effect type : event->EffectType)
            AddEffect(objects, EffectTableExtension::GetEffectWithSkin(*effects, player.PilotSkin, player.RobotSkin, type));
    }
    const auto& projectiles = Tables::Projectile();
    const ProjectileTableRow* projectile = projectiles ? (*projectiles)[skill->ProjectileID] : nullptr;
    if (projectile == nullptr) return;
    std::string name;
    const auto& skins = Tables::Skin();
    // The order of the two calls is a priority: the pilot skin's replacement wins, and the robot
    // skin is asked only when the pilot skin has none. The projectile's own prefab name is used
    // when neither replaces it or when there is no skin table.
    if (!skins || (!SkinTableExtension::TryGetReplacedProjectile(*skins, player.PilotSkin, projectile->PrefabName, name) &&
                   !SkinTableExtension::TryGetReplacedProjectile(*skins, player.RobotSkin, projectile->PrefabName, name)))
        name = projectile->PrefabName;
    if (!name.empty()) Add(objects, "Prefabs/Projectiles/" + name + ".prefab");
}

void PlayerSkills(const Sim::RuntimeConfig::Player& player, std::vector<std::string>& objects) {
    const auto pilotType = static_cast<std::int32_t>(player.PilotType);
    const auto robotType = static_cast<std::int32_t>(player.RobotType);
    // The numeric enum value serves as the row key. A missing pilot or robot row skips only that
    // side's two skills; the extras further down depend on the type alone and are still added.
    const PilotTableRow* pilot = Tables::Pilot() ? (*Tables::Pilot())[pilotType] : nullptr;
    const RobotTableRow* robot = Tables::Robot() ? (*Tables::Robot())[robotType] : nullptr;
    if (pilot != nullptr) {
        SkillObjects(pilot->RakmoorSkill1, player, objects);
        SkillObjects(pilot->RakmoorSkill2, player, objects);
    }
    if (robot != nullptr) {
        SkillObjects(robot->RobotSkill1, player, objects);
        SkillObjects(robot->RobotSkill2, player, objects);
    }
    if (player.PilotType == Sim::PilotType::Gangsi)
        if (const auto& effects = Tables::Effect()) AddEffect(objects, effects->GetByName("Gangsi_Skill02_Idle"));
    const std::optional<std::int32_t> skin = player.RobotSkin;
    if (player.RobotType == Sim::RobotType::Marine) {
        AddEffect(objects, EffectController::GetSkinnedEffectTableData(Enums::Effect::Marine_Skill02_Begin, skin));
    } else if (player.RobotType == Sim::RobotType::Sharpshooter) {
        AddEffect(objects, EffectController::GetSkinnedEffectTableData(Enums::Effect::Sharpshooter_Skill_02_Idle, skin));
        AddEffect(objects, EffectController::GetSkinnedEffectTableData(Enums::Effect::Sharpshooter_Skill01_Begin, skin));
    }
}

void DropObjects(const RuleSetTableRow& ruleSet, std::vector<std::string>& objects) {
    const auto& counts = Tables::DropCount();
    const rk::tables::RowGroup<DropCountTableRow>* rows = counts ? counts->GetByID(ruleSet.DropCountID) : nullptr;
    if (rows == nullptr) return;
    for (const DropCountTableRow* row : *rows) {
        // The type is tried as an item first and as a crate second, so types 1 to 6 and 999 never
        // reach the crate table, even if a crate row has the same number.
        std::string path = MatchPreload::ItemPrefabPath(row->Type, row->Grade);
        if (path.empty()) path = MatchPreload::CratePrefabPath(row->Type);
        // Asked once per row and not once per copy, so a model that is not provided leaves a
        // single debug line whatever the count.
        if (path.empty() || !Provided(path)) continue;
        // One entry per copy: a Count of 3 appends the path three times, and a Count of zero or
        // less appends nothing.
        for (std::int32_t i = 0; i < row->Count; ++i) objects.push_back(path);
    }
}

void NpcObjects(const RuleSetTableRow& ruleSet, std::vector<std::string>& objects) {
    const auto& batches = Tables::NPCBatch();
    const rk::tables::RowGroup<NPCBatchTableRow>* rows = batches ? batches->GetByID(ruleSet.NPCBatchID) : nullptr;
    if (rows == nullptr) return;
    // Counted by NPC type, in the order the types first appear.
    std::vector<std::pair<std::int32_t, std::int32_t>> counts;
    // Raised before the NPC lookup, so rows that name an unknown NPC count too. With five rows,
    // one of them unknown, four NPCs are counted by type below but the creation effect is added
    // five times.
    std::size_t batchRows = 0;
    for (const NPCBatchTableRow* row : *rows) {
        ++batchRows;
        const NPCTableRow* npc = Tables::NPC() ? (*Tables::NPC())[row->NPCId] : nullptr;
        if (npc == nullptr) {
            rk::Log::Debug("{}preload: NPCBatch {} names NPC {} without a row", Prefix, ruleSet.NPCBatchID, row->NPCId);
            continue;
        }
        const auto type = static_cast<std::int32_t>(npc->NPCType);
        // A linear search in a vector keeps the order of first appearance, which a sorted map
        // would lose: the types 3, 1, 3 become (3, 2), (1, 1).
        auto it = counts.begin();
        while (it != counts.end() && it->first != type) ++it;
        if (it == counts.end())
            counts.emplace_back(type, 1);
        else
            ++it->second;
    }
    for (const auto& [type, count] : counts) {
        const std::string path = "Prefabs/NPCs/NPC" + std::to_string(type) + ".prefab";
        const bool provided = Provided(path);
        for (std::int32_t i = 0; i < count; ++i) {
            if (provided) objects.push_back(path);
            // The marker is added once for each counted NPC, even when its model is left out, and
            // without asking Provided first.
            objects.emplace_back("Prefabs/Game/Marker");
        }
    }
    const auto& effects = Tables::Effect();
    const rk::tables::TableString* prefab = effects ? EffectTableExtension::GetPrefabName(*effects, Enums::Effect::Common_NPCCreate) : nullptr;
    if (prefab == nullptr || prefab->empty()) return;
    const std::string path = "Prefabs/Effects/" + *prefab;
    if (!Provided(path)) return;
    for (std::size_t i = 0; i < batchRows; ++i) objects.push_back(path);
}

void SkinSounds(const Sim::RuntimeConfig& config, std::vector<std::string>& audios) {
    const auto& skins = Tables::Skin();
    const auto& pilots = Tables::Pilot();
    const auto& sounds = Tables::SkinSound();
    if (!skins || !pilots || !sounds) return;
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    for (const Sim::RuntimeConfig::Player& player : config.Players) {
        const auto pilotType = static_cast<std::int32_t>(player.PilotType);
        const PilotTableRow* pilot = (*pilots)[pilotType];
        const SkinTableRow* skin = (*skins)[player.PilotSkin];
        // A skin id without a row falls back to the pilot's default skin. When that has no row
        // either, the player adds no skin sounds.
        if (skin == nullptr && pilot != nullptr) skin = (*skins)[pilot->DefaultSkinId];
        if (skin == nullptr) continue;
        const bool reduced = skin->Grade <= 2;
        // Skins of grade 2 or lower share the id 0 in the key, since they select the same sounds
        // for a pilot. Two players with one pilot and the grade 1 skins 11 and 12 both give
        // (pilot, 0), so the second is passed over; a grade 3 skin is kept apart by its own id.
        if (!seen.insert({pilotType, reduced ? 0 : skin->Id}).second) continue;
        const std::string name(rk::EnumName(player.PilotType));
        // Pilot-wide matching accepts each sound type that starts with the pilot's name; otherwise
        // the type must also end in the skin's id. For the name "Ab" and skin 7, "Ab_Hit_7" fits
        // the narrow rule and "Ab_Hit" only the wide one.
        const bool pilotWide = reduced || SkinTableExtension::IsDefaultSkin(*skin);
        const std::string skinId = std::to_string(skin->Id);
        for (const SkinSoundTableRow& row : sounds->Rows()) {
            const bool match = pilotWide ? StartsWithAndMore(row.SoundType, name) : StartsAndEndsWith(row.SoundType, name, skinId);
            if (match) Add(audios, "Audios/" + row.SoundPath + ".ogg");
        }
    }
}

// Gathers bare voice file names first and turns them into paths at the end, under the folder of
// the chosen voice language. The skin sounds are added in between, so they come before the voices
// in the list, and their paths have no language folder.
void Voices(const Sim::RuntimeConfig& config, std::vector<std::string>& audios) {
    const std::string language = GameSettings::VoiceLanguageCode();
    std::vector<std::string> names;
    const auto& voices = Tables::Voice();
    if (voices) {
        // The table is walked once per type so that all rows of type 1 come before those of type
        // 3, whatever their order in the table.
        for (std::int32_t type : {1, 3})  // the announcer (MC), then the NPCs
            for (const VoiceTableRow& row : voices->Rows())
                if (row.VoiceType == type) AddVoiceFiles(row, names);
        std::set<std::pair<std::int32_t, std::int32_t>> seen;
        for (const Sim::RuntimeConfig::Player& player : config.Players) {
            if (!seen.insert({static_cast<std::int32_t>(player.PilotType), player.PilotSkin}).second) continue;
            const std::string name(rk::EnumName(player.PilotType));
            for (const VoiceTableRow& row : voices->Rows())
                if (row.IsInGame && StartsWithAndMore(row.Key, name)) AddVoiceFiles(row, names);
        }
    }
    SkinSounds(config, audios);
    for (const std::string& file : names) Add(audios, "Audios/Voices/" + language + "/" + file + ".ogg");
}

}  // namespace

namespace MatchPreload {

// The grade is part of the name for types 1 to 3 only: (1, 2) gives "RobotPower2", while (4, 2)
// gives "HealKit" at any grade. The grade is not checked against a range. DropObjects relies on
// the empty result to go on to the crates.
std::string ItemPrefabPath(std::int32_t type, std::int32_t grade) {
    switch (type) {
        case 1: return "Prefabs/Item/RobotPower" + std::to_string(grade) + ".prefab";
        case 2: return "Prefabs/Item/Shield" + std::to_string(grade) + ".prefab";
        case 3: return "Prefabs/Item/PlayerSkillPoint" + std::to_string(grade) + ".prefab";
        case 4: return "Prefabs/Item/HealKit.prefab";
        case 5: return "Prefabs/Item/SpeedUp.prefab";
        case 6: return "Prefabs/Item/PlayerSearch.prefab";
        case 999: return "Prefabs/Item/Grimoire.prefab";
        default: return {};
    }
}

std::string CratePrefabPath(std::int32_t objectType) {
    const auto& crates = Tables::ItemCrate();
    if (!crates) return {};
    for (const ItemCrateTableRow& row : crates->Rows())
        if (row.ObjectType == objectType) return "Prefabs/Item/" + row.Model + ".prefab";
    return {};
}

// The fallback row is a pointer into the table's own rows and not a copy, so it must not be kept
// beyond the table's life.
const KillMarkerTableRow* KillMarkerRowWithFallback(std::int32_t id) {
    const auto& markers = Tables::KillMarker();
    if (!markers) return nullptr;
    if (const KillMarkerTableRow* row = (*markers)[id]) return row;
    return markers->Rows().empty() ? nullptr : &markers->Rows().front();
}

std::string PrimeVoice(const std::string& key) {
    const auto& voices = Tables::Voice();
    const VoiceTableRow* row = voices ? (*voices)[key] : nullptr;
    if (row == nullptr || row->FileNames.empty()) return {};
    std::string chosen = row->FileNames.front();
    if (row->FileNames.size() > 1) {
        // Client-side only: the pick never reaches the simulation.
        std::mt19937 generator(std::random_device{}());
        // Both ends of the distribution are included, hence the minus 1: three files give the
        // picks 0 to 2. The size test above keeps this to rows with at least two files.
        std::uniform_int_distribution<std::size_t> pick(0, row->FileNames.size() - 1);
        chosen = row->FileNames[pick(generator)];
    }
    // Replaces an earlier pick for the same key, so each call may change which file is current.
    VoiceController::PrimedResourceFromSourcePool()[key] = chosen;
    return chosen;
}

}  // namespace MatchPreload

// Each assignment replaces the stored function and does not add to it, so a repeated call does not
// make a step run twice.
void InstallMatchPreloadHooks() {
    MatchManager::PreloadHooks::PlayerMarks = PlayerMarks;
    MatchManager::PreloadHooks::PlayerSkills = PlayerSkills;
    MatchManager::PreloadHooks::DropObjects = DropObjects;
    MatchManager::PreloadHooks::NpcObjects = NpcObjects;
    MatchManager::PreloadHooks::Voices = Voices;
}
