// The voice player (declared in UtilitiesView.h beside the voice clip lookup it plays through).
#include <algorithm>
#include <map>
#include <random>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "tables/SoundTables.h"
#include "tables/Tables.h"

namespace {

// Game time from which a line of a speaker type / a situation may play; only these keys exist.
struct Cooltimes {
    // Lookups use find, so a type or situation without an entry here is neither tested nor
    // recorded. Starting at 0 leaves everything playable from game time 0.
    std::map<std::int32_t, double> types{{1, 0}, {2, 0}, {3, 0}};
    std::map<std::int32_t, double> subTypes{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
};
Cooltimes& State() {
    static Cooltimes state;
    return state;
}

constexpr std::int32_t IdleSubType = 1;

const VoiceTableRow* RowOf(std::string_view key) {
    const auto& voices = Tables::Voice();
    const VoiceTableRow* row = nullptr;
    if (!voices || !voices->TryGetByKey(key, row)) return nullptr;
    return row;
}

// The clip is fetched first because its length sets the cool-down. A missing clip or row, or a
// refused line, returns before any cool-down is changed.
engine::AudioSource* Play(std::string_view key, bool checkCooltime) {
    float volume = 0;
    auto clip = Utilities::GetVoiceClip(std::string(key), volume);
    if (!clip) return nullptr;
    const VoiceTableRow* row = RowOf(key);
    if (!row) return nullptr;
    if (checkCooltime && !VoiceController::CanPlayVoice(row->VoiceType, row->VoiceSubType)) return nullptr;
    // Started at game time 100 with delay 0.5, a 2 s clip and Cooltime 5, the speaker type is free
    // again at 102.5 and the situation at 105.5.
    VoiceController::SetCooltime(row->VoiceType, row->VoiceSubType, row->StartDelay + static_cast<float>(clip->length),
                                 row->StartDelay + row->Cooltime);
    SoundManager* sound = SoundManager::Instance();
    return sound ? sound->PlayEffect(std::move(clip), volume, MixerType::Voice, row->StartDelay) : nullptr;
}

}  // namespace

engine::AudioSource* VoiceController::PlayVoice(std::string_view key) { return Play(key, true); }
engine::AudioSource* VoiceController::PlayVoiceForce(std::string_view key) { return Play(key, false); }

// An unlisted speaker type returns true before the situation is looked at. A time equal to now
// already allows the line.
bool VoiceController::CanPlayVoice(std::int32_t type, std::int32_t subType) {
    const double now = engine::Time::GameTime();
    const Cooltimes& s = State();
    const auto t = s.types.find(type);
    if (t == s.types.end()) return true;
    if (t->second > now) return false;
    const auto sub = s.subTypes.find(subType);
    return sub == s.subTypes.end() || !(sub->second > now);
}

// Type and situation are recorded independently, so an unlisted type still starts the situation's
// cool-down.
void VoiceController::SetCooltime(std::int32_t type, std::int32_t subType, float time, float subTime) {
    const double now = engine::Time::GameTime();
    Cooltimes& s = State();
    if (auto t = s.types.find(type); t != s.types.end()) t->second = now + time;
    if (auto sub = s.subTypes.find(subType); sub != s.subTypes.end()) {
        sub->second = now + std::max(time, subTime);
        // Situations other than idle push idle lines back; at game time 100 idle lines wait until
        // 125.
        if (subType >= 2 && subType <= 6) s.subTypes[IdleSubType] = now + IdleRepeatTime;
    }
}

// Without a row or a file it returns early and leaves a choice stored earlier for the key in
// place.
std::string VoiceController::PrimeRandomResource(std::string_view key) {
    const VoiceTableRow* row = RowOf(key);
    if (!row) {
        rk::Log::Error("{}no voice row \"{}\"", rk::Log::Prefix("VoiceController", "PrimeRandomResource"), key);
        return {};
    }
    if (row->FileNames.empty()) return {};
    std::string file = row->FileNames.front();
    if (row->FileNames.size() > 1) {
        std::mt19937 pick{std::random_device{}()};
        // The distribution includes both ends, hence size() - 1.
        file = row->FileNames[std::uniform_int_distribution<std::size_t>(0, row->FileNames.size() - 1)(pick)];
    }
    // Replaces any earlier choice; GetVoiceClip uses it from now on.
    PrimedResourceFromSourcePool()[std::string(key)] = file;
    return file;
}

// Only the times go back to 0; primed files stay.
void VoiceController::ResetCooltimes() { State() = Cooltimes{}; }
