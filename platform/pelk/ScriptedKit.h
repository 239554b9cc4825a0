#pragma once
// A kit for tests: every call is recorded (Calls()), each call answers with the next result
// queued for its name (Script("SignInAutomatically", ...); success when none is queued), and the
// callbacks of a held call wait until Release(name) lets them into the queue that Pump()
// delivers. The data the answers carry (player, push setting, badges, invitation, blacklist
// information) is set by the test.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/pelk/Kit.h"

namespace pelk {

class ScriptedKit : public IKit {
public:
    struct Call {
        std::string name;
        std::string detail;  // the arguments as text
    };

    void Script(const std::string& call, Result result) { scripted_[call].push_back(std::move(result)); }
    void Hold(const std::string& call) { held_[call]; }
    // Lets the held callbacks of the call into the queue, and stops holding it.
    void Release(const std::string& call);
    std::size_t HeldCount(const std::string& call) const;

    const std::vector<Call>& Calls() const { return calls_; }
    std::size_t CountOf(const std::string& call) const;
    std::vector<std::string> CallNames() const;

    PlayerInfo player;  // the player a successful sign-in reports
    PushSetting pushSetting;
    std::vector<PromotionBadge> badges;
    std::optional<Invitation> invitation;
    std::vector<std::string> blacklistInfo;
    std::vector<LocalPush> pushes;  // registered pushes
    std::string certificationKey;

    Result Initialize() override { return Next("Initialize", ""); }
    Result SetGameLanguage(std::string_view code) override { return Next("SetGameLanguage", std::string(code)); }
    Result SetCertificationKey(std::string_view key) override;
    Result SetZone(int zone) override { return Next("SetZone", std::to_string(zone)); }
    void SetupAuthentication(ResultCallback done) override { Answer("SetupAuthentication", "", std::move(done)); }
    Result SetServerId(std::string_view id) override { return Next("SetServerId", std::string(id)); }
    void CheckMaintenance(bool showNotice, ResultCallback done) override {
        Answer("CheckMaintenance", showNotice ? "notice" : "", std::move(done));
    }
    void CheckBlacklist(bool showNotice,
                        std::function<void(const Result&, const std::vector<std::string>&)> done) override;
    void SignInAutomatically(PlayerCallback done) override { SignIn("SignInAutomatically", std::move(done)); }
    void ShowSignInScreen(PlayerCallback done) override { SignIn("ShowSignInScreen", std::move(done)); }
    std::optional<PlayerInfo> CurrentPlayer() const override { return current_; }
    void SignOut(ResultCallback done) override;
    void DeletePlayer(ResultCallback done) override;
    Result ResetAuthentication() override;

    Result SendEvent(std::string_view name) override { return Next("SendEvent", std::string(name)); }
    Result SendAnalyticsLog(const LogValues& values) override;
    Result SendUserEntryFunnelsLog(std::string_view track, std::string_view tag) override {
        return Next("SendUserEntryFunnelsLog", std::string(track) + (tag.empty() ? "" : " " + std::string(tag)));
    }

    void GetPushSetting(std::function<void(const Result&, const PushSetting&)> done) override;
    void SetPushSetting(const PushSetting& setting, ResultCallback done) override;
    Result RequestNotificationPermission() override { return Next("RequestNotificationPermission", ""); }
    void RegisterLocalPush(const LocalPush& push, ResultCallback done) override;
    Result RemoveAllLocalPushes() override;

    Result SetEngagementListener(std::function<void(std::string_view)> listener) override;
    Result SetEngagementReady() override { return Next("SetEngagementReady", ""); }
    void RefreshPromotion(ResultCallback done) override { Answer("RefreshPromotion", "", std::move(done)); }
    void GetPromotionBadges(std::function<void(const Result&, const std::vector<PromotionBadge>&)> done) override;
    void ShowBannerPromotion(bool forced, std::function<void(const Result&, ViewEvent)> onEvent) override;
    void ShowNewsPromotion(bool forced, ResultCallback closed) override {
        Answer("ShowNewsPromotion", forced ? "forced" : "", std::move(closed));
    }

    void ShowTerms(ResultCallback done) override { Answer("ShowTerms", "", std::move(done)); }
    void ShowInquiry(ResultCallback done) override { Answer("ShowInquiry", "", std::move(done)); }
    void ShowCustomContent(std::string_view key, ResultCallback closed) override {
        Answer("ShowCustomContent", std::string(key), std::move(closed));
    }
    Result ShowNativeReview() override { return Next("ShowNativeReview", ""); }

    void GetAppInvitation(std::function<void(const Result&, const std::optional<Invitation>&)> done) override;
    void ShowShare(std::string_view message, std::string_view link, ResultCallback done) override {
        Answer("ShowShare", std::string(message) + " " + std::string(link), std::move(done));
    }

    std::size_t Pump() override { return queue_.Pump(); }

    // Raises an engagement event to the installed listener.
    void RaiseEngagement(std::string_view event) {
        if (engagement_) engagement_(event);
    }

private:
    Result Next(const std::string& call, std::string detail);
    void Deliver(const std::string& call, std::function<void()> callback);
    void Answer(const std::string& call, std::string detail, ResultCallback done);
    void SignIn(const std::string& call, PlayerCallback done);

    CallbackQueue queue_;
    std::vector<Call> calls_;
    std::map<std::string, std::deque<Result>> scripted_;
    std::map<std::string, std::vector<std::function<void()>>> held_;
    std::optional<PlayerInfo> current_;
    std::function<void(std::string_view)> engagement_;
};

}  // namespace pelk
