#include "platform/pelk/ScriptedKit.h"

namespace pelk {

void ScriptedKit::Release(const std::string& call) {
    auto it = held_.find(call);
    if (it == held_.end()) return;
    auto callbacks = std::move(it->second);
    held_.erase(it);
    for (auto& cb : callbacks) queue_.Post(std::move(cb));
}

std::size_t ScriptedKit::HeldCount(const std::string& call) const {
    auto it = held_.find(call);
    return it == held_.end() ? 0 : it->second.size();
}

std::size_t ScriptedKit::CountOf(const std::string& call) const {
    std::size_t n = 0;
    for (const Call& c : calls_)
        if (c.name == call) ++n;
    return n;
}

std::vector<std::string> ScriptedKit::CallNames() const {
    std::vector<std::string> names;
    for (const Call& c : calls_) names.push_back(c.name);
    return names;
}

Result ScriptedKit::Next(const std::string& call, std::string detail) {
    calls_.push_back({call, std::move(detail)});
    auto it = scripted_.find(call);
    if (it == scripted_.end() || it->second.empty()) return Result::Ok();
    Result r = std::move(it->second.front());
    it->second.pop_front();
    return r;
}

void ScriptedKit::Deliver(const std::string& call, std::function<void()> callback) {
    auto it = held_.find(call);
    if (it != held_.end()) {
        it->second.push_back(std::move(callback));
    } else {
        queue_.Post(std::move(callback));
    }
}

void ScriptedKit::Answer(const std::string& call, std::string detail, ResultCallback done) {
    Result r = Next(call, std::move(detail));
    if (done) Deliver(call, [done = std::move(done), r] { done(r); });
}

void ScriptedKit::SignIn(const std::string& call, PlayerCallback done) {
    Result r = Next(call, "");
    std::optional<PlayerInfo> p;
    if (r.IsSuccess() || r.code == Codes::AlreadySignedIn) {
        current_ = player;
        p = player;
    }
    if (done) Deliver(call, [done = std::move(done), r, p] { done(r, p); });
}

Result ScriptedKit::SetCertificationKey(std::string_view key) {
    // The key itself is never recorded.
    Result r = Next("SetCertificationKey", std::to_string(key.size()) + " characters");
    if (r.IsSuccess()) certificationKey = std::string(key);
    return r;
}

void ScriptedKit::CheckBlacklist(bool showNotice,
                                 std::function<void(const Result&, const std::vector<std::string>&)> done) {
    Result r = Next("CheckBlacklist", showNotice ? "notice" : "");
    if (done) Deliver("CheckBlacklist", [done = std::move(done), r, info = blacklistInfo] { done(r, info); });
}

void ScriptedKit::SignOut(ResultCallback done) {
    Result r = Next("SignOut", "");
    if (r.IsSuccess()) current_.reset();
    if (done) Deliver("SignOut", [done = std::move(done), r] { done(r); });
}

void ScriptedKit::DeletePlayer(ResultCallback done) {
    Result r = Next("DeletePlayer", "");
    if (r.IsSuccess()) current_.reset();
    if (done) Deliver("DeletePlayer", [done = std::move(done), r] { done(r); });
}

Result ScriptedKit::ResetAuthentication() {
    Result r = Next("ResetAuthentication", "");
    if (r.IsSuccess()) current_.reset();
    return r;
}

Result ScriptedKit::SendAnalyticsLog(const LogValues& values) {
    std::string detail;
    for (const auto& [key, value] : values) {
        if (!detail.empty()) detail += ", ";
        detail += key + "=";
        if (auto* s = std::get_if<std::string>(&value)) detail += "\"" + *s + "\"";
        else if (auto* i = std::get_if<std::int32_t>(&value)) detail += std::to_string(*i);
        else if (auto* b = std::get_if<bool>(&value)) detail += *b ? "true" : "false";
        else detail += "<" + std::string(LogValueTypeName(value)) + ">";
    }
    return Next("SendAnalyticsLog", detail);
}

void ScriptedKit::GetPushSetting(std::function<void(const Result&, const PushSetting&)> done) {
    Result r = Next("GetPushSetting", "");
    if (done) Deliver("GetPushSetting", [done = std::move(done), r, s = pushSetting] { done(r, s); });
}

void ScriptedKit::SetPushSetting(const PushSetting& setting, ResultCallback done) {
    Result r = Next("SetPushSetting", setting.notice ? "notice on" : "notice off");
    if (r.IsSuccess()) pushSetting = setting;
    if (done) Deliver("SetPushSetting", [done = std::move(done), r] { done(r); });
}

void ScriptedKit::RegisterLocalPush(const LocalPush& push, ResultCallback done) {
    Result r = Next("RegisterLocalPush", std::to_string(push.noticeId) + " after " + std::to_string(push.delaySeconds));
    if (r.IsSuccess()) pushes.push_back(push);
    if (done) Deliver("RegisterLocalPush", [done = std::move(done), r] { done(r); });
}

Result ScriptedKit::RemoveAllLocalPushes() {
    Result r = Next("RemoveAllLocalPushes", "");
    if (r.IsSuccess()) pushes.clear();
    return r;
}

Result ScriptedKit::SetEngagementListener(std::function<void(std::string_view)> listener) {
    Result r = Next("SetEngagementListener", "");
    if (r.IsSuccess()) engagement_ = std::move(listener);
    return r;
}

void ScriptedKit::GetPromotionBadges(std::function<void(const Result&, const std::vector<PromotionBadge>&)> done) {
    Result r = Next("GetPromotionBadges", "");
    if (done) Deliver("GetPromotionBadges", [done = std::move(done), r, b = badges] { done(r, b); });
}

void ScriptedKit::ShowBannerPromotion(bool forced, std::function<void(const Result&, ViewEvent)> onEvent) {
    Result r = Next("ShowBannerPromotion", forced ? "forced" : "");
    if (!onEvent) return;
    if (r.IsSuccess()) Deliver("ShowBannerPromotion", [onEvent, r] { onEvent(r, ViewEvent::Opened); });
    Deliver("ShowBannerPromotion", [onEvent, r] { onEvent(r, ViewEvent::Closed); });
}

void ScriptedKit::GetAppInvitation(std::function<void(const Result&, const std::optional<Invitation>&)> done) {
    Result r = Next("GetAppInvitation", "");
    if (done) Deliver("GetAppInvitation", [done = std::move(done), r, inv = invitation] { done(r, inv); });
}

}  // namespace pelk
