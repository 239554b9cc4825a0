// tablebuild --check DIR: the content validator. It loads a built content folder (the tables of
// Table/ and the asset document DBJson.json) and checks what the simulation reads from it but
// does not check itself: data that would load and then break a match. Each error names the table,
// the row (by its key) and the column, or the asset and the element.
#include "apps/tablebuild/Check.h"

#include "apps/arttool/ArtNames.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "sim/model/Frame.h"
#include "sim/enums/EnumTraits.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/SimAssets.h"
#include "tables/AllTables.h"
#include "tables/TableError.h"
#include "tables/TableNames.h"
#include "tables/Tables.h"

namespace fs = std::filesystem;

namespace {

// A 64-bit product runs out at modest distances: a raw difference of 2^32, which is 65536 units,
// squares to 2^64. The distance and braking checks below therefore widen to 128 bits before they
// multiply. __extension__ keeps pedantic builds quiet about the non-standard type.
__extension__ typedef __int128 i128;  // exact products of raw values

// 1.0 in the raw form of a fixed-point value, which has 16 fraction bits: raw 98304 is 1.5. raw /
// kOne gives the whole part, and raw % kOne is nonzero when there is a fraction.
constexpr std::int64_t kOne = 65536;

// Skill-event actions the simulation carries out itself; every other action applies the buff of
// its number and needs that Buff row.
const std::set<std::int32_t> kHandledActions = {1, 2, 5, 8, 10, 113, 152, 155, 159, 161, 166, 10401, 10511, 10701};

// Ready buffs whose Value is a tuning value of their own rather than the event they fire: the
// Werewolf's heal per pulse as a fraction of max HP; the Succubus's and the Hook's, which are
// read only for being there; the DarkElf's, never read.
const std::set<std::int32_t> kReadyBuffsWithOwnValue = {10500, 10600, 10700, 12500};
// The Witch's curse (WitchPassiveReady) applies its row inside the damage step of her hits: a
// damage in that row (an attack, a percentage attack, a damage over time) would curse again.
constexpr std::int32_t kWitchPassiveReady = 11400;
const std::set<std::int32_t> kDamageActions = {1, 4, 6, 10, 20501};
// Slows: the speed rule keeps min(0, value) of these, so a positive value slows nothing.
const std::set<std::int32_t> kSlowActions = {104, 105, 113, 165, 11903};

// Every key Sim::Configs::Get reads.
const char* const kSimConfigKeys[] = {
    "ShieldPoint_Grade1", "ShieldPoint_Grade2", "ShieldPoint_Grade3", "ShieldPoint_Grade4", "HealPack_RecoveryRate",
    "KHP_Default", "KHP_Lv", "KHP_Buff", "KHP_Damage", "KHP_ReviveHP",
    "Drop_SkillLv_Sum0", "Drop_SkillLv_Sum1", "Drop_SkillLv_Sum2", "Drop_SkillLv_Sum3", "Drop_SkillLv_Sum4",
    "Drop_SkillLv_Sum5", "Drop_SkillLv_Sum6", "Drop_SkillLv_Sum7", "Drop_SkillLv_Sum8",
    "AirDropBoxHP_Default", "AirDropBoxHP_Squad", "AirDropBoxHP_Duo", "AirDropBoxHP_Add",
    "Train_Head_Knockback", "Train_Other_Knockback", "Train_Head_Damage", "Train_Other_Damage", "Train_ContainerAmount",
    "Train_ContainerRefill_Min", "Train_ContainerRefill_Max", "Train_Speed", "FrankPi",
    "SethSkill2Delay", "SethPassiveAttackRadius", "SethPassiveRushRange", "SethPassiveRushTime",
    "BeginnerMode_Train_Head_Damage", "BeginnerMode_Damage_Take_Reduce_Rate", "BeginnerMode_Damage_Deal_Increase_Rate",
};

// Prototypes the simulation creates by path.
const char* const kFixedPrototypes[] = {"Player", "Killmarker", "Train", "ItemCrate", "AirDropBox", "GrimoireSpawnIndicator",
                                        "GrimoireTransferZone", "Projectiles/Projectile"};

// Builds the full asset path of a prototype, in the form the asset database is asked for: the name
// "Train" becomes Root/Train|EntityPrototype.
std::string Proto(std::string_view name) { return fmt::format("{}/{}|EntityPrototype", Sim::Paths::Root, name); }

// Returns an empty string for a number that is no ItemType. Callers test for that before they look
// the path up, so a wrong type and a missing prototype give different errors.
std::string ItemPrototype(std::int32_t type, std::int32_t level) {
    const auto t = static_cast<Sim::ItemType>(type);
    const std::string_view name = rk::EnumName(t);
    if (name.empty()) return {};
    // These four types have one prototype for every level, so the level is left out of the path.
    // The others append it: level 2 of a type gives Items/, the type's name and then 2.
    if (t == Sim::ItemType::HealKit || t == Sim::ItemType::SpeedUp || t == Sim::ItemType::PlayerSearch || t == Sim::ItemType::Grimoire)
        return Proto(fmt::format("Items/{}", name));
    return Proto(fmt::format("Items/{}{}", name, level));
}


// The first row of a table (null before a load) that fits.
template <typename T, typename P>
const typename T::Row* FindRow(const std::shared_ptr<const T>& table, P&& pred) {
    // A table that is not loaded counts as one without rows, so a reference into it is reported
    // like any other dangling reference. The result points into the table's own rows and owns
    // nothing: it must not outlive the table.
    if (!table) return nullptr;
    for (const auto& r : table->Rows())
        if (pred(r)) return &r;
    return nullptr;
}

// The state of one run. CheckContent fills db, doc and eventCounts first and then calls the
// checks, which append to errors and carry on, so that one run lists as many problems as it can
// find. The checks read the tables through the global Tables accessors, so these must stay loaded
// until the last check is done.
struct Checker {
    std::vector<std::string> errors;
    lockstep::AssetDatabase db;
    // The same text that db was loaded from, kept as plain JSON. db answers lookups by path and
    // type; doc is what Maps and Materialise walk to reach each asset, and where the components of
    // a map's entities are read.
    nlohmann::json doc;
    std::map<int, int> eventCounts;  // skill id -> events its scripts read (SkillEventCounts.json)

    // Records a message and returns: nothing is thrown, so a caller that cannot go on after an
    // error has to continue or return by itself. The format string is checked against its
    // arguments at compile time.
    template <typename... A>
    void Error(fmt::format_string<A...> f, A&&... a) {
        errors.push_back(fmt::format(f, std::forward<A>(a)...));
    }

    bool HasPrototype(const std::string& path) const { return db.Get<lockstep::EntityPrototypeAsset>(path) != nullptr; }

    // Checks that the keys are present, not what their values are. Without a Config table each key
    // of the list is reported.
    void Config() {
        const auto& t = Tables::Config();
        for (const char* key : kSimConfigKeys)
            if (!FindRow(t, [&](const auto& r) { return r.ID == key; })) Error("Config, row {}: missing (the simulation reads it)", key);
    }

    // Checks one skill slot of a unit. With first 0 the slot is content with a grade-0 or a
    // grade-1 row, and no cooldown is asked for. With a higher first, each grade from first to
    // last needs its own row with a positive cooldown. table, row and column serve only to name
    // the slot in the message.
    void SkillGrades(std::string_view table, std::int32_t row, std::string_view column, std::int32_t skill, int first, int last) {
        // An id of 0 or below is an empty slot, which is allowed.
        if (skill <= 0) return;
        const auto& t = Tables::Skill();
        // Skill rows are keyed by skill x 10 + grade: grade 3 of skill 21102 is row 211023. The
        // product is taken in 64 bits so that a large id cannot overflow it.
        auto gradeRow = [&](int grade) { return FindRow(t, [&](const auto& r) { return r.SkillGradeID == std::int64_t{skill} * 10 + grade; }); };
        auto has = [&](int grade) { return gradeRow(grade) != nullptr; };
        if (first == 0) {
            // A grade-0 slot may read the grade-1 row.
            if (!has(0) && !has(1)) Error("{}, row {}, column {}: skill {} has neither a grade-0 nor a grade-1 row", table, row, column, skill);
            return;
        }
        for (int g = first; g <= last; ++g) {
            if (!has(g)) {
                Error("{}, row {}, column {}: skill {} has no grade-{} row ({})", table, row, column, skill, g, std::int64_t{skill} * 10 + g);
                // There is no row to read a cooldown from; going on would dereference null.
                continue;
            }
            // This error names the Skill row and not the slot, so a skill that two slots share is
            // reported once for each of them.
            const auto* s = gradeRow(g);
            if (s->Cooldown.RawFP <= 0) Error("Skill, row {}, column Cooldown: an active skill needs a cooldown above 0", s->SkillGradeID);
        }
    }

    // Checks the skill slots of pilots, robots and NPCs, and that the names and prototypes tied to
    // their ids fit. A table that is not loaded is passed over.
    void Units() {
        if (const auto& t = Tables::Pilot())
            for (const auto& p : t->Rows()) {
                SkillGrades("Pilot", p.UnitId, "RakmoorPassive", p.RakmoorPassive, 0, 0);
                SkillGrades("Pilot", p.UnitId, "RakmoorSkill1", p.RakmoorSkill1, 1, 4);
                SkillGrades("Pilot", p.UnitId, "RakmoorSkill2", p.RakmoorSkill2, 1, 4);
                // The name is compared only when the id is known to the enum: a row with an id
                // outside it passes this test.
                if (rk::EnumName(static_cast<Sim::PilotType>(p.UnitId)) != p.PrefabName && !rk::EnumName(static_cast<Sim::PilotType>(p.UnitId)).empty())
                    Error("Pilot, row {}, column PrefabName: \"{}\" is not the unit's name {}", p.UnitId, p.PrefabName, rk::EnumName(static_cast<Sim::PilotType>(p.UnitId)));
            }
        if (const auto& t = Tables::Robot())
            for (const auto& r : t->Rows()) {
                SkillGrades("Robot", r.UnitId, "RobotPassive", r.RobotPassive, 0, 0);
                SkillGrades("Robot", r.UnitId, "RobotSkill1", r.RobotSkill1, 1, 4);
                // Unlike a pilot's second skill, a robot's is checked as a grade-0 slot: one row
                // of grade 0 or 1 is enough, and it needs no cooldown.
                SkillGrades("Robot", r.UnitId, "RobotSkill2", r.RobotSkill2, 0, 0);
                if (r.UnitId == 210) Error("Robot, row 210: there is no robot 210");
                if (rk::EnumName(static_cast<Sim::RobotType>(r.UnitId)) != r.PrefabName && !rk::EnumName(static_cast<Sim::RobotType>(r.UnitId)).empty())
                    Error("Robot, row {}, column PrefabName: \"{}\" is not the unit's name {}", r.UnitId, r.PrefabName, rk::EnumName(static_cast<Sim::RobotType>(r.UnitId)));
            }
        if (const auto& t = Tables::NPC())
            for (const auto& n : t->Rows()) {
                SkillGrades("NPC", n.Id, "NPCSkill1", n.NPCSkill1, 0, 0);
                SkillGrades("NPC", n.Id, "NPCSkill2", n.NPCSkill2, 0, 0);
                SkillGrades("NPC", n.Id, "NPCSkill3", n.NPCSkill3, 0, 0);
                // The prototype follows the row's NPCType and not its Id, so rows of the same type
                // share one: type 5 needs NPCs/NPC5.
                const std::string proto = Proto(fmt::format("NPCs/NPC{}", static_cast<std::int32_t>(n.NPCType)));
                if (!HasPrototype(proto)) Error("NPC, row {}, column NPCType: prototype {} is missing", n.Id, proto);
            }
    }

    // The J3FF's field lives as long as its first action's BuffDuration: a row without a positive
    // one would make a field that never ends.
    void J3FFField() {
        const auto& skills = Tables::Skill();
        const auto& events = Tables::SkillEvent();
        if (!skills) return;
        for (const auto& s : skills->Rows()) {
            // Each grade of the skill is a row of its own and may name a different event, so the
            // loop goes on after the first match.
            if (s.SkillID != 21102) continue;
            const std::int32_t id = s.Event.empty() ? 0 : s.Event[0];
            const auto* e = FindRow(events, [&](const auto& r) { return r.EventID == id; });
            if (!e) continue;  // reported by the skill checks
            // Entry 0 of BuffDuration belongs to the first action of the event. The test for an
            // empty list has to come first, since it guards the index.
            if (e->BuffDuration.empty() || e->BuffDuration[0].RawFP <= 0)
                Error("SkillEvent, row {}, column BuffDuration: the J3FF field (skill row {}) needs a positive duration on its first action",
                      id, s.SkillGradeID);
        }
    }

    // Works through three tables in turn: Skill rows and what they refer to, SkillEvent rows with
    // their parallel columns and the values that are really event ids, then the types of
    // Projectile rows. Errors do not stop the pass, so the later loops test the list lengths again
    // before they index.
    void Skills() {
        const auto& skills = Tables::Skill();
        const auto& events = Tables::SkillEvent();
        const auto& projectiles = Tables::Projectile();
        if (skills)
            for (const auto& s : skills->Rows()) {
                // SkillGrades finds rows by the computed key, so the key must agree with the two
                // columns it is made of: SkillID 21102 with Grade 2 has to be row 211022.
                // Otherwise a lookup for one grade could land on the row of another.
                if (s.SkillGradeID != std::int64_t{s.SkillID} * 10 + s.Grade)
                    Error("Skill, row {}, column SkillGradeID: not SkillID x 10 + Grade ({})", s.SkillGradeID, std::int64_t{s.SkillID} * 10 + s.Grade);
                if (s.Event.empty()) Error("Skill, row {}, column Event: empty (write 0 for no event)", s.SkillGradeID);
                // Too few entries is the error; extra ones are accepted. If the scripts read 3
                // events, a row with 2 is reported and a row with 4 is not. A skill that
                // eventCounts does not list is not tested.
                if (const auto n = eventCounts.find(s.SkillID); n != eventCounts.end() && static_cast<int>(s.Event.size()) < n->second)
                    Error("Skill, row {}, column Event: {} entries, the skill's scripts read {}", s.SkillGradeID, s.Event.size(), n->second);
                // 0 stands for no event in its position, so only positive ids must resolve.
                for (const std::int32_t e : s.Event)
                    if (e > 0 && !FindRow(events, [&](const auto& r) { return r.EventID == e; })) Error("Skill, row {}, column Event: {} names no SkillEvent row", s.SkillGradeID, e);
                // An id of 0 or below means that the skill has no projectile.
                if (s.ProjectileID > 0 && !FindRow(projectiles, [&](const auto& r) { return r.ID == s.ProjectileID; }))
                    Error("Skill, row {}, column ProjectileID: {} names no Projectile row", s.SkillGradeID, s.ProjectileID);
            }
        const auto& buffs = Tables::Buff();
        if (events)
            for (const auto& e : events->Rows()) {
                // The number of actions in the event. The columns are parallel lists: entry k of
                // EffectType, of BuffDuration and of each ValueLevel belongs to the action
                // TypeID[k], so all of them need this length.
                const std::size_t n = e.TypeID.size();
                auto len = [&](std::string_view column, std::size_t size) {
                    if (size != n) Error("SkillEvent, row {}, column {}: {} values, TypeID has {}", e.EventID, column, size, n);
                };
                len("EffectType", e.EffectType.size());
                // The levels are indexed from 0 here but named from 1 in the table: ValueLevel[0]
                // is the column ValueLevel1. The messages below add 1 for the same reason.
                for (std::size_t k = 0; k < e.ValueLevel.size(); ++k) len(fmt::format("ValueLevel{}", k + 1), e.ValueLevel[k].size());
                len("BuffDuration", e.BuffDuration.size());
                // An action passes if it is 0, if the simulation handles it itself, or if a Buff
                // row has its number as Id.
                for (const std::int32_t type : e.TypeID)
                    if (type != 0 && !kHandledActions.count(type) && !FindRow(buffs, [&](const auto& r) { return r.Id == type; }))
                        Error("SkillEvent, row {}, column TypeID: action {} applies a buff without a Buff row", e.EventID, type);
                // A slow is written negative; the first level that is not names the row.
                for (std::size_t k = 0; k < n; ++k) {
                    if (!kSlowActions.count(e.TypeID[k])) continue;
                    for (std::size_t l = 0; l < e.ValueLevel.size(); ++l) {
                        // A list of the wrong length has been reported above and may have no entry
                        // k, so the length is tested before the index is used. Zero passes: a
                        // value of 0.5 (raw 32768) is an error, while 0 and -0.5 are not.
                        if (e.ValueLevel[l].size() != n || e.ValueLevel[l][k].RawFP <= 0) continue;
                        Error("SkillEvent, row {}, column ValueLevel{}: the slow {} ({}) is positive; slows are negative (the speed rule keeps min(0, value))",
                              e.EventID, l + 1, rk::EnumName(static_cast<Sim::CharacterBuffType>(e.TypeID[k])), e.TypeID[k]);
                        // One error for each slow is enough, even if several of its levels are
                        // positive.
                        break;
                    }
                }
                // A ready buff names the event it fires with the same id at every level.
                for (std::size_t k = 0; k < n; ++k) {
                    // Ready buffs are recognised by the ending of their enum name, so a new one is
                    // covered here as soon as its name ends in PassiveReady. A number without a
                    // name gives an empty string and is passed over.
                    const std::string_view name = rk::EnumName(static_cast<Sim::CharacterBuffType>(e.TypeID[k]));
                    if (!name.ends_with("PassiveReady") || kReadyBuffsWithOwnValue.count(e.TypeID[k]) || e.ValueLevel[0].size() != n) continue;
                    // The event id is stored as a fixed-point value: id 300 is raw 19660800. A
                    // value of 300.5 is raw 19693568 and leaves a remainder of 32768, so it is
                    // refused below; the division alone would have turned it into 300.
                    const std::int64_t raw = e.ValueLevel[0][k].RawFP;
                    const std::int64_t id = raw / kOne;
                    if (raw % kOne != 0 || !FindRow(events, [&](const auto& r) { return r.EventID == id; })) {
                        Error("SkillEvent, row {}, column ValueLevel1: the ready buff {} names no SkillEvent row", e.EventID, name);
                        // Without a valid event at level 1 there is nothing to compare the other
                        // levels with, and no row to search for damage.
                        continue;
                    }
                    // The raw values are compared, so a level that differs only in its fraction is
                    // reported as well. Lists of the wrong length are left to the length check
                    // above.
                    for (std::size_t l = 1; l < e.ValueLevel.size(); ++l)
                        if (e.ValueLevel[l].size() == n && e.ValueLevel[l][k].RawFP != raw)
                            Error("SkillEvent, row {}, column ValueLevel{}: the ready buff {} names event {} at level 1 and another here", e.EventID, l + 1, name, id);
                    // Looking at the event of level 1 is enough, because the loop above reports
                    // any level that names a different one.
                    if (e.TypeID[k] == kWitchPassiveReady)
                        if (const auto* curse = FindRow(events, [&](const auto& r) { return r.EventID == id; }))
                            for (const std::int32_t type : curse->TypeID)
                                if (kDamageActions.count(type))
                                    Error("SkillEvent, row {}, column TypeID: action {} deals damage in the row of {}, which its own damage would apply again", id, type, name);
                }
                // The Dragonian's passive cuts the zone's damage by its row's first level value:
                // above 1.0 the cut would exceed the damage.
                for (std::size_t k = 0; k < n; ++k) {
                    // DragonianPassive does not end in PassiveReady, so the loop above does not
                    // cover it and its event is looked up here. The value of level 1 holds the id
                    // of the row with the reductions.
                    if (e.TypeID[k] != static_cast<std::int32_t>(Sim::CharacterBuffType::DragonianPassive) || e.ValueLevel[0].size() != n) continue;
                    const auto* cut = FindRow(events, [&](const auto& r) { return r.EventID == e.ValueLevel[0][k].RawFP / kOne; });
                    if (!cut) {
                        Error("SkillEvent, row {}, column ValueLevel1: DragonianPassive names no SkillEvent row", e.EventID);
                        continue;
                    }
                    // Only the first action's value counts at each level. Exactly 1.0 (raw 65536)
                    // is still accepted, since it cuts the whole damage and no more.
                    for (std::size_t l = 0; l < cut->ValueLevel.size(); ++l)
                        if (!cut->ValueLevel[l].empty() && cut->ValueLevel[l][0].RawFP > kOne)
                            Error("SkillEvent, row {}, column ValueLevel{}: the DragonianPassive reduction is above 1.0", cut->EventID, l + 1);
                }
            }
        if (projectiles)
            for (const auto& p : projectiles->Rows())
                if (rk::EnumName(static_cast<Sim::ProjectileType>(p.Type)).empty())
                    Error("Projectile, row {}, column Type: {} is no projectile type", p.ID, p.Type);
    }

    // Follows each item and crate number in the drop tables to the prototype or row it stands for,
    // then checks the assets that are needed whatever the tables say: the fixed prototypes, the
    // simulation settings and the sub-objects created by type.
    void Items() {
        const auto& events = Tables::ItemDropEvent();
        if (events)
            for (const auto& e : events->Rows()) {
                if (e.Probabilty < 0) Error("ItemDropEvent, row {}, column Probabilty: a weight below 0", e.ID);
                // A row with ItemType 0 or below names no item and needs no prototype. Drop rows
                // have no such exception: each must name a real item type.
                if (e.ItemType > 0) {
                    const std::string p = ItemPrototype(e.ItemType, e.ItemGrade);
                    if (p.empty()) Error("ItemDropEvent, row {}, column ItemType: {} is no item type", e.ID, e.ItemType);
                    else if (!HasPrototype(p)) Error("ItemDropEvent, row {}, column ItemType: prototype {} is missing", e.ID, p);
                }
            }
        if (const auto& t = Tables::Drop())
            for (const auto& d : t->Rows()) {
                if (d.Rate < 0) Error("Drop, row {}, column Rate: a weight below 0", d.DropGroup);
                const std::string p = ItemPrototype(d.DropType, d.Grade);
                if (p.empty()) Error("Drop, row {}, column DropType: {} is no item type", d.DropGroup, d.DropType);
                else if (!HasPrototype(p)) Error("Drop, row {}, column DropType: prototype {} is missing", d.DropGroup, p);
            }
        // Item types and crate types share one range of numbers, because DropCount.Type may hold
        // either. A crate numbered like an item could not be told apart from it there, so the
        // overlap is reported first, and the lower limit of 100 only for numbers that are no item.
        if (const auto& t = Tables::ItemCrate())
            for (const auto& c : t->Rows()) {
                // DropCount.Type is matched against item and crate types alike.
                if (!rk::EnumName(static_cast<Sim::ItemType>(c.ObjectType)).empty())
                    Error("ItemCrate, row {}, column ObjectType: {} is also an item type", c.Id, c.ObjectType);
                else if (c.ObjectType < 100)
                    Error("ItemCrate, row {}, column ObjectType: crate types are 100 and up, not {}", c.Id, c.ObjectType);
                // 0 means that the crate has no drop event.
                if (c.ItemDropEventId != 0 && !FindRow(events, [&](const auto& r) { return r.ID == c.ItemDropEventId; }))
                    Error("ItemCrate, row {}, column ItemDropEventId: {} names no ItemDropEvent row", c.Id, c.ItemDropEventId);
            }
        // The type may be an item of the enum or the ObjectType of some ItemCrate row: 101 is
        // accepted if a crate row has ObjectType 101.
        if (const auto& t = Tables::DropCount())
            for (const auto& d : t->Rows())
                if (rk::EnumName(static_cast<Sim::ItemType>(d.Type)).empty() &&
                    !FindRow(Tables::ItemCrate(), [&](const auto& c) { return c.ObjectType == d.Type; }))
                    Error("DropCount, row {}, column Type: {} is neither an item type nor a crate type", d.ID, d.Type);
        for (const char* name : kFixedPrototypes)
            if (!HasPrototype(Proto(name))) Error("asset {}: missing (the simulation creates it)", Proto(name));
        const std::string settings = std::string(Sim::Paths::Root) + "/SimulationConfig";
        if (!db.Get<lockstep::SimulationConfigAsset>(settings)) Error("asset {}: missing (the simulation settings)", settings);
        // Sub-objects the code creates by type.
        for (const auto type : {Sim::SubObjectType::HumanoidSkill1_Missile, Sim::SubObjectType::HumanoidSkill1_Missile_Generator,
                                Sim::SubObjectType::HumanoidSkill2_LaserBeam, Sim::SubObjectType::RockStarPassive_OverPower,
                                Sim::SubObjectType::RockStarSkill1_ThunderStroke, Sim::SubObjectType::RockStarSkill2_Orb})
            if (!HasPrototype(Sim::Paths::SubObject(type))) Error("asset {}: missing (the simulation creates it)", Sim::Paths::SubObject(type));
    }

    // Null if the map has no spawn asset. RuleSets and Maps both test for that.
    const Sim::SpawnPositionSpec* Spawn(const lockstep::MapAsset& map) { return Sim::FindSpawnPositionSpec(db, map); }

    // For each rule set, collects its danger-zone phases, checks what its base rule expects of
    // them and of its air drops, and then follows every game mode that uses it to its map and
    // spawn points. A map that several modes use is visited once for each, so its errors may
    // appear more than once.
    void RuleSets() {
        const auto& rules = Tables::RuleSet();
        const auto& hellfire = Tables::Hellfire();
        const auto& drops = Tables::AirDropPhase();
        const auto& modes = Tables::GameMode();
        const auto& maps = Tables::Map();
        if (!rules) return;
        for (const auto& r : rules->Rows()) {
            // The phases stay in the order of the table's rows. The checks rely on it: back() is
            // taken as the last phase and phases[6] as phase 6.
            std::vector<const HellfireTableRow*> phases;
            if (hellfire && r.HellfireID != 0)
                for (const auto& h : hellfire->Rows())
                    if (h.ID == r.HellfireID) phases.push_back(&h);
            const auto base = r.BaseRule;
            if (base == BaseRuleType::BattleRoyale) {
                // The size is tested first, since back() on an empty list is undefined.
                if (phases.size() < 2) Error("RuleSet, row {}, column HellfireID: a battle royale needs at least 2 Hellfire rows, {} has {}", r.RuleSetID, r.HellfireID, phases.size());
                else if (phases.back()->RadiusEnd.RawFP != 0 || phases.back()->Damage.RawFP <= 0)
                    Error("Hellfire, row {}, column RadiusEnd: the last phase of a battle royale shrinks to 0 with Damage above 0", r.HellfireID);
                // Counts the air-drop phases that belong to this rule while their rows are
                // checked. If the table is not loaded the count stays 0 and is reported below.
                std::size_t n = 0;
                if (drops)
                    for (const auto& d : drops->Rows()) {
                        if (d.ID != r.AirDropID) continue;
                        ++n;
                        if (d.DropEventIds.empty()) Error("AirDropPhase, row {}, column DropEventIds: empty", d.ID);
                        if (d.DropCount > 255) Error("AirDropPhase, row {}, column DropCount: {} is above 255", d.ID, d.DropCount);
                        for (const std::int32_t e : d.DropEventIds)
                            if (!FindRow(Tables::ItemDropEvent(), [&](const auto& r) { return r.ID == e; })) Error("AirDropPhase, row {}, column DropEventIds: {} names no ItemDropEvent row", d.ID, e);
                    }
                if (n < 2) Error("RuleSet, row {}, column AirDropID: a battle royale needs at least 2 AirDropPhase rows, {} has {}", r.RuleSetID, r.AirDropID, n);
            } else if (base == BaseRuleType::RoundBattle) {
                // Phases are counted from 0, so phases 6 and 7 are the seventh and eighth rows and
                // 8 rows are the least that can be indexed here.
                if (phases.size() < 8) Error("RuleSet, row {}, column HellfireID: a round battle needs at least 8 Hellfire rows, {} has {}", r.RuleSetID, r.HellfireID, phases.size());
                else {
                    // The circle is fixed when both radii are equal. The time has to be strictly
                    // above 220 s, raw 14417920: exactly 220 is an error.
                    if (phases[6]->RadiusStart.RawFP != phases[6]->RadiusEnd.RawFP || phases[6]->Time.RawFP <= 220 * kOne)
                        Error("Hellfire, row {}, column Time: phase 6 of a round battle is a fixed circle for more than 220 s", r.HellfireID);
                    // Equal radii fail as well: the phase must really get smaller.
                    if (!(phases[7]->RadiusEnd.RawFP < phases[7]->RadiusStart.RawFP))
                        Error("Hellfire, row {}, column RadiusEnd: phase 7 of a round battle shrinks", r.HellfireID);
                }
            } else if (base == BaseRuleType::Tutorial || base == BaseRuleType::Experience) {
                if (!phases.empty()) Error("RuleSet, row {}, column HellfireID: {} has no danger zone", r.RuleSetID, r.RuleSetID);
                // A nonzero AirDropID is an error only if AirDropPhase has rows for it.
                if (r.AirDropID != 0 && FindRow(drops, [&](const auto& d) { return d.ID == r.AirDropID; }))
                    Error("RuleSet, row {}, column AirDropID: {} has no air drops", r.RuleSetID, r.RuleSetID);
            }
            // The maps its game modes start it on.
            if (!modes) continue;
            for (const auto& g : modes->Rows()) {
                if (g.RuleSet != r.RuleSetID) continue;
                // Follows the chain from the mode's Map id to the Map row, then by SceneName to
                // the map asset and on to its spawn asset. A broken link is reported where it
                // breaks and the rest of the chain is skipped for this mode.
                const MapTableRow* m = FindRow(maps, [&](const auto& row) { return row.ID == g.Map; });
                if (!m) {
                    Error("GameMode, row {}, column Map: {} names no Map row", g.ID, g.Map);
                    continue;
                }
                const auto* map = db.Get<lockstep::MapAsset>(Sim::Paths::Map(m->SceneName));
                if (!map) {
                    Error("Map, row {}, column SceneName: asset {} is missing", m->ID, Sim::Paths::Map(m->SceneName));
                    continue;
                }
                const auto* spawn = Spawn(*map);
                if (!spawn) {
                    Error("asset {}{}: missing", map->Path, Sim::Paths::SpawnPositionSuffix);
                    continue;
                }
                if (spawn->PlayerPositions.empty()) Error("asset {}{}, PlayerPositions: empty", map->Path, Sim::Paths::SpawnPositionSuffix);
                // An empty list fails this test too, so a battle royale map without start
                // positions gets two errors.
                if (base == BaseRuleType::BattleRoyale && spawn->PlayerPositions.size() < 18)
                    Error("asset {}{}, PlayerPositions: a battle royale needs at least 18, there are {}", map->Path, Sim::Paths::SpawnPositionSuffix, spawn->PlayerPositions.size());
                // Repeats the size test of the rule check, which reports a short list but does not
                // leave the loop; without it phases[6] could be out of range.
                if (base == BaseRuleType::RoundBattle && phases.size() >= 8) Arenas(*map, *spawn, *phases[6]);
                if (base == BaseRuleType::Tutorial || base == BaseRuleType::Experience) FixedPoints(*map, base);
            }
        }
    }

    // Points the offline starts move things to, by rule: they must be on the map's mesh.
    void FixedPoints(const lockstep::MapAsset& map, BaseRuleType base) {
        // Names and coordinates in whole units. They are written out here and not read from the
        // content, so they have to be kept in step with the starts that use them.
        std::vector<std::pair<std::string, std::pair<int, int>>> points;
        if (base == BaseRuleType::Tutorial) {
            points = {{"the start", {-24, -8}}, {"the skill point", {-16, -5}}};
        } else {
            // The loops below add four shields at x = -42, -38, -34 and -30, all at y = 2, and
            // nine dummies on a grid of x = 22, 26, 30 by y = 20, 24, 28.
            points = {{"the start", {0, -12}}, {"the dummy 3", {-25, 25}}};
            for (int l = 1; l <= 4; ++l) points.push_back({fmt::format("the shield {}", l), {-46 + 4 * l, 2}});
            for (int i = 0; i < 3; ++i)
                for (int y = 20; y <= 28; y += 4) points.push_back({"a dummy 9001", {22 + 4 * i, y}});
        }
        // If more than one path resolves, the last mesh is the one used. Maps picks its mesh in
        // the same way, so both test against the same one.
        const lockstep::NavMesh* mesh = nullptr;
        for (const auto& m : map.NavMeshPaths)
            if (const auto* n = db.Get<lockstep::NavMeshAsset>(m)) mesh = &n->Mesh;
        if (!mesh) return;  // reported with the map
        for (const auto& [what, p] : points)
            if (!mesh->Contains({lockstep::FP(p.first), lockstep::FP(p.second)}))
                Error("asset {}: {} at ({}, {}) is not on the navigation mesh", map.Path, what, p.first, p.second);
    }

    // Checks the arenas of a round battle: five distinct ids, each with start points for both
    // teams, and those points strictly inside the circle of the fixed phase when it is centred on
    // the arena.
    void Arenas(const lockstep::MapAsset& map, const Sim::SpawnPositionSpec& spawn, const HellfireTableRow& fixed) {
        const std::string where = map.Path + std::string(Sim::Paths::SpawnPositionSuffix);
        std::map<std::int32_t, lockstep::FPVector2> arenas;
        // emplace keeps the first arena of an id and refuses the second, so the size below counts
        // distinct ids: five entries with one id used twice give this error and also the one for
        // having 4 arenas.
        for (const auto& a : spawn.DangerZoneArenaPositions)
            if (!arenas.emplace(a.DangerZoneId, a.Position).second) Error("asset {}, DangerZoneArenaPositions: id {} twice", where, a.DangerZoneId);
        if (arenas.size() != 5) Error("asset {}, DangerZoneArenaPositions: a round battle needs 5 arenas, there are {}", where, arenas.size());
        // Distances are compared as squares of raw values, which is exact and needs no root. With
        // a radius of 10, a point 6 and 8 away has 36 + 64 = 100, equal to the square of the
        // radius: it lies on the edge and is reported.
        const i128 r = fixed.RadiusStart.RawFP;
        for (const auto& [id, centre] : arenas) {
            // Indexed by the team number itself, so slot 0 is not used. Points of any other team
            // are kept out of the array by the test below but must still lie within the circle.
            bool team[3] = {};
            for (const auto& p : spawn.PlayerArenaPositions) {
                // A point whose id fits no arena is not seen here at all; Maps reports it.
                if (p.DangerZoneId != id) continue;
                if (p.Id == 1 || p.Id == 2) team[p.Id] = true;
                const i128 dx = p.Position.X.RawValue - centre.X.RawValue, dy = p.Position.Y.RawValue - centre.Y.RawValue;
                if (dx * dx + dy * dy >= r * r) Error("asset {}, PlayerArenaPositions: a point of team {} lies outside the fixed circle of arena {}", where, p.Id, id);
            }
            if (!team[1] || !team[2]) Error("asset {}, PlayerArenaPositions: arena {} needs points for teams 1 and 2", where, id);
        }
    }

    // Every map of the document: zone ids that match, points on the mesh, the railway.
    void Maps() {
        // Goes by the document and not by the GameMode table, so a map that no mode uses is
        // checked as well.
        for (const auto& a : doc["assets"]) {
            if (a.value("kind", "") != "Map") continue;
            const std::string path = a.value("path", "");
            const auto* map = db.Get<lockstep::MapAsset>(path);
            if (!map) continue;
            const lockstep::NavMesh* mesh = nullptr;
            for (const auto& m : map->NavMeshPaths)
                if (const auto* n = db.Get<lockstep::NavMeshAsset>(m)) mesh = &n->Mesh;
            // Nearly everything below asks the mesh, so a map without one gets this error and no
            // further checks.
            if (!mesh) {
                Error("asset {}, navMeshes: no navigation mesh", path);
                continue;
            }
            // The grid is centred on the origin.
            const std::int64_t halfX = std::int64_t{map->GridSizeX} * map->GridNodeSize * kOne / 2;
            const std::int64_t halfY = std::int64_t{map->GridSizeY} * map->GridNodeSize * kOne / 2;
            // Two separate tests, so a point can get both errors. The limits are compared in raw
            // values and belong to the grid; the doubles are just for the message. The lambda
            // refers to this map's mesh and grid, so it must not be kept past the current turn of
            // the loop.
            auto onMesh = [&](const std::string& where, lockstep::FPVector2 p) {
                const double x = static_cast<double>(p.X.RawValue) / kOne, y = static_cast<double>(p.Y.RawValue) / kOne;
                if (!mesh->Contains(p)) Error("asset {}: ({}, {}) is not on the navigation mesh", where, x, y);
                if (p.X.RawValue < -halfX || p.X.RawValue > halfX || p.Y.RawValue < -halfY || p.Y.RawValue > halfY)
                    Error("asset {}: ({}, {}) is outside the map's grid", where, x, y);
            };
            if (const auto* s = Spawn(*map)) {
                const std::string w = path + std::string(Sim::Paths::SpawnPositionSuffix);
                // Two sets, because there are two kinds of zone: air drops and grimoires refer to
                // DangerZonePositions, the teams' arena points to DangerZoneArenaPositions.
                std::set<std::int32_t> zones, arenaZones;
                for (const auto& z : s->DangerZonePositions) zones.insert(z.DangerZoneId);
                for (const auto& z : s->DangerZoneArenaPositions) arenaZones.insert(z.DangerZoneId);
                // Takes any list whose elements have a DangerZoneId and a Position. An unknown id
                // does not stop the mesh test of the same point.
                auto zoned = [&](std::string_view list, const auto& points, const std::set<std::int32_t>& ids, std::string_view of) {
                    for (std::size_t i = 0; i < points.size(); ++i) {
                        if (!ids.count(points[i].DangerZoneId))
                            Error("asset {}, {}[{}], DangerZoneId: {} names no point of {}", w, list, i, points[i].DangerZoneId, of);
                        onMesh(fmt::format("{}, {}[{}]", w, list, i), points[i].Position);
                    }
                };
                zoned("AirDropBoxPoints", s->AirDropBoxPoints, zones, "DangerZonePositions");
                zoned("GrimoirePoints", s->GrimoirePoints, zones, "DangerZonePositions");
                zoned("GrimoireTransferZonePoints", s->GrimoireTransferZonePoints, zones, "DangerZonePositions");
                zoned("PlayerArenaPositions", s->PlayerArenaPositions, arenaZones, "DangerZoneArenaPositions");
                for (std::size_t i = 0; i < s->PlayerPositions.size(); ++i) onMesh(fmt::format("{}, PlayerPositions[{}]", w, i), s->PlayerPositions[i]);
                // Every point a player is sent to can be walked to from the first start.
                if (!s->PlayerPositions.empty()) {
                    const lockstep::FPVector2 from = s->PlayerPositions[0];
                    // Receives the found path, which nobody reads: only success counts. Inside
                    // this block the name hides the asset's path string, which is why the messages
                    // use w.
                    std::vector<lockstep::FPVector2> path;
                    auto reach = [&](std::string_view list, std::size_t i, lockstep::FPVector2 p) {
                        // A point off the mesh is left out here, since onMesh reports it; asking
                        // for a path to it would add a second error for the same cause.
                        if (mesh->Contains(p) && !mesh->FindPath(from, p, path)) Error("asset {}, {}[{}]: no path from PlayerPositions[0]", w, list, i);
                    };
                    // Starts at 1 because point 0 is where every path begins.
                    for (std::size_t i = 1; i < s->PlayerPositions.size(); ++i) reach("PlayerPositions", i, s->PlayerPositions[i]);
                    for (std::size_t i = 0; i < s->DropItemPoints.size(); ++i) reach("DropItemPoints", i, s->DropItemPoints[i].Position);
                    for (std::size_t i = 0; i < s->AirDropBoxPoints.size(); ++i) reach("AirDropBoxPoints", i, s->AirDropBoxPoints[i].Position);
                    for (std::size_t i = 0; i < s->GrimoirePoints.size(); ++i) reach("GrimoirePoints", i, s->GrimoirePoints[i].Position);
                    for (std::size_t i = 0; i < s->GrimoireTransferZonePoints.size(); ++i) reach("GrimoireTransferZonePoints", i, s->GrimoireTransferZonePoints[i].Position);
                    for (std::size_t i = 0; i < s->PlayerArenaPositions.size(); ++i) reach("PlayerArenaPositions", i, s->PlayerArenaPositions[i].Position);
                }
                for (std::size_t i = 0; i < s->NPCPositions.size(); ++i) onMesh(fmt::format("{}, NPCPositions[{}]", w, i), s->NPCPositions[i]);
                for (std::size_t i = 0; i < s->DangerZonePositions.size(); ++i) onMesh(fmt::format("{}, DangerZonePositions[{}]", w, i), s->DangerZonePositions[i].Position);
                for (std::size_t i = 0; i < s->DangerZoneArenaPositions.size(); ++i) onMesh(fmt::format("{}, DangerZoneArenaPositions[{}]", w, i), s->DangerZoneArenaPositions[i].Position);
                for (std::size_t i = 0; i < s->DropItemPoints.size(); ++i) onMesh(fmt::format("{}, DropItemPoints[{}]", w, i), s->DropItemPoints[i].Position);
                for (std::size_t i = 0; i < s->DropObjectPoints.size(); ++i) onMesh(fmt::format("{}, DropObjectPoints[{}]", w, i), s->DropObjectPoints[i].Position);
                for (std::size_t i = 0; i < s->AirDropBoxPoints.size(); ++i)
                    for (std::size_t j = i + 1; j < s->AirDropBoxPoints.size(); ++j) {
                        // Each pair is compared once, with j above i. The points must be more than
                        // 48 apart, by squares of raw values: offsets of 30 and 40 give 2500
                        // against 2304 and pass, while 48 straight along one axis is equal and
                        // fails.
                        const i128 dx = s->AirDropBoxPoints[i].Position.X.RawValue - s->AirDropBoxPoints[j].Position.X.RawValue;
                        const i128 dy = s->AirDropBoxPoints[i].Position.Y.RawValue - s->AirDropBoxPoints[j].Position.Y.RawValue;
                        if (dx * dx + dy * dy <= static_cast<i128>(48 * kOne) * (48 * kOne))
                            Error("asset {}, AirDropBoxPoints[{}]: not more than 48 from point {}", w, j, i);
                    }
            }
            // A map without a railway asset is fine. The railway's points go through this map's
            // own onMesh.
            if (const auto* rail = Sim::FindRailwayPositionSpec(db, *map)) Railway(path + std::string(Sim::Paths::RailwayPositionSuffix), *rail, onMesh);
            // Entities stand on the mesh; placeholders name NPC rows.
            if (a.contains("entities")) {
                // The contains test above is required, not a shortcut: a is const here, and []
                // with a missing key is undefined on a const JSON value.
                for (std::size_t i = 0; i < a["entities"].size(); ++i) {
                    // Position and NPC number come from two components that may stand in either
                    // order, so they are collected first and the patrol is checked after the loop.
                    // If the position is missing or cannot be read, the patrol check is skipped.
                    std::optional<lockstep::FPVector2> position;
                    int npc = 0;
                    for (const auto& c : a["entities"][i].value("components", nlohmann::json::array())) {
                        if (c.value("type", "") == "Transform2D" && c.contains("Position")) {
                            try {
                                position = lockstep::JsonReader(c["Position"], path, "Position").Vector2();
                                onMesh(fmt::format("{}, entities[{}], Transform2D.Position", path, i), *position);
                            } catch (const lockstep::AssetError&) {
                            }  // the load has checked the form already
                        } else if (c.value("type", "") == "Sim.NPCPlaceHolder") {
                            // A placeholder without an NPCID reads as 0, which then has to name an
                            // NPC row like any other number.
                            npc = c.value("NPCID", 0);
                            if (!FindRow(Tables::NPC(), [&](const auto& r) { return r.Id == npc; }))
                                Error("asset {}, entities[{}], Sim.NPCPlaceHolder.NPCID: {} names no NPC row", path, i, npc);
                        }
                    }
                    // The dummy 9004 patrols back and forth to 17 units in +x of where it stands.
                    if (npc == 9004 && position)
                        for (int k = 1; k <= 17; ++k)
                            onMesh(fmt::format("{}, entities[{}] (NPC 9004's patrol, {} in +x)", path, i, k),
                                   {position->X + lockstep::FP(k), position->Y});
                }
            }
        }
    }

    // Every prototype and every map's entities materialise in a frame without a warning or an
    // error (a component the game does not register, an entity index that names nothing, ...).
    void Materialise() {
        // Creates every prototype and map once and turns what gets logged on the way into errors.
        // This finds problems that show up only when components are built, which the lookups in
        // the other checks cannot see.
        lockstep::SimulationSettings settings;
        settings.EntityCapacity = 4096;
        // 16 x 2^20 bytes, 16 MiB.
        settings.HeapBytes = std::size_t{16} << 20;
        const auto ctx = Sim::CreateFrameContext({}, settings);
        // Each captured line of level Warning or above becomes an error of its own, named after
        // the asset being created.
        auto report = [&](const std::string& path, const rk::LogCapture& log) {
            for (const auto& line : log.Lines())
                if (line.level >= rk::LogLevel::Warning) Error("asset {}: materialising: {}", path, line.text);
        };
        for (const auto& a : doc["assets"]) {
            const std::string kind = a.value("kind", ""), path = a.value("path", "");
            // A new frame for each asset, so that what one creates neither uses up the entity
            // capacity of the next nor influences its result. The context is shared by all of
            // them.
            Sim::Frame frame(*ctx);
            frame.InitializeSystems();
            // Set up before the entities are created, so that it is in place for whatever their
            // creation logs. What InitializeSystems logged earlier is not charged to the asset.
            rk::LogCapture log(rk::LogLevel::Warning);
            if (kind == "EntityPrototype") {
                // The created entity is of no interest, only what was logged while making it.
                if (const auto* p = db.Get<lockstep::EntityPrototypeAsset>(path)) (void)lockstep::CreateEntity(frame, *p);
            } else if (kind == "Map") {
                if (const auto* m = db.Get<lockstep::MapAsset>(path)) (void)lockstep::CreateMapEntities(frame, *m);
            }
            report(path, log);
        }
    }

    // Checks the points of one railway and whether the train can find a start on it. onMesh is the
    // caller's lambda, tied to the map being checked, and that is why this is a template.
    template <typename OnMesh>
    void Railway(const std::string& where, const Sim::RailwayPositionSpec& rail, OnMesh&& onMesh) {
        const auto& pts = rail.PositionDatas;
        // Does not return yet: the points that are there are still checked one by one, and the
        // search for a start is left out further down.
        if (pts.size() < 6) Error("asset {}, PositionDatas: a railway needs at least 6 points, there are {}", where, pts.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            onMesh(fmt::format("{}, PositionDatas[{}]", where, i), pts[i].Position);
            // The last point is exempt, as no point follows it.
            if (i + 1 < pts.size() && pts[i].Length.RawValue <= 0) Error("asset {}, PositionDatas[{}], Length: not above 0", where, i);
        }
        const auto& config = Tables::Config();
        const auto* speed = FindRow(config, [](const auto& r) { return r.ID == "Train_Speed"; });
        // A missing Train_Speed has been reported by Config already, and too few points just
        // above.
        if (!speed || pts.size() < 6) return;
        // The train starts at a point it can brake from: NextDistance > 1.25 x speed^2 / 6.
        const i128 v = speed->Value.RawFP;
        bool found = false;
        // A start needs five more points after it: with 6 points only index 0 is tried. Adding 5
        // to i, and not taking 5 from the unsigned size, avoids a wrap below zero.
        for (std::size_t i = 0; i + 5 < pts.size(); ++i)
            if (static_cast<i128>(pts[i].NextDistance.RawValue) * 24 * kOne > 5 * v * v) found = true;
        if (!found) Error("asset {}, PositionDatas: none of the first {} points has NextDistance above 1.25 x Train_Speed^2 / 6 (the train has no start)", where, pts.size() - 5);
    }
};

}  // namespace

// Loads the folder in stages, runs the checks only if everything loaded without an error, prints
// either ok or one line for each error, and returns 0 or 1 to match. The tables are global state,
// so they are cleared before the load, to drop what an earlier one left, and again at the end.
int CheckContent(const fs::path& dir) {
    Checker c;
    Tables::Clear();
    for (const std::string_view name : rk::tables::AllTableNames()) {
        if (!Tables::IsDeclared(name)) continue;
        const fs::path file = dir / "Table" / (std::string(name) + ".bytes");
        std::ifstream in(file, std::ios::binary);
        // A table without a file is no error here: it stays unloaded, and the checks treat it as
        // empty or skip it.
        if (!in) continue;
        // Caught for each file, so a broken table does not hide errors in the ones after it.
        try {
            (void)Tables::Load_Seperate(in, name);
        } catch (const std::exception& e) {
            c.Error("{}: {}", file.string(), e.what());
        }
    }
    const fs::path dbFile = dir / "DBJson.json";
    std::ifstream in(dbFile, std::ios::binary);
    if (!in) {
        c.Error("{}: missing", dbFile.string());
    } else {
        // The text is read into memory once because it is parsed twice, for db and for doc.
        std::stringstream ss;
        ss << in.rdbuf();
        Sim::RegisterSimulationAssets(c.db);
        try {
            c.db.LoadJson(ss.str());
            c.doc = nlohmann::json::parse(ss.str());
        } catch (const std::exception& e) {
            c.Error("{}: {}", dbFile.string(), e.what());
        }
    }
    // This file is optional. Without it eventCounts stays empty and the number of entries in
    // Skill.Event is not compared.
    if (std::ifstream counts(dir / "SkillEventCounts.json", std::ios::binary); counts) {
        try {
            const nlohmann::json parsed = nlohmann::json::parse(counts);
            if (!parsed.is_object()) throw std::runtime_error("expected an object of skill ids");
            // Keys are skill ids written as text, such as "21102" with the value 3. A key that
            // does not start with a number, or a value that is not one, throws and is reported
            // with the file's name.
            for (auto it = parsed.begin(); it != parsed.end(); ++it) c.eventCounts[std::stoi(it.key())] = it.value().get<int>();
        } catch (const std::exception& e) {
            c.Error("{}: {}", (dir / "SkillEventCounts.json").string(), e.what());
        }
    }
    // Content that failed to load would set off a flood of follow-on errors about missing rows and
    // assets, so the load errors are shown alone and have to be cleared first.
    if (c.errors.empty()) {
        c.Config();
        c.Units();
        c.Skills();
        c.J3FFField();
        c.Items();
        c.RuleSets();
        c.Maps();
        c.Materialise();
        art::CheckSprites(dir, c.errors);  // every sprite the tables and the fixed list name
    }
    // The messages are finished strings that hold no pointer into the rows, so the tables can go
    // before the errors are printed.
    Tables::Clear();
    if (c.errors.empty()) {
        std::printf("ok\n");
        return 0;
    }
    // Printed through %s because a message can carry text from the content, and a percent sign in
    // it must not be read as a format.
    for (const auto& e : c.errors) std::printf("%s\n", e.c_str());
    return 1;
}
