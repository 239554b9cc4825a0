// rakmoor match: the headless match runner. It plays one match of the content folder's rule set
// with bots (docs/match-runner.md):
//   rakmoor match --rules ID --players N --bots N --seed S [--ticks T] [--sync-test D]
//                 [--record FILE | --replay FILE] [--map NAME] [--content DIR]
//                 [--difficulty N] [--grimoires N] [--pilots ID,ID..] [--robots ID,ID..]
//                 [--relay HOST:PORT --room NAME --seat K] [--config-out FILE]
// and prints the state timeline, the kills, the counts of what else happened, the skills begun
// per unit, the team results, the final checksum and the speed.
// Exit status: 0 done; 1 bad arguments or content; 2 the match-start check refused the match
// (each error printed); 3 the sync test found a difference (the session's text); 4 the replay
// differs from the recording (its first differing tick). With --relay it plays seat K of a networked
// match through a room relay (RelayMatch.h; exit 5 when the room or the start fails, 6 on a desync).
// With --config-out it writes the match's runtime configuration (its byte form, as hexadecimal
// text: what a found match's push carries) to FILE and plays nothing.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/rakmoor/Command.h"
#include "apps/rakmoor/RelayMatch.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/lockstep/Runner.h"
#include "sim/combat/PlayerOps.h"
#include "sim/enums/EnumTraits.h"
#include "sim/flow/LocalMatch.h"
#include "sim/flow/MatchStartCheck.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/SimAssets.h"
#include "tables/LoadingRoad.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

#ifndef RK_SAMPLE_CONTENT_DIR
// Used when the build defines no folder of its own. The path is relative, so it is looked up from
// the working directory; --content replaces it at run time.
#define RK_SAMPLE_CONTENT_DIR "content/sample"
#endif

namespace {

using lockstep::EntityRef;

constexpr const char* kUsage =
    "usage: rakmoor match --rules ID --players N --bots N --seed S [--ticks T] [--sync-test D]\n"
    "                     [--record FILE | --replay FILE] [--map NAME] [--content DIR]\n"
    "                     [--difficulty N] [--grimoires N] [--pilots ID,ID..] [--robots ID,ID..]\n"
    "                     [--relay HOST:PORT --room NAME --seat K [--leave-at T] [--speed X]]\n"
    "                     [--config-out FILE]\n";

// Every option with what it does (`rakmoor match --help`).
constexpr const char* kHelp =
    "  --rules ID             the rule set to play (a GameMode row names its map)\n"
    "  --players N            players in the match, bots included\n"
    "  --bots N               how many of the players are bots\n"
    "  --seed S               the match's random seed\n"
    "  --ticks T              stop after T ticks (default: Result, or 30 minutes of match time)\n"
    "  --sync-test D          roll back D ticks and play them again on every tick (0 to 60)\n"
    "  --record FILE          write the inputs and the configuration to FILE\n"
    "  --replay FILE          play a recording again and compare it\n"
    "  --map NAME             the map scene (default: the rule set's own)\n"
    "  --content DIR          the content folder (default: the sample content)\n"
    "  --difficulty N         the bots' difficulty row (default 1)\n"
    "  --grimoires N          grimoires dropped in the match (0 or more, default 0)\n"
    "  --pilots ID,ID..       the players' pilots in seat order\n"
    "  --robots ID,ID..       the players' robots in seat order\n"
    "  --relay HOST:PORT      play one seat of a networked match through the room relay\n"
    "  --room NAME            the relay's room (with --relay)\n"
    "  --seat K               the human seat this runner plays (with --relay)\n"
    "  --leave-at T           leave the room at tick T, as a closed window does (with --relay)\n"
    "  --speed X              play X ticks per real tick (1 to 20, with --relay)\n"
    "  --config-out FILE      write the runtime configuration as hexadecimal text and play nothing\n"
    "  --help                 this list\n";

// Without --ticks a match that never reaches Result stops after 30 minutes of match time.
constexpr std::int32_t kDefaultTickLimit = 30 * 60 * 30;
// Ticks run in Result before the runner stops (one second).
constexpr std::int32_t kTicksAfterResult = 30;

// An option with no value in its optional was not given, which keeps a given 0 apart from an
// absent option (seed 0 and seat 0 are valid). For the texts, empty means not given, so an option
// passed with empty text counts as absent.
struct Options {
    std::optional<std::int32_t> Rules, Players, Bots, Seed, Ticks, SyncTest, Seat, LeaveAt, Speed;
    std::string Relay, Room;
    std::int32_t Difficulty = 1, Grimoires = 0;
    std::string Record, Replay, Map, ConfigOut;
    std::string Content = RK_SAMPLE_CONTENT_DIR;
    std::vector<std::int32_t> Pilots, Robots;
};

// The whole text must be one number. from_chars takes a leading minus but no plus sign or leading
// space, stops at the first other character ("12x" leaves ptr short of end, so it fails), and
// reports a value outside 32 bits as an error, leaving out unchanged.
bool ParseInt(std::string_view text, std::int32_t& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "101,102,103": whole numbers separated by commas.
bool ParseIntList(std::string_view text, std::vector<std::int32_t>& out) {
    // Giving the list option twice therefore replaces the first list instead of adding to it.
    out.clear();
    while (true) {
        // Without a comma this is npos, and substr(0, npos) then takes the whole rest as the last
        // number. "101,102" yields 101, then 102. "101," leaves an empty rest after the comma,
        // which ParseInt refuses, so a trailing comma or an empty list is a fault.
        const std::size_t comma = text.find(',');
        std::int32_t v = 0;
        if (!ParseInt(text.substr(0, comma), v)) return false;
        out.push_back(v);
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

// Reads the arguments; false with the fault printed.
bool ParseOptions(const std::vector<std::string>& args, Options& o) {
    // The maps hold pointers into o, so the loop below writes straight into the caller's options.
    // A new whole-number option needs an entry here and a field in Options.
    const std::map<std::string_view, std::optional<std::int32_t>*> ints = {
        {"--rules", &o.Rules}, {"--players", &o.Players}, {"--bots", &o.Bots},
        {"--seed", &o.Seed},   {"--ticks", &o.Ticks},     {"--sync-test", &o.SyncTest}, {"--seat", &o.Seat},
        {"--leave-at", &o.LeaveAt}, {"--speed", &o.Speed}};
    // These two have plain defaults in Options, so they are read into local optionals and copied
    // over below when given.
    std::optional<std::int32_t> difficulty, grimoires;
    const std::map<std::string_view, std::optional<std::int32_t>*> more = {{"--difficulty", &difficulty}, {"--grimoires", &grimoires}};
    const std::map<std::string_view, std::string*> texts = {
        {"--record", &o.Record}, {"--replay", &o.Replay}, {"--map", &o.Map}, {"--content", &o.Content},
        {"--relay", &o.Relay},   {"--room", &o.Room},     {"--config-out", &o.ConfigOut}};
    // Arguments are taken in pairs, name then value. A value is not examined for leading dashes:
    // "--map --seed" sets the map name to "--seed". When an option is repeated, the last one wins.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "rakmoor match: %s needs a value (rakmoor match --help lists the options)\n", name.c_str());
            return false;
        }
        const std::string& value = args[i + 1];
        // Stays null for a name in neither number map; the name is then tried as an ID list and as
        // a text option before it is refused as unknown.
        std::optional<std::int32_t>* slot = nullptr;
        if (auto it = ints.find(name); it != ints.end()) slot = it->second;
        if (auto it = more.find(name); it != more.end()) slot = it->second;
        if (slot) {
            std::int32_t v = 0;
            if (!ParseInt(value, v)) {
                std::fprintf(stderr, "rakmoor match: %s: \"%s\" is not a whole number\n", name.c_str(), value.c_str());
                return false;
            }
            *slot = v;
        } else if (name == "--pilots" || name == "--robots") {
            if (!ParseIntList(value, name == "--pilots" ? o.Pilots : o.Robots)) {
                std::fprintf(stderr, "rakmoor match: %s: \"%s\" is not a list of whole numbers (101,102)\n", name.c_str(), value.c_str());
                return false;
            }
        } else if (auto it = texts.find(name); it != texts.end()) {
            *it->second = value;
        } else {
            std::fprintf(stderr, "rakmoor match: unknown option %s (rakmoor match --help lists them)\n", name.c_str());
            return false;
        }
    }
    if (difficulty) o.Difficulty = *difficulty;
    if (grimoires) o.Grimoires = *grimoires;
    if (o.Grimoires < 0) {
        std::fprintf(stderr, "rakmoor match: --grimoires must not be negative\n");
        return false;
    }
    if (!o.Record.empty() && !o.Replay.empty()) {
        std::fprintf(stderr, "rakmoor match: --record and --replay exclude each other\n");
        return false;
    }
    // A recording carries its own configuration, so a replay needs none of these four. RunMatch
    // does not read them on the replay path.
    if (o.Replay.empty() && (!o.Rules || !o.Players || !o.Bots || !o.Seed)) {
        std::fprintf(stderr, "rakmoor match: --rules, --players, --bots and --seed are required (rakmoor match --help lists the options)\n");
        return false;
    }
    if (o.Ticks && *o.Ticks < 0) {
        std::fprintf(stderr, "rakmoor match: --ticks must not be negative\n");
        return false;
    }
    // Giving one of the three is enough to ask for a relay match, and then the other two are
    // required. The seat is tested for presence, not for its value.
    if (!o.Relay.empty() || !o.Room.empty() || o.Seat) {
        if (o.Relay.empty() || o.Room.empty() || !o.Seat) {
            std::fprintf(stderr, "rakmoor match: --relay, --room and --seat go together\n");
            return false;
        }
        if (!o.Record.empty() || !o.Replay.empty() || o.SyncTest) {
            std::fprintf(stderr, "rakmoor match: --relay excludes --record, --replay and --sync-test\n");
            return false;
        }
        // Stricter than the general check above: 0 ticks is accepted for a local match, where the
        // loop simply does not run, but refused here. 90 passes, 100 does not.
        if (o.Ticks && (*o.Ticks <= 0 || *o.Ticks % 30 != 0)) {
            std::fprintf(stderr, "rakmoor match: with --relay, --ticks must be a positive multiple of 30\n");
            return false;
        }
        if (o.LeaveAt && *o.LeaveAt <= 0) {
            std::fprintf(stderr, "rakmoor match: --leave-at must be a positive tick\n");
            return false;
        }
        if (o.Speed && (*o.Speed < 1 || *o.Speed > 20)) {
            std::fprintf(stderr, "rakmoor match: --speed must be within 1 .. 20\n");
            return false;
        }
    } else if (o.LeaveAt || o.Speed) {
        std::fprintf(stderr, "rakmoor match: --leave-at and --speed go with --relay\n");
        return false;
    }
    // 0 is accepted and leaves the sync test off: RunMatch enables it for values above 0.
    if (o.SyncTest && (*o.SyncTest < 0 || *o.SyncTest > 60)) {
        std::fprintf(stderr, "rakmoor match: --sync-test must be within 0 .. 60\n");
        return false;
    }
    return true;
}

// Gives nullopt when the file cannot be opened. An empty file opens normally and gives an empty
// vector, so callers must leave the judgement of its content to the parser that follows.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Replaces an existing file. The steps in between are not tested one by one because a stream that
// failed to open or write stays failed, which the last line picks up.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a failure such as a full disk may show up only here;
    // the result must be tested after it.
    out.close();
    return static_cast<bool>(out);
}

// Loads the content folder's tables and its asset document; false with the fault printed.
bool LoadContent(const std::string& dir, lockstep::AssetDatabase& db) {
    // With an error code the check does not throw: a path that cannot be examined is reported like
    // a missing folder.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "rakmoor match: content folder %s not found (build the target content_sample)\n", dir.c_str());
        return false;
    }
    content::DirectorySource source(dir);
    // The tables are loaded before the asset document and are not handed back through db, which
    // receives just the assets.
    const rk::tables::LoadReport report = rk::tables::LoadingRoad::Run(source);
    if (!report.ok) {
        std::fprintf(stderr, "rakmoor match: %s: the tables do not load: %s\n", dir.c_str(), report.error.c_str());
        return false;
    }
    const std::string document = (std::filesystem::path(dir) / "DBJson.json").string();
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(document);
    if (!bytes) {
        std::fprintf(stderr, "rakmoor match: %s cannot be read\n", document.c_str());
        return false;
    }
    // An exception from the registration or from the parsing becomes a printed fault and a false
    // result. The view points into bytes, which stays alive until the function returns.
    try {
        Sim::RegisterSimulationAssets(db);
        db.LoadJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rakmoor match: %s: %s\n", document.c_str(), e.what());
        return false;
    }
    return true;
}

// What the match's view events tell, as they arrive.
struct MatchLog {
    // Source and Target are kept as text, made when the event arrives, because the report is
    // printed after the match, when the entities may be gone or changed.
    struct Kill {
        std::int32_t Tick;
        std::string Source, Target;
        Sim::KillLogType Type;
    };
    struct Result {
        std::int32_t Rank, Team;
        std::vector<std::int64_t> UIDs;
    };
    std::vector<std::pair<std::int32_t, Sim::GameState>> States;
    std::vector<Kill> Kills;
    std::vector<Result> Results;
    // The first tick at which the Result state was announced; it stays empty until then, and
    // RunMatch ends its loop by it.
    std::optional<std::int32_t> ResultTick;
    // Skills started per unit (the skill id's leading digits: 10101 -> unit 101), counted from
    // the players' characters after every tick, and the skill each record played last tick.
    std::map<std::int32_t, std::int32_t> SkillStarts;
    // Keyed by the player's ConfigIndex, with 0 for no skill. CountSkillStarts compares against it
    // and then updates it.
    std::map<std::int32_t, std::int32_t> Playing;
    // What else happened, from the view events: items picked up (robot powers among them),
    // crates broken (field crates and train cars; an air-drop box, which is a crate too, counts
    // as a box), air-drop boxes broken and landed, NPC attacks.
    std::int32_t PickUps = 0, PowerPickUps = 0, CratesBroken = 0, BoxesBroken = 0, AirDropsLanded = 0, NPCAttacks = 0;
    // Filled when a box breaks, and searched when a crate's end arrives, so that one broken box is
    // not counted as a crate as well.
    std::vector<std::pair<std::int32_t, EntityRef>> BrokenBoxes;  // (tick, entity)
};

// Counts every skill a player's character began since the last call.
void CountSkillStarts(Sim::Frame& f, MatchLog& log) {
    // Works by comparing the skill of this call with that of the call before, so it has to run
    // after each tick. A skill that begins and ends between two calls goes uncounted.
    f.Filter<Sim::Player, Sim::Character>().Each([&](EntityRef, Sim::Player* p, Sim::Character* c) {
        // A reference into the map, so the assignment at the end is what the next call sees. A
        // player met for the first time gets 0, and a skill already running then counts as a
        // start.
        std::int32_t& last = log.Playing[p->ConfigIndex];
        // The IDs 0, 10101, 10101, 0, 10101 over five ticks give two starts: a held skill counts
        // once, and the return to 0 lets the same ID count again. A direct change from 10101 to
        // 10102 is also a start. The division by 100 drops the last two digits, so both belong to
        // unit 101.
        if (c->CurrentSkillID != 0 && c->CurrentSkillID != last) ++log.SkillStarts[c->CurrentSkillID / 100];
        last = c->CurrentSkillID;
    });
}

// "UID n" for a player's entity, "zone" for the danger zone, else the entity.
std::string Who(Sim::Frame& f, EntityRef e) {
    // A player component without a record does not end the search; such an entity falls through to
    // the names below.
    if (const Sim::Player* p = f.TryGet<Sim::Player>(e)) {
        // The record the rules read: a configured one, or that of a player added while the match runs.
        if (const std::optional<Sim::PlayerRecord> record = Sim::GetPlayerConfig(f, *p)) return "UID " + std::to_string(record->UID);
    }
    // The zone is compared by the entity stored in its singleton, and the test is skipped when the
    // frame has no zone.
    if (const Sim::DangerZone* zone = f.TryGetSingleton<Sim::DangerZone>(); zone && zone->EntityRef == e) return "zone";
    if (!e.IsValid()) return "none";
    return "entity " + std::to_string(e.Index);
}

// The handlers hold references to log and match, so both must live for as long as the session can
// raise events. Call this before the match starts, or events raised during the start are missed.
void Subscribe(Sim::LocalMatch& match, MatchLog& log) {
    lockstep::EventDispatcher& events = match.Session().Events();
    events.Subscribe<Sim::EventGameStateChangedEvent>([&log](const Sim::EventGameStateChangedEvent& e) {
        log.States.emplace_back(e.Tick, e.gameState);
        // Only the first Result sets the tick, so a repeated announcement cannot push back the end
        // of the run.
        if (e.gameState == Sim::GameState::Result && !log.ResultTick) log.ResultTick = e.Tick;
    });
    events.Subscribe<Sim::EventKillLogEvent>([&log, &match](const Sim::EventKillLogEvent& e) {
        // The names are looked up in the frame as it stands when the event is delivered, not at
        // the time of printing.
        log.Kills.push_back({e.Tick, Who(match.Frame(), e.Source), Who(match.Frame(), e.Target), e.LogType});
    });
    events.Subscribe<Sim::EventTeamResult>([&log](const Sim::EventTeamResult& e) { log.Results.push_back({e.Rank, e.Team, e.UIDs}); });
    events.Subscribe<Sim::EventOnItemGained>([&log](const Sim::EventOnItemGained& e) {
        // A robot power raises both counters, so the second number is a part of the first and the
        // two must not be added up.
        ++log.PickUps;
        if (e.itemType == Sim::ItemType::RobotPower) ++log.PowerPickUps;
    });
    events.Subscribe<Sim::EventNPCActionEvent>([&log](const Sim::EventNPCActionEvent&) { ++log.NPCAttacks; });
    // A box that breaks tells its state change before its crate's end, in the same tick.
    events.Subscribe<Sim::EventAirDropBoxChangedState>([&log](const Sim::EventAirDropBoxChangedState& e) {
        // One box can count twice over its life, once as landed and once as broken, in separate
        // counters.
        if (e.DropBoxState == Sim::AirDropBoxState::Dropped) ++log.AirDropsLanded;
        if (e.DropBoxState == Sim::AirDropBoxState::Destroy) {
            ++log.BoxesBroken;
            log.BrokenBoxes.emplace_back(e.Tick, e.Target);
        }
    });
    events.Subscribe<Sim::EventOnItemCrateDestroyed>([&log](const Sim::EventOnItemCrateDestroyed& e) {
        // The match needs the same tick and the same entity. If entity 12 breaks as a box at tick
        // 900, its crate event at tick 900 is found here and skipped; a field crate has no such
        // entry and is counted. This depends on the box's event arriving first.
        const auto box = std::find(log.BrokenBoxes.begin(), log.BrokenBoxes.end(), std::pair{e.Tick, e.entity});
        if (box == log.BrokenBoxes.end()) ++log.CratesBroken;
    });
}

void Print(const MatchLog& log, Sim::LocalMatch& match, std::int64_t micros, std::int32_t ticks) {
    for (const auto& [tick, state] : log.States) std::printf("state %d %s\n", tick, std::string(rk::EnumName(state)).c_str());
    for (const MatchLog::Kill& k : log.Kills)
        std::printf("kill %d %s %s -> %s\n", k.Tick, std::string(rk::EnumName(k.Type)).c_str(), k.Source.c_str(), k.Target.c_str());
    // A copy, since the log is const and the results arrive in event order. The stable sort keeps
    // teams of equal rank in the order in which they were reported.
    std::vector<MatchLog::Result> results = log.Results;
    std::stable_sort(results.begin(), results.end(), [](const auto& a, const auto& b) { return a.Rank < b.Rank; });
    std::int32_t skills = 0;
    for (const auto& [unit, starts] : log.SkillStarts) skills += starts;
    std::printf("counts pick-ups %d, robot powers %d, crates broken %d, boxes broken %d, air drops landed %d, NPC attacks %d, skills started %d\n",
                log.PickUps, log.PowerPickUps, log.CratesBroken, log.BoxesBroken, log.AirDropsLanded, log.NPCAttacks, skills);
    for (const auto& [unit, starts] : log.SkillStarts) std::printf("skills unit %d started %d\n", unit, starts);
    for (const MatchLog::Result& r : results) {
        std::string uids;
        // The separator goes in front of each UID but the first: 7 and 9 become "7,9".
        for (std::int64_t uid : r.UIDs) uids += (uids.empty() ? "" : ",") + std::to_string(uid);
        // A team without UIDs prints a dash, so the line keeps the same number of fields for
        // scripts that split it.
        std::printf("result rank %d team %d UIDs %s\n", r.Rank, r.Team, uids.empty() ? "-" : uids.c_str());
    }
    const Sim::Frame& f = match.Frame();
    // ElapsedTime is fixed point with 16 fraction bits. Multiplying before the shift keeps the
    // part below a second: a raw 98304 is 1.5 s, and 98304 * 1000 >> 16 gives 1500 ms.
    std::printf("ticks %d, state %s, match time %" PRId64 " ms\n", ticks, std::string(rk::EnumName(f.Global()->GameState)).c_str(),
                (f.Global()->ElapsedTime.RawValue * 1000) >> 16);
    std::printf("checksum %016" PRIx64 "\n", match.Frame().CalculateChecksum());
    // The cast comes before the multiplication because 54000 ticks times 1000000 does not fit 32
    // bits. 54000 ticks in 2000000 microseconds give 27000 per second. A run too short to measure
    // prints 0 instead of dividing by zero.
    const std::int64_t rate = micros > 0 ? static_cast<std::int64_t>(ticks) * 1000000 / micros : 0;
    std::printf("ticks per second %" PRId64 "\n", rate);
    // Pushes the report out before RunMatch writes a possible failure to stderr, which keeps the
    // two in order when they share one output.
    std::fflush(stdout);
}

// Runs from the cheapest check to the match itself: arguments, content, configuration, start
// check, then one of three ends (write the configuration, play through the relay, play locally).
// Each failure returns its exit status at once.
int RunMatch(const std::vector<std::string>& args) {
    // Searched before the parsing because help takes no value and would break the name and value
    // pairs there. It is found at any position, even where a value would stand.
    if (std::find_if(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; }) != args.end()) {
        std::printf("%s%s", kUsage, kHelp);
        return 0;
    }
    Options o;
    if (!ParseOptions(args, o)) return 1;
    // The simulation's information lines (set-up notes) stay out of the report.
    if (rk::Log::Level() < rk::LogLevel::Warning) rk::Log::SetLevel(rk::LogLevel::Warning);

    // Declared ahead of the match, which is built on it, so that it is destroyed after the match.
    lockstep::AssetDatabase db;
    if (!LoadContent(o.Content, db)) return 1;

    // The byte form of config, filled on both paths below. --config-out writes it and --record
    // stores it, so it must stay in step with the configuration that is played.
    std::vector<std::uint8_t> configBytes;
    std::optional<Sim::RuntimeConfig> config;
    std::optional<lockstep::Recording> recording;
    std::string error;
    if (!o.Replay.empty()) {
        const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(o.Replay);
        if (!bytes) {
            std::fprintf(stderr, "rakmoor match: %s cannot be read\n", o.Replay.c_str());
            return 1;
        }
        try {
            recording = lockstep::Recording::FromBytes(*bytes);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "rakmoor match: %s is not a recording: %s\n", o.Replay.c_str(), e.what());
            return 1;
        }
        configBytes = recording->RuntimeConfig;
        config = Sim::RuntimeConfig::TryFromByteArray(configBytes, &error);
        if (!config) {
            std::fprintf(stderr, "rakmoor match: %s: the recorded configuration does not read: %s\n", o.Replay.c_str(), error.c_str());
            return 1;
        }
        // The recording holds inputs by slot, so a different number of players would leave inputs
        // without a player or players without inputs.
        if (recording->PlayerCount != static_cast<std::int32_t>(config->Players.size())) {
            std::fprintf(stderr, "rakmoor match: %s: %d input slots for %zu players\n", o.Replay.c_str(), recording->PlayerCount,
                         config->Players.size());
            return 1;
        }
    } else {
        Sim::BotMatchSpec spec;
        spec.RuleSetID = *o.Rules;
        spec.Players = *o.Players;
        spec.Bots = *o.Bots;
        spec.Seed = *o.Seed;
        spec.Map = o.Map;
        spec.AIDifficulty = o.Difficulty;
        spec.DropGrimoireCount = o.Grimoires;
        spec.Pilots = o.Pilots;
        spec.Robots = o.Robots;
        std::vector<std::string> errors;
        const std::optional<Sim::RuntimeConfig> made = Sim::MakeBotMatchConfig(spec, db, errors);
        if (!made) {
            // A specification that cannot be turned into a configuration ends with the same status
            // as a refused match.
            for (const std::string& e : errors) std::fprintf(stderr, "rakmoor match: %s\n", e.c_str());
            return 2;
        }
        // The match plays the configuration read back from the bytes, not the one just made. What
        // a recording stores is then exactly what was played, and a field lost in the byte form
        // shows in this run instead of first in the replay.
        config = Sim::ConfigThroughBytes(*made, configBytes, &error);
        if (!config) {
            std::fprintf(stderr, "rakmoor match: the configuration does not read back: %s\n", error.c_str());
            return 1;
        }
    }

    // Recorded configurations go through this check too, since the content folder may differ from
    // the one used for the recording.
    const std::vector<std::string> refused = Sim::CheckMatchStart(*config, Tables{}, db);
    if (!refused.empty()) {
        for (const std::string& e : refused) std::fprintf(stderr, "rakmoor match: refused: %s\n", e.c_str());
        return 2;
    }

    // Placed after the start check, so a refused configuration is not written, and before the
    // relay branch, so this option wins over --relay. Together with --replay it writes the
    // recording's configuration.
    if (!o.ConfigOut.empty()) {
        std::ofstream out(o.ConfigOut, std::ios::binary | std::ios::trunc);
        static constexpr char kHex[] = "0123456789abcdef";
        // Two lowercase digits per byte, high half first, with no separator or line end: byte 175
        // is 10 and 15, written "af".
        for (const std::uint8_t b : configBytes) out << kHex[b >> 4] << kHex[b & 15];
        out.close();
        if (!out) {
            std::fprintf(stderr, "rakmoor match: %s cannot be written\n", o.ConfigOut.c_str());
            return 1;
        }
        std::printf("configuration written to %s (%zu bytes)\n", o.ConfigOut.c_str(), configBytes.size());
        return 0;
    }
    std::int32_t humans = 0;
    for (const auto& p : config->Players) humans += p.IsBot ? 0 : 1;
    if (!o.Relay.empty()) {
        rk::app::RelayMatchOptions relay;
        // The last colon splits the address, so the host part may contain colons itself. An empty
        // host, an empty port and a port outside 1 to 65535 are refused.
        const auto colon = o.Relay.rfind(':');
        std::int32_t port = 0;
        if (colon == std::string::npos || colon == 0 || !ParseInt(std::string_view(o.Relay).substr(colon + 1), port) || port < 1 || port > 65535) {
            std::fprintf(stderr, "rakmoor match: --relay: \"%s\" is not HOST:PORT\n", o.Relay.c_str());
            return 1;
        }
        relay.Host = o.Relay.substr(0, colon);
        relay.Port = static_cast<std::uint16_t>(port);
        relay.Room = o.Room;
        relay.Seat = *o.Seat;
        // Options that were not given leave the defaults of RelayMatchOptions in place.
        if (o.Ticks) relay.Ticks = *o.Ticks;
        if (o.LeaveAt) relay.LeaveAt = *o.LeaveAt;
        if (o.Speed) relay.Speed = *o.Speed;
        std::printf("match rules %d, seed %d, %zu players (%d human, %zu bots), relay %s room %s\n", config->RuleSetID, config->Seed,
                    config->Players.size(), humans, config->Players.size() - static_cast<std::size_t>(humans), o.Relay.c_str(), o.Room.c_str());
        // The relay run's result becomes the exit status directly; the log, the report and the
        // loop below belong to local matches.
        return rk::app::RunRelayMatch(relay, *config, db);
    }
    std::printf("match rules %d, seed %d, %zu players (%d human, %zu bots)%s\n", config->RuleSetID, config->Seed, config->Players.size(), humans,
                config->Players.size() - static_cast<std::size_t>(humans), recording ? ", replay" : "");

    Sim::LocalMatch match(*config, db, Sim::CreateMatchSystems(*config, db));
    MatchLog log;
    // Subscribing, enabling the sync test and starting the recording all come before Start, so
    // that each covers the match from its beginning.
    Subscribe(match, log);
    if (o.SyncTest && *o.SyncTest > 0) match.Session().EnableSyncTest(*o.SyncTest);
    if (!o.Record.empty()) match.Session().StartRecording(configBytes);
    match.Start();

    // A steady clock is not moved by changes of the system time. The set-up and Start lie outside
    // the measured span, so the printed speed is that of the ticks.
    const auto started = std::chrono::steady_clock::now();
    std::optional<std::int32_t> differs;
    if (recording) {
        // The whole replay runs inside this one call. The tick limit and CountSkillStarts belong
        // to the other branch, so a replay's report shows 0 skills started, while the counts fed
        // by events are still collected.
        differs = match.Session().Replay(*recording);
    } else {
        const std::int32_t limit = o.Ticks ? *o.Ticks : kDefaultTickLimit;
        while (match.Session().CurrentTick() < limit) {
            if (!match.Tick()) break;
            CountSkillStarts(match.Frame(), log);
            // Result at tick 9000 ends the loop once the current tick reaches 9030, unless the
            // limit comes first. The extra ticks let events that follow the state change still
            // reach the log.
            if (log.ResultTick && match.Session().CurrentTick() >= *log.ResultTick + kTicksAfterResult) break;
        }
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();

    // Printed before the failure checks, so the timeline and the checksum are there to compare
    // even when the run ends with an error status.
    Print(log, match, micros, match.Session().CurrentTick());
    // The recording is saved before the sync failure is looked at, so a run that failed the sync
    // test still leaves a file to study. If the file cannot be written, status 1 takes the place
    // of 3.
    if (!o.Record.empty() && !WriteFile(o.Record, match.Session().GetRecording().ToBytes())) {
        std::fprintf(stderr, "rakmoor match: %s cannot be written\n", o.Record.c_str());
        return 1;
    }
    // Tested before the replay difference: when a run has both, it exits with 3.
    if (match.Session().SyncFailure()) {
        std::fprintf(stderr, "rakmoor match: %s\n", match.Session().SyncFailure()->c_str());
        return 3;
    }
    if (differs) {
        std::fprintf(stderr, "rakmoor match: the replay differs from the recording at tick %d\n", *differs);
        return 4;
    }
    return 0;
}

// Nothing refers to this object; its constructor registers the command during static
// initialization. The file must therefore be linked in directly, as a linker may drop an
// unreferenced member of a static library.
const rk::app::CommandRegistrar reg("match",
                                    "match --rules ID --players N --bots N --seed S [...]  play a headless match with bots (docs/match-runner.md)",
                                    &RunMatch);

}  // namespace
