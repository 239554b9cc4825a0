#pragma once
// A parsed mission condition entry. A condition string is a list of entries separated by ",";
// an entry is "number/Name/p0/p1/..." (fields separated by "/"). Every entry found in the mission
// and ranked weekly mission tables is parsed once, the first time a condition is looked up, into
// one process-wide dictionary keyed by the entry exactly as written (spaces kept).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct MissionTableRow;

class AchievementCondition {
public:
    std::string Id;                       // condition name (trimmed); the Condition table's key
    std::int32_t UnitType = 0;            // 1 pilot, 2 robot, 0 none
    std::int32_t UnitId = -1;             // -1 none
    std::int32_t TargetCount = 1;
    bool IsBinaryType = false;            // a reported count of 1 means done
    std::vector<std::string> parameters;  // fields from the third on; a unit's id replaced by its name key

    enum class Source { Mission, RankWeeklyMission };
    // Parses one entry by the rules of its source table; false (logged) for an entry with fewer
    // than two fields, an unparsable number, a parameter its rule reads missing, or an invalid unit.
    static bool TryParse(const std::string& entry, Source source, AchievementCondition& out);

    // The dictionary, built on first use from the loaded tables.
    static bool TryGet(const std::string& entry, const AchievementCondition*& out);
    static const AchievementCondition* Find(const std::string& entry);
    // Forgets the dictionary; the next lookup builds it again (after tables are reloaded).
    static void Clear();

    // The mission text: the Condition row's ConditionDesc as a format, with the parameters
    // (each text key replaced by its text) as arguments; "" (logged) without a Condition row.
    std::string Describe() const;

private:
    static std::map<std::string, AchievementCondition>& Conditions();
    static bool& Built();
    static void Build();
};
