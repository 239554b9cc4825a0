// The players' records: the configured ones, then those added in the frame (PlayerRecords.h).
#include "sim/model/PlayerRecords.h"

#include <utility>

#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/Input.h"

namespace Sim {

namespace {

// Sits just above the 32 bits that carry the robot type, so both fit in one raw FPValue_3: robot
// type 5 on a bot packs to 0x100000005.
constexpr std::int64_t kBotBit = std::int64_t{1} << 32;

std::int32_t ConfiguredCount(const Frame& f) {
    const RuntimeConfig* config = f.RuntimeConfig();
    return config ? static_cast<std::int32_t>(config->Players.size()) : 0;
}

// Points into a function-local static that lives until the process ends, so a record may keep the
// pointer; null when a default-constructed Player has no power stones.
const std::vector<std::int32_t>* DefaultStones() {
    static const RuntimeConfig::Player fresh;
    return fresh.PowerStones ? &*fresh.PowerStones : nullptr;
}

bool IsRecord(const Frame& f, lockstep::EntityRef e, const SubValue& v) {
    return v.LongValue_1 == AddedPlayerTag && !f.Has<lockstep::Transform2D>(e);
}

}  // namespace

PlayerRecord PlayerRecord::Of(const RuntimeConfig::Player& c) {
    PlayerRecord r;
    r.UID = c.UID, r.IsBot = c.IsBot, r.Team = c.Team, r.IsLeader = c.IsLeader, r.StartPosition = c.StartPosition;
    r.RobotType = c.RobotType, r.RobotSkin = c.RobotSkin, r.PilotType = c.PilotType, r.PilotLevel = c.PilotLevel, r.PilotSkin = c.PilotSkin;
    r.Killmarker = c.Killmarker, r.AscensionLevel = c.AscensionLevel, r.IsSuperRakmoor = c.IsSuperRakmoor;
    // Borrowed, not copied: the Player passed in must outlive the record.
    r.PowerStones = c.PowerStones ? &*c.PowerStones : nullptr;
    return r;
}

std::optional<PlayerRecord> GetPlayerRecord(const Frame& f, std::int32_t index) {
    const RuntimeConfig* config = f.RuntimeConfig();
    if (!config || index < 0) return std::nullopt;
    if (index < ConfiguredCount(f)) return PlayerRecord::Of(config->Players[static_cast<std::size_t>(index)]);
    std::optional<PlayerRecord> found;
    f.FilterWithoutCulling<SubValue>().Each([&](lockstep::EntityRef e, const SubValue* v) {
        // The callback still runs for the entities after a match, so the test on found lets the
        // first match stand.
        if (found || !IsRecord(f, e, *v) || v->IntValue_1 != index) return;
        PlayerRecord r;
        r.UID = v->FPValue_1.RawValue;
        r.Team = v->IntValue_2;
        r.PilotLevel = v->IntValue_3;
        r.PilotType = static_cast<Sim::PilotType>(static_cast<std::int32_t>(v->FPValue_2.RawValue));
        r.RobotType = static_cast<Sim::RobotType>(static_cast<std::int32_t>(v->FPValue_3.RawValue & 0xFFFFFFFF));
        r.IsBot = (v->FPValue_3.RawValue & kBotBit) != 0;
        r.StartPosition = v->VectorValue_1;
        r.PowerStones = DefaultStones();
        found = r;
    });
    return found;
}

std::int32_t PlayerRecordCount(const Frame& f) {
    std::int32_t count = ConfiguredCount(f);
    f.FilterWithoutCulling<SubValue>().Each([&](lockstep::EntityRef e, const SubValue* v) {
        if (IsRecord(f, e, *v)) ++count;
    });
    return count;
}

std::int32_t AddPlayerRecord(Frame& f, const RuntimeConfig::Player& record) {
    if (!f.RuntimeConfig()) return -1;
    // Taken before the new entity exists, so the count is the next free index: with 4 configured
    // and 1 added record the new one gets 5.
    const std::int32_t index = PlayerRecordCount(f);
    if (index >= Input::MAX_COUNT) return -1;
    const lockstep::EntityRef e = f.Create();
    if (!f.Exists(e)) return -1;
    SubValue v;
    v.LongValue_1 = AddedPlayerTag;
    v.IntValue_1 = index;
    v.IntValue_2 = record.Team;
    v.IntValue_3 = record.PilotLevel;
    v.FPValue_1 = lockstep::FP::FromRaw(record.UID);
    v.FPValue_2 = lockstep::FP::FromRaw(static_cast<std::int64_t>(record.PilotType));
    // Going through uint32 keeps a negative value from sign-extending into the bot bit: -1 is
    // stored as 0xFFFFFFFF, and the reader's mask and narrowing turn it back into -1.
    v.FPValue_3 = lockstep::FP::FromRaw((static_cast<std::int64_t>(static_cast<std::uint32_t>(record.RobotType))) | (record.IsBot ? kBotBit : 0));
    v.VectorValue_1 = record.StartPosition;
    f.Add(e, v);
    return index;
}

bool RemoveLastPlayerRecord(Frame& f, std::int32_t index) {
    // With 4 configured and 2 added records only index 5 passes. Indices have to stay gapless
    // because AddPlayerRecord numbers by count: if 4 could go while 5 stayed, the count would be 5
    // and the next record would get index 5 a second time.
    if (index < ConfiguredCount(f) || index != PlayerRecordCount(f) - 1) return false;
    lockstep::EntityRef found = lockstep::EntityRef::None;
    f.FilterWithoutCulling<SubValue>().Each([&](lockstep::EntityRef e, const SubValue* v) {
        // Only remembers the entity; it is destroyed once the walk over the SubValues has ended.
        if (!found.IsValid() && IsRecord(f, e, *v) && v->IntValue_1 == index) found = e;
    });
    if (!found.IsValid()) return false;
    f.Destroy(found);
    return true;
}

}  // namespace Sim
