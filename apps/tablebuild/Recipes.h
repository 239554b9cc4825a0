#pragma once
// Unit recipes: one compact source per unit (Units/<name>.json) generating its Skill, SkillEvent,
// Projectile and Buff rows by the pack's id rules (docs/content.md):
//   Skill       SkillGradeID = skill x 10 + grade; Event = the ids of the slot's events for that
//               grade (0 when none); ProjectileID = the projectile's id when the slot has one
//   SkillEvent  EventID = skill x 100 + grade x 10 + index (grade 0: one row for every grade);
//               ValueLevelK = value + growth x (K - 1)
//   Projectile  ID = the skill id unless the recipe names one
//   Buff        the rows as written
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct RecipeOutput {
    // Generated rows by table name, each with the file that made it.
    std::map<std::string, std::vector<std::pair<nlohmann::json, std::string>>> rows;
    // Skill id -> the number of events its scripts read (the recipe's "events").
    std::map<int, int> eventCounts;
};

// Expands one recipe source (already parsed with ParseTableSource); errors name the file and
// the element and are appended to errors.
void ExpandRecipe(const nlohmann::json& recipe, const std::string& file, RecipeOutput& out, std::vector<std::string>& errors);

// The key column of a table recipes add rows to ("" for other tables).
std::string RecipeKeyColumn(const std::string& table);
