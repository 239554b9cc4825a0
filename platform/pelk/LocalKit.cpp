/*
 * Plays the kit on this machine: a guest player kept in a device file, analytics appended to a
 * file as JSON lines, and screens that are only logged and recorded. Calls pass through Guard(),
 * so Initialize() must succeed first. The work is done at once inside the call, while callbacks go
 * to queue_ and wait for a later pump, even when the call failed. GuestSignIn() sets player_,
 * which SignOut(), DeletePlayer() and ResetAuthentication() clear; of these only DeletePlayer()
 * also removes the device file.
 */
#include "platform/pelk/LocalKit.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/base/Log.h"

namespace pelk {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each 32-bit draw gives up to eight digits, lowest four bits first: 0x1234abcd adds "dcba4321".
// For 32 digits that takes four draws.
std::string RandomHex(std::size_t digits) {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string out;
    while (out.size() < digits) {
        std::uint32_t v = rd();
        for (int i = 0; i < 8 && out.size() < digits; ++i, v >>= 4) out.push_back(hex[v & 15]);
    }
    return out;
}

// A stable positive player id from the device id (FNV-1a, 53 bits so it survives any JSON reader).
std::int64_t PlayerIdOf(const std::string& deviceId) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : deviceId) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // The mask keeps the id below 2^53, the range a double holds exactly. Setting the lowest bit
    // rules out 0: a masked value of 4096 becomes 4097. A change to this hash would give every
    // stored device id a different player id.
    return static_cast<std::int64_t>(h & ((std::uint64_t{1} << 53) - 1)) | 1;
}

// Wall-clock milliseconds since the epoch. Changing the system clock can make a later line carry
// an earlier time.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Accepts just what RandomHex(32) produces: 32 digits, lower case. An upper-case "A" is refused,
// so the length and alphabet must stay in step with that function.
bool ValidDeviceId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

// push_ reads settings_.initialPush, not the parameter, which has already been moved from. Members
// are initialised in the order the class declares them, so settings_ must stay declared before
// push_.
LocalKit::LocalKit(LocalKitSettings settings) : settings_(std::move(settings)), push_(settings_.initialPush) {}

// Builds the failure text from the name passed in, for example "SetZone before Initialize". It
// changes nothing, so callers can return its result before touching any state.
Result LocalKit::Guard(std::string_view call) const {
    if (initialized_) return Result::Ok();
    return Result::Failure(Codes::NotInitialized, std::string(call) + " before Initialize");
}

void LocalKit::Record(std::string_view method, std::string text) {
    // Logged first, because the next statement moves the text away.
    rk::Log::Info("{}{}", rk::Log::Prefix("LocalKit", method), text);
    records_.push_back(std::move(text));
}

// Common ending for calls that answer with a plain ResultCallback. A failure is logged even when
// no callback was given. The callback gets its own copy of the result and never runs inside this
// call, so a caller need not expect re-entry.
Result LocalKit::ResultOf(std::string_view call, Result r, ResultCallback done) {
    if (!r.IsSuccess())
        rk::Log::Warning("{}{} ({})", rk::Log::Prefix("LocalKit", call), r.message, r.Name());
    if (done) queue_.Post([done = std::move(done), r] { done(r); });
    return r;
}

Result LocalKit::Initialize() {
    std::error_code ec;
    // A folder that already exists is not an error, so calling this again is harmless. The flag is
    // set only after success, which leaves a failed call free to be repeated.
    fs::create_directories(settings_.dataFolder, ec);
    if (ec) return Result::Failure(Codes::StorageError, "cannot make the data folder: " + ec.message());
    initialized_ = true;
    return Result::Ok();
}

Result LocalKit::SetGameLanguage(std::string_view code) {
    if (auto g = Guard("SetGameLanguage"); !g.IsSuccess()) return g;
    language_ = std::string(code);
    return Result::Ok();
}

Result LocalKit::SetCertificationKey(std::string_view key) {
    if (auto g = Guard("SetCertificationKey"); !g.IsSuccess()) return g;
    // An unset build setting arrives here as an empty key and is refused, leaving a key set
    // earlier in place.
    if (key.empty()) return Result::Failure(Codes::InvalidArgument, "an empty certification key");
    key_ = std::string(key);
    // Only the length goes to the log, never the key itself.
    rk::Log::Info("{}certification key set ({} characters)", rk::Log::Prefix("LocalKit", "SetCertificationKey"),
                  key_.size());
    return Result::Ok();
}

Result LocalKit::SetZone(int zone) {
    if (auto g = Guard("SetZone"); !g.IsSuccess()) return g;
    zone_ = zone;
    return Result::Ok();
}

void LocalKit::SetupAuthentication(ResultCallback done) { ResultOf("SetupAuthentication", Guard("SetupAuthentication"), std::move(done)); }

Result LocalKit::SetServerId(std::string_view serverId) {
    if (auto g = Guard("SetServerId"); !g.IsSuccess()) return g;
    serverId_ = std::string(serverId);
    return Result::Ok();
}

void LocalKit::CheckMaintenance(bool, ResultCallback done) { ResultOf("CheckMaintenance", Guard("CheckMaintenance"), std::move(done)); }

void LocalKit::CheckBlacklist(bool, std::function<void(const Result&, const std::vector<std::string>&)> done) {
    Result r = Guard("CheckBlacklist");
    // The list is empty on success as well as on failure, so the callback must look at the result
    // to tell them apart.
    if (done) queue_.Post([done = std::move(done), r] { done(r, {}); });
}

// Finds or creates the device id, then derives the player from it. The same file gives the same
// playerId on each run. On failure neither out nor player_ is touched, so a player signed in
// earlier remains.
Result LocalKit::GuestSignIn(std::optional<PlayerInfo>& out) {
    if (auto g = Guard("SignIn"); !g.IsSuccess()) return g;
    const fs::path file = settings_.dataFolder / "pelk-device.json";
    std::string deviceId;
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            // The last argument turns off parse exceptions. Broken text gives a discarded value,
            // which is not an object, so deviceId stays empty and the check below reports the
            // damage.
            json doc = json::parse(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), nullptr, false);
            if (doc.is_object() && doc.contains("deviceId") && doc["deviceId"].is_string())
                deviceId = doc["deviceId"].get<std::string>();
            if (!ValidDeviceId(deviceId)) {
                // A damaged store is not silently replaced: that would change the player.
                return Result::Failure(Codes::StorageError, "the stored device id in " + file.string() + " is damaged");
            }
        }
    }
    // Still empty only when the file could not be opened; a file that was read has either passed
    // the check or returned.
    if (deviceId.empty()) {
        deviceId = RandomHex(32);
        const fs::path tmp = file.string() + ".tmp";
        {
            // This stream hides the out parameter inside the block. The block also closes the file
            // before the rename, which Windows can refuse for an open file.
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << json{{"deviceId", deviceId}}.dump() << "\n";
            if (!out.flush()) return Result::Failure(Codes::StorageError, "cannot write " + tmp.string());
        }
        std::error_code ec;
        // Writing under a temporary name first means a write that stops halfway never leaves a
        // partial file under the real name, where the next sign-in would report it as damaged.
        fs::rename(tmp, file, ec);
        if (ec) return Result::Failure(Codes::StorageError, "cannot store the device id: " + ec.message());
    }
    PlayerInfo p;
    p.deviceId = deviceId;
    p.playerId = PlayerIdOf(deviceId);
    // Drawn anew at each sign-in and not stored, so signing in twice gives the same playerId with
    // different tokens.
    p.token = RandomHex(32);
    player_ = p;
    out = p;
    rk::Log::Info("{}guest {} signed in", rk::Log::Prefix("LocalKit", "SignIn"), p.playerId);
    return Result::Ok();
}

void LocalKit::SignInAutomatically(PlayerCallback done) {
    std::optional<PlayerInfo> p;
    Result r = GuestSignIn(p);
    if (!r.IsSuccess()) rk::Log::Warning("{}{} ({})", rk::Log::Prefix("LocalKit", "SignInAutomatically"), r.message, r.Name());
    // player_ is already set by now, so CurrentPlayer() can know the player before this callback
    // is delivered. After a failure p is empty.
    if (done) queue_.Post([done = std::move(done), r, p] { done(r, p); });
}

void LocalKit::ShowSignInScreen(PlayerCallback done) {
    // Recorded only after Initialize(); otherwise no screen is noted and the sign-in below
    // delivers the failure.
    if (initialized_) Record("ShowSignInScreen", "sign-in screen: guest chosen");
    SignInAutomatically(std::move(done));
}

void LocalKit::SignOut(ResultCallback done) {
    Result r = Guard("SignOut");
    if (r.IsSuccess() && !player_) r = Result::Failure(Codes::NotSignedIn, "no player is signed in");
    // The device file stays, so the next sign-in brings back the same playerId with a new token.
    if (r.IsSuccess()) player_.reset();
    ResultOf("SignOut", r, std::move(done));
}

void LocalKit::DeletePlayer(ResultCallback done) {
    Result r = Guard("DeletePlayer");
    if (r.IsSuccess() && !player_) r = Result::Failure(Codes::NotSignedIn, "no player is signed in");
    if (r.IsSuccess()) {
        std::error_code ec;
        // With the file gone, GuestSignIn() finds no id to read and draws a new one, which leads
        // to a new playerId.
        fs::remove(settings_.dataFolder / "pelk-device.json", ec);
        player_.reset();
        Record("DeletePlayer", "player deleted; the next sign-in makes a new device id");
    }
    ResultOf("DeletePlayer", r, std::move(done));
}

// Unlike SignOut(), this succeeds when nobody is signed in, and it answers directly without a
// callback.
Result LocalKit::ResetAuthentication() {
    if (auto g = Guard("ResetAuthentication"); !g.IsSuccess()) return g;
    player_.reset();
    return Result::Ok();
}

// Opens, writes and closes the file for each line. The flush is checked because a full disk may
// show up only when buffered text is written out. dump() escapes line breaks inside strings, so
// each record stays on one line.
Result LocalKit::Append(const std::string& jsonLine) {
    std::ofstream out(AnalyticsFile(), std::ios::binary | std::ios::app);
    if (!out || !(out << jsonLine << "\n") || !out.flush())
        return Result::Failure(Codes::StorageError, "cannot write " + AnalyticsFile().string());
    return Result::Ok();
}

Result LocalKit::SendEvent(std::string_view name) {
    if (auto g = Guard("SendEvent"); !g.IsSuccess()) return g;
    if (name.empty()) return Result::Failure(Codes::InvalidArgument, "an event without a name");
    return Append(json{{"time", NowMs()}, {"kind", "event"}, {"name", std::string(name)}}.dump());
}

// The whole array is built before Append() is called, so one bad pair at the end means that
// nothing is written. Values ("level", 3) and ("vip", true) become [["level",3],["vip",true]], and
// a repeated key is kept twice.
Result LocalKit::SendAnalyticsLog(const LogValues& values) {
    if (auto g = Guard("SendAnalyticsLog"); !g.IsSuccess()) return g;
    if (values.empty()) return Result::Failure(Codes::InvalidArgument, "an analytics log without values");
    // Pairs keep their order: an array of [key, value].
    json pairs = json::array();
    for (const auto& [key, value] : values) {
        if (key.empty()) return Result::Failure(Codes::InvalidArgument, "an analytics value without a key");
        if (auto* s = std::get_if<std::string>(&value)) {
            pairs.push_back(json::array({key, *s}));
        } else if (auto* i = std::get_if<std::int32_t>(&value)) {
            pairs.push_back(json::array({key, *i}));
        } else if (auto* b = std::get_if<bool>(&value)) {
            pairs.push_back(json::array({key, *b}));
        } else {
            // Null, Int64 and Double end here. A double under "rate" gives: Type not supported:
            // Double ("rate").
            return Result::Failure(Codes::InvalidArgument,
                                   "Type not supported: " + std::string(LogValueTypeName(value)) + " (\"" + key + "\")");
        }
    }
    return Append(json{{"time", NowMs()}, {"kind", "log"}, {"values", pairs}}.dump());
}

Result LocalKit::SendUserEntryFunnelsLog(std::string_view track, std::string_view optionTag) {
    if (auto g = Guard("SendUserEntryFunnelsLog"); !g.IsSuccess()) return g;
    if (track.empty()) return Result::Failure(Codes::InvalidArgument, "a funnel log without a track");
    // An empty optionTag is allowed and written as an empty "tag"; only the track is required.
    return Append(json{{"time", NowMs()}, {"kind", "funnel"}, {"track", std::string(track)}, {"tag", std::string(optionTag)}}
                      .dump());
}

void LocalKit::GetPushSetting(std::function<void(const Result&, const PushSetting&)> done) {
    Result r = Guard("GetPushSetting");
    // Copies the setting now, so a SetPushSetting() made before the next pump does not change what
    // this callback reports.
    if (done) queue_.Post([done = std::move(done), r, p = push_] { done(r, p); });
}

void LocalKit::SetPushSetting(const PushSetting& setting, ResultCallback done) {
    Result r = Guard("SetPushSetting");
    if (r.IsSuccess()) {
        push_ = setting;
        Record("SetPushSetting", std::string("push setting: notice ") + (setting.notice ? "on" : "off"));
    }
    ResultOf("SetPushSetting", r, std::move(done));
}

Result LocalKit::RequestNotificationPermission() {
    if (auto g = Guard("RequestNotificationPermission"); !g.IsSuccess()) return g;
    Record("RequestNotificationPermission", "notification permission asked");
    return Result::Ok();
}

void LocalKit::RegisterLocalPush(const LocalPush& push, ResultCallback done) {
    Result r = Guard("RegisterLocalPush");
    // A delay of 0 is accepted. Checking the result first keeps NotInitialized from being replaced
    // by InvalidArgument.
    if (r.IsSuccess() && push.delaySeconds < 0)
        r = Result::Failure(Codes::InvalidArgument, "a local push with a negative delay");
    if (r.IsSuccess()) {
        // Entries are not matched by noticeId: registering the same id twice keeps both.
        pushes_.push_back(push);
        Record("RegisterLocalPush", "push " + std::to_string(push.noticeId) + " after " +
                                        std::to_string(push.delaySeconds) + " s: " + push.title);
    }
    ResultOf("RegisterLocalPush", r, std::move(done));
}

Result LocalKit::RemoveAllLocalPushes() {
    if (auto g = Guard("RemoveAllLocalPushes"); !g.IsSuccess()) return g;
    pushes_.clear();
    Record("RemoveAllLocalPushes", "all local pushes removed");
    return Result::Ok();
}

Result LocalKit::SetEngagementListener(std::function<void(std::string_view)> listener) {
    if (auto g = Guard("SetEngagementListener"); !g.IsSuccess()) return g;
    // Replaces the earlier listener; an empty function clears it.
    engagement_ = std::move(listener);
    return Result::Ok();
}

Result LocalKit::SetEngagementReady() { return Guard("SetEngagementReady"); }

void LocalKit::RefreshPromotion(ResultCallback done) { ResultOf("RefreshPromotion", Guard("RefreshPromotion"), std::move(done)); }

void LocalKit::GetPromotionBadges(std::function<void(const Result&, const std::vector<PromotionBadge>&)> done) {
    Result r = Guard("GetPromotionBadges");
    if (done) queue_.Post([done = std::move(done), r] { done(r, {}); });
}

void LocalKit::ShowBannerPromotion(bool forced, std::function<void(const Result&, ViewEvent)> onEvent) {
    Result r = Guard("ShowBannerPromotion");
    if (r.IsSuccess()) Record("ShowBannerPromotion", std::string("banner promotion") + (forced ? " (forced)" : ""));
    if (!onEvent) return;
    if (r.IsSuccess()) {
        // Two entries need the callback, so it is copied, not moved. The queue keeps their order:
        // Opened, then Closed.
        queue_.Post([onEvent, r] { onEvent(r, ViewEvent::Opened); });
        queue_.Post([onEvent, r] { onEvent(r, ViewEvent::Closed); });
    } else {
        // A failed banner never opened, so it sends Closed alone, and a caller waiting for the end
        // still hears of it.
        queue_.Post([onEvent, r] { onEvent(r, ViewEvent::Closed); });
    }
}

void LocalKit::ShowNewsPromotion(bool forced, ResultCallback closed) {
    Result r = Guard("ShowNewsPromotion");
    if (r.IsSuccess()) Record("ShowNewsPromotion", std::string("news promotion") + (forced ? " (forced)" : ""));
    ResultOf("ShowNewsPromotion", r, std::move(closed));
}

void LocalKit::ShowTerms(ResultCallback done) {
    Result r = Guard("ShowTerms");
    if (r.IsSuccess()) Record("ShowTerms", "web view: terms");
    ResultOf("ShowTerms", r, std::move(done));
}

void LocalKit::ShowInquiry(ResultCallback done) {
    Result r = Guard("ShowInquiry");
    if (r.IsSuccess()) Record("ShowInquiry", "web view: inquiry");
    ResultOf("ShowInquiry", r, std::move(done));
}

void LocalKit::ShowCustomContent(std::string_view contentKey, ResultCallback closed) {
    Result r = Guard("ShowCustomContent");
    // Tested before Record(), so a refused key leaves no record of a view being shown.
    if (r.IsSuccess() && contentKey.empty()) r = Result::Failure(Codes::InvalidArgument, "an empty content key");
    if (r.IsSuccess()) Record("ShowCustomContent", "web view: custom content " + std::string(contentKey));
    ResultOf("ShowCustomContent", r, std::move(closed));
}

Result LocalKit::ShowNativeReview() {
    if (auto g = Guard("ShowNativeReview"); !g.IsSuccess()) return g;
    Record("ShowNativeReview", "review prompt");
    return Result::Ok();
}

void LocalKit::GetAppInvitation(std::function<void(const Result&, const std::optional<Invitation>&)> done) {
    Result r = Guard("GetAppInvitation");
    // Success with no invitation is the normal answer here, so callers must test the optional as
    // well as the result.
    if (done) queue_.Post([done = std::move(done), r] { done(r, std::nullopt); });
}

void LocalKit::ShowShare(std::string_view message, std::string_view link, ResultCallback done) {
    Result r = Guard("ShowShare");
    // The views are copied into the recorded text during the call, so the caller's strings need
    // not outlive it.
    if (r.IsSuccess()) Record("ShowShare", "share: " + std::string(message) + " " + std::string(link));
    ResultOf("ShowShare", r, std::move(done));
}

}  // namespace pelk
