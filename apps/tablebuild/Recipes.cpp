/*
 * Expands one unit recipe into table rows held in memory. ExpandRecipe checks the outer object and
 * passes each skill to Slot, which adds that skill's event, projectile and grade rows to the
 * shared RecipeOutput; buff rows go in as they are. The small readers above Slot check each member
 * they read and throw RecipeError with the path of the element, which ExpandRecipe turns into an
 * entry in the error list. The caller then merges the rows with the hand-written tables.
 */
#include "apps/tablebuild/Recipes.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "tables/TableJson.h"

using nlohmann::json;

namespace {

// Marks errors whose text already names the file and element. ExpandRecipe catches this type
// alone, so a JSON library exception passes on to its caller.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Decimal arithmetic for level values: micro-units, written back as decimal text and read the
// way a table source reads a number (exact from the decimal).
std::int64_t Micro(const json& v, const std::string& where) {
    if (!v.is_number()) throw RecipeError(where + ": expected a number");
    const double d = v.get<double>() * 1e6;
    // Written as a negated <= so that NaN is refused too. The limit of 1e15 micro-units (a value
    // of 1e9) also keeps llround within range.
    if (!(std::fabs(d) <= 1e15)) throw RecipeError(where + ": beyond the values a table holds");
    const std::int64_t m = std::llround(d);
    // The tolerance absorbs binary rounding of a decimal such as 1.1, yet 0.0000015 is refused: it
    // gives 1.5 micro-units, half a unit from the nearest whole one.
    if (std::fabs(d - static_cast<double>(m)) > 1e-3) throw RecipeError(where + ": at most 6 decimals");
    return m;
}
// Splits the sign off first, so -1500000 becomes "-", 1 and 500000, and ends as -1.5. Zero gives
// 0.0, since one fraction digit is always kept.
json DecimalNumber(std::int64_t micro) {
    const bool neg = micro < 0;
    const std::uint64_t a = neg ? static_cast<std::uint64_t>(-micro) : static_cast<std::uint64_t>(micro);
    std::string frac = std::to_string(a % 1000000);
    // Restores the leading zeros that to_string drops: 50000 micro-units must read 050000, trimmed
    // to 0.05, not 0.5.
    frac = std::string(6 - frac.size(), '0') + frac;
    while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
    const std::string text = (neg ? "-" : "") + std::to_string(a / 1000000) + "." + frac;
    return rk::tables::ParseTableSource("[" + text + "]")[0];
}

// The default is returned without a range check; only a value present in the object is checked.
int Int(const json& obj, const char* key, const std::string& where, int def, bool required = false) {
    if (!obj.contains(key)) {
        if (required) throw RecipeError(where + ": missing member \"" + key + "\"");
        return def;
    }
    if (!obj[key].is_number_integer()) throw RecipeError(where + "." + key + ": expected an integer");
    // An unsigned value above INT32_MAX is replaced by INT32_MAX + 1, so a huge one cannot turn
    // negative in the conversion and slip past the range check below.
    const std::int64_t v = obj[key].is_number_unsigned() && obj[key].get<std::uint64_t>() > INT32_MAX ? std::int64_t{INT32_MAX} + 1 : obj[key].get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) throw RecipeError(where + "." + key + ": beyond Int32");
    return static_cast<int>(v);
}

// Makes a misspelled optional member an error instead of a silent default.
void OnlyKeys(const json& obj, std::initializer_list<const char*> keys, const std::string& where) {
    if (!obj.is_object()) throw RecipeError(where + ": expected an object");
    for (const auto& item : obj.items()) {
        bool ok = false;
        for (const char* k : keys) ok = ok || item.key() == k;
        if (!ok) throw RecipeError(where + ": unknown member \"" + item.key() + "\"");
    }
}

// Events and the projectile come before the grade rows, because those rows refer to their ids.
void Slot(const json& s, const std::string& where, const std::string& file, RecipeOutput& out) {
    OnlyKeys(s, {"skill", "grades", "events", "row", "grade", "ev", "projectile"}, where);
    const int skill = Int(s, "skill", where, 0, true);
    // The largest event id is skill x 100 + 99: 21474835 gives 2147483599, which fits Int32, while
    // 21474836 would give 2147483699, which doesn't.
    if (skill <= 0 || skill > 21474835) throw RecipeError(where + ".skill: a skill id from 1 to 21474835 (its event ids stay Int32)");
    if (!s.contains("grades") || !s["grades"].is_array() || s["grades"].empty()) throw RecipeError(where + ".grades: expected a list of grades");
    std::vector<int> grades;
    for (const auto& g : s["grades"]) {
        if (!g.is_number_integer() || g.get<int>() < 0 || g.get<int>() > 9) throw RecipeError(where + ".grades: grades are 0 to 9");
        grades.push_back(g.get<int>());
    }
    // Taken as the recipe states it, not counted from "ev".
    out.eventCounts[skill] = Int(s, "events", where, 0);
    // Events: EventID = skill x 100 + grade x 10 + index.
    std::map<int, std::vector<int>> eventsOfGrade;  // grade (0 = all) -> event ids
    if (s.contains("ev")) {
        if (!s["ev"].is_array()) throw RecipeError(where + ".ev: expected a list");
        for (std::size_t i = 0; i < s["ev"].size(); ++i) {
            const json& e = s["ev"][i];
            const std::string ew = where + ".ev[" + std::to_string(i) + "]";
            OnlyKeys(e, {"index", "grade", "actions"}, ew);
            const int index = Int(e, "index", ew, 0, true), grade = Int(e, "grade", ew, 0);
            // One digit each keeps the ids of a skill apart: skill 1201, grade 2, index 3 is
            // 120123.
            if (index < 0 || index > 9 || grade < 0 || grade > 9) throw RecipeError(ew + ": index and grade are 0 to 9");
            if (!e.contains("actions") || !e["actions"].is_array() || e["actions"].empty()) throw RecipeError(ew + ".actions: expected a list of actions");
            // The columns are parallel lists: entry a of each one belongs to action a, so every
            // action must push to all of them.
            json row = {{"EventID", skill * 100 + grade * 10 + index}, {"TypeID", json::array()}, {"EffectType", json::array()}, {"BuffDuration", json::array()}};
            for (int k = 1; k <= 20; ++k) row["ValueLevel" + std::to_string(k)] = json::array();
            for (std::size_t a = 0; a < e["actions"].size(); ++a) {
                const json& act = e["actions"][a];
                const std::string aw = ew + ".actions[" + std::to_string(a) + "]";
                OnlyKeys(act, {"type", "effect", "value", "growth", "duration"}, aw);
                row["TypeID"].push_back(Int(act, "type", aw, 0, true));
                row["EffectType"].push_back(act.value("effect", json("None")));
                const std::int64_t value = act.contains("value") ? Micro(act["value"], aw + ".value") : 0;
                const std::int64_t growth = act.contains("growth") ? Micro(act["growth"], aw + ".growth") : 0;
                // Levels are computed in whole micro-units, so no rounding builds up: value 10 and
                // growth 2.5 give 10.0 at level 1 and 15.0 at level 3.
                for (int k = 1; k <= 20; ++k) row["ValueLevel" + std::to_string(k)].push_back(DecimalNumber(value + growth * (k - 1)));
                row["BuffDuration"].push_back(DecimalNumber(act.contains("duration") ? Micro(act["duration"], aw + ".duration") : 0));
            }
            eventsOfGrade[grade].push_back(row["EventID"].get<int>());
            out.rows["SkillEvent"].push_back({row, file});
        }
    }
    int projectile = 0;
    if (s.contains("projectile")) {
        // A copy, so that the default ID can be added.
        json p = s["projectile"];
        if (!p.is_object()) throw RecipeError(where + ".projectile: expected a Projectile row");
        if (!p.contains("ID")) p["ID"] = skill;
        projectile = Int(p, "ID", where + ".projectile", 0);
        out.rows["Projectile"].push_back({p, file});
    }
    const json base = s.value("row", json::object());
    if (!base.is_object()) throw RecipeError(where + ".row: expected Skill columns");
    for (const int g : grades) {
        json row = base;
        // Grade members override the shared "row" columns one by one; their keys are text, such as
        // "2".
        if (s.contains("grade") && s["grade"].contains(std::to_string(g))) {
            const json& over = s["grade"][std::to_string(g)];
            if (!over.is_object()) throw RecipeError(where + ".grade." + std::to_string(g) + ": expected Skill columns");
            for (const auto& item : over.items()) row[item.key()] = item.value();
        }
        // Set after the merge, so neither "row" nor "grade" can change the ids. ProjectileID below
        // is only a default and gives way to a written one.
        row["SkillGradeID"] = skill * 10 + g;
        row["SkillID"] = skill;
        row["Grade"] = g;
        if (!row.contains("ProjectileID")) row["ProjectileID"] = projectile;
        // Every skill shows an icon: unnamed ones get "Skill_<unit>_<slot>", which the art tool draws.
        if (!row.contains("SkillThum") || !row["SkillThum"].is_string() || row["SkillThum"].get<std::string>().empty()) {
            // Skill 1203 is unit 12, slot 3, giving "Skill_12_03".
            const int slot = skill % 100;
            row["SkillThum"] = "Skill_" + std::to_string(skill / 100) + (slot < 10 ? "_0" : "_") + std::to_string(slot);
        }
        std::vector<int> sorted = eventsOfGrade[0];
        // Grade 0 events are already in the list and would appear twice without this test. For
        // grade 2, events 120102 and 120121 sort to 120121, 120102, by last digit; on a tie the
        // smaller id comes first.
        if (g != 0) sorted.insert(sorted.end(), eventsOfGrade[g].begin(), eventsOfGrade[g].end());
        // In index order: the scripts read Event[index - 1].
        std::sort(sorted.begin(), sorted.end(), [](int a, int b) { return a % 10 < b % 10 || (a % 10 == b % 10 && a < b); });
        row["Event"] = sorted.empty() ? json::array({0}) : json(sorted);
        out.rows["Skill"].push_back({row, file});
    }
}

}  // namespace

// MergeGenerated finds duplicate ids by this column. A table newly filled by recipes needs an
// entry here, or its rows would share the key "?" and the second would be reported as a duplicate.
std::string RecipeKeyColumn(const std::string& table) {
    if (table == "Skill") return "SkillGradeID";
    if (table == "SkillEvent") return "EventID";
    if (table == "Projectile") return "ID";
    if (table == "Buff") return "Id";
    return "";
}

// The first RecipeError ends the recipe, so it adds at most one error per call. Rows added before
// it stay in out, which is therefore complete only if no error was added.
void ExpandRecipe(const json& recipe, const std::string& file, RecipeOutput& out, std::vector<std::string>& errors) {
    try {
        OnlyKeys(recipe, {"unit", "skills", "buffs"}, file);
        (void)Int(recipe, "unit", file, 0, true);
        if (recipe.contains("skills")) {
            if (!recipe["skills"].is_array()) throw RecipeError(file + ": skills: expected a list");
            for (std::size_t i = 0; i < recipe["skills"].size(); ++i) Slot(recipe["skills"][i], file + ": skills[" + std::to_string(i) + "]", file, out);
        }
        if (recipe.contains("buffs")) {
            if (!recipe["buffs"].is_array()) throw RecipeError(file + ": buffs: expected a list");
            for (const auto& b : recipe["buffs"]) out.rows["Buff"].push_back({b, file});
        }
    } catch (const RecipeError& e) {
        errors.push_back(e.what());
    }
}
