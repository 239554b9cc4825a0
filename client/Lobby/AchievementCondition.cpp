/*
 * Turns the condition strings of the mission tables into parsed records and serves them from one
 * process-wide map. The first lookup triggers Build, which splits each row's string at commas and
 * passes the pieces to TryParse; only pieces that parse are stored. The map and its built flag are
 * shared by all lookups and are reset together by Clear. Describe works on a stored record and
 * uses the parameters that TryParse prepared for it.
 */
#include "client/Lobby/AchievementCondition.h"

#include <charconv>
#include <optional>
#include <set>
#include <string_view>

#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "platform/base/Log.h"
#include "tables/EventTables.h"
#include "tables/MissionTables.h"
#include "tables/RankTables.h"
#include "tables/Tables.h"
#include "tables/TextTables.h"
#include "tables/UnitTables.h"

namespace {
std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// A 32-bit whole number with surrounding white space allowed.
std::optional<std::int32_t> Number(std::string_view text) {
    std::string_view s = Trim(text);
    // from_chars takes neither leading white space nor a plus sign, so both are removed before it
    // runs.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check refuses trailing text: for "12a" the parse stops at the "a" and the result is
    // dropped. A number too large for 32 bits is reported through error instead.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Empty pieces are kept, so "a//b" gives "a", "" and "b" and later fields never shift position.
// Empty text gives one empty piece; the result therefore has at least one element.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Names whose first parameter is the count: "1/Play/5" gives a TargetCount of 5.
const std::set<std::string_view> kCounted{"Play", "PlaySolo", "PlayDuo", "PlaySquad", "Kill", "KillSolo", "KillDuo",
                                          "KillSquad", "DoDamage", "GetShield", "GetShield_Diamond", "GetRobotPower",
                                          "GetRobotPower_Diamond", "GetHellburger", "UseCapsule", "Total_Notoriety"};
const std::set<std::string_view> kCountedBinary{"Kill_ABattle", "DoDamage_ABattle", "GetHellburger_ABattle",
                                                "UseCapsule_ABattle"};
// Names with the parameters unit type, unit id and count, in that order.
const std::set<std::string_view> kUnit{"UseUnit_Play", "UseUnit_Kill", "UseUnit_DoDamage", "UseUnit_UseCapsule",
                                       "UseUnit_GetHellburger"};
// Here the count is the fourth parameter; the third is not read by the parser but stays in the
// parameter list.
const std::set<std::string_view> kUnitFourth{"UseUnit_GetShield", "UseUnit_GetRobotPower"};
const std::set<std::string_view> kUnitBinary{"UseUnit_Kill_ABattle", "UseUnit_DoDamage_ABattle",
                                             "UseUnit_GetHellburger_ABattle", "UseUnit_UseCapsule_ABattle"};
// These names get their count read only in entries of the ranked weekly table; see the applies
// flag in TryParse.
const std::set<std::string_view> kRanked{"KillRank", "PlayRank"};

void Refuse(const std::string& entry, std::string_view why) {
    rk::Log::Warning("[AchievementCondition] the condition entry \"{}\" is left out: {}", entry, why);
}
}  // namespace

bool AchievementCondition::TryParse(const std::string& entry, Source source, AchievementCondition& out) {
    const std::vector<std::string> fields = Split(entry, '/');
    if (fields.size() < 2) {
        Refuse(entry, "fewer than two fields");
        return false;
    }
    if (!Number(fields[0])) {
        Refuse(entry, "the first field is not a whole number");
        return false;
    }
    AchievementCondition c;
    c.Id = std::string(Trim(fields[1]));
    // The size check above makes begin() + 2 valid; an entry with just two fields gets an empty
    // list. The fields keep their white space, which param drops only when it reads a number.
    c.parameters.assign(fields.begin() + 2, fields.end());
    const auto param = [&c](std::size_t i) -> std::optional<std::int32_t> {
        return i < c.parameters.size() ? Number(c.parameters[i]) : std::nullopt;
    };
    const bool ranked = kRanked.count(c.Id) != 0;
    // A name without a rule for this source is not refused. It skips both branches below and is
    // stored with the defaults, such as TargetCount 1 and UnitId -1, and with its parameters as
    // written.
    const bool applies = source == Source::Mission ? !ranked : ranked;
    if (applies && (kCounted.count(c.Id) || kCountedBinary.count(c.Id) || ranked)) {
        const auto target = param(0);
        if (!target) {
            Refuse(entry, "its count is missing or not a whole number");
            return false;
        }
        c.TargetCount = *target;
        c.IsBinaryType = kCountedBinary.count(c.Id) != 0;
    } else if (applies && (kUnit.count(c.Id) || kUnitFourth.count(c.Id) || kUnitBinary.count(c.Id))) {
        // param gives no value for an index past the end, so a short entry and an unreadable
        // number end in the same refusal.
        const auto type = param(0), id = param(1), target = param(kUnitFourth.count(c.Id) ? 3 : 2);
        if (!type || !id || !target) {
            Refuse(entry, "its unit type, unit id or count is missing or not a whole number");
            return false;
        }
        if (!Utilities::Unit::ValidateId(*id)) {
            rk::Log::Warning("유닛 아이디 '{0}'는 유효하지 않습니다.", *id);
            return false;
        }
        c.UnitType = *type;
        c.UnitId = *id;
        c.TargetCount = *target;
        c.IsBinaryType = kUnitBinary.count(c.Id) != 0;
        // The id in the parameters is swapped for the unit's name key so that Describe can look up
        // a text for it; UnitId keeps the number. Index 1 exists because the id was read from it
        // above. If the table or row is absent, the number stays as the parameter.
        if (Utilities::Unit::IsPilot(*id)) {
            const auto& pilots = Tables::Pilot();
            if (const PilotTableRow* row = pilots ? (*pilots)[*id] : nullptr) c.parameters[1] = std::string(row->Name.view());
        } else {
            const auto& robots = Tables::Robot();
            if (const RobotTableRow* row = robots ? (*robots)[*id] : nullptr) c.parameters[1] = std::string(row->Name.view());
        }
    }
    // The caller's object is written only here, so a refused entry leaves it untouched.
    out = std::move(c);
    return true;
}

std::map<std::string, AchievementCondition>& AchievementCondition::Conditions() {
    static std::map<std::string, AchievementCondition> conditions;
    return conditions;
}
bool& AchievementCondition::Built() {
    static bool built = false;
    return built;
}

void AchievementCondition::Build() {
    auto& conditions = Conditions();
    conditions.clear();
    const auto add = [&conditions](const std::string& text, Source source) {
        for (const std::string& entry : Split(text, ',')) {
            if (conditions.count(entry)) continue;  // identical entries parse identically
            AchievementCondition c;
            if (TryParse(entry, source, c)) conditions.emplace(entry, std::move(c));
        }
    };
    if (const auto& missions = Tables::Mission())
        for (const MissionTableRow& row : missions->Rows()) add(row.ConditionEnumString, Source::Mission);
    if (const auto& weekly = Tables::RankWeeklyMission())
        for (const RankWeeklyMissionTableRow& row : weekly->Rows()) add(row.ConditionEnumString, Source::RankWeeklyMission);
    // Set even when a table was absent or gave no entries, so lookups do not repeat the build.
    // Tables loaded later are picked up only after Clear.
    Built() = true;
}

bool AchievementCondition::TryGet(const std::string& entry, const AchievementCondition*& out) {
    if (!Built()) Build();
    const auto it = Conditions().find(entry);
    // The pointer leads into the map, whose elements do not move when others are added. It ends
    // with the next Clear, so callers must not keep it across one.
    out = it == Conditions().end() ? nullptr : &it->second;
    return out != nullptr;
}

const AchievementCondition* AchievementCondition::Find(const std::string& entry) {
    const AchievementCondition* c = nullptr;
    TryGet(entry, c);
    return c;
}

void AchievementCondition::Clear() {
    Conditions().clear();
    Built() = false;
}

std::string AchievementCondition::Describe() const {
    const auto& table = Tables::Condition();
    const ConditionTableRow* row = table ? (*table)[Id] : nullptr;
    if (row == nullptr) {
        rk::Log::Warning("[AchievementCondition.Describe] no Condition row for '{}'", Id);
        return "";
    }
    // Arguments are added in parameter order, so the order of fields in the entry decides which
    // placeholder each one fills. A parameter that is no language key, such as a plain count, is
    // passed as written.
    std::vector<rk::net::FormatArg> args;
    const auto& language = Tables::Language();
    for (const std::string& p : parameters) {
        const LanguageTableRow* text = nullptr;
        if (language && language->TryGetByKey(p, text))
            args.emplace_back(Strings::Get(p));
        else
            args.emplace_back(p);
    }
    return Strings::FormatText(row->ConditionDesc, Strings::Get(row->ConditionDesc), args);
}
