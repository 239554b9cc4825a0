#pragma once
// The kit on this machine, so the start-up road runs end to end without the publisher's
// services. Guest sign-in only: a device id made once and stored in the data folder
// ("pelk-device.json"), a player id derived from it (the same on every start and for every kit
// on that folder), a new token at each sign-in. Analytics go to "pelk-analytics.jsonl" in the
// data folder, one JSON object per line. Pushes, web views, review and share are recorded
// (Records()) and logged; web views close at once with success. The certification key is kept
// in memory and never logged or written.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pelk/Kit.h"

namespace pelk {

struct LocalKitSettings {
    std::filesystem::path dataFolder;
    // The remote-push setting a new device starts with.
    PushSetting initialPush{};
};

class LocalKit : public IKit {
public:
    explicit LocalKit(LocalKitSettings settings);

    // What the kit was asked to do outside sign-in and analytics ("push 3 after 60 s", "terms").
    const std::vector<std::string>& Records() const { return records_; }
    const std::vector<LocalPush>& LocalPushes() const { return pushes_; }
    std::filesystem::path AnalyticsFile() const { return settings_.dataFolder / "pelk-analytics.jsonl"; }
    bool HasCertificationKey() const { return !key_.empty(); }
    const std::string& ServerId() const { return serverId_; }
    const std::string& Language() const { return language_; }

    Result Initialize() override;
    Result SetGameLanguage(std::string_view code) override;
    Result SetCertificationKey(std::string_view key) override;
    Result SetZone(int zone) override;
    void SetupAuthentication(ResultCallback done) override;
    Result SetServerId(std::string_view serverId) override;
    void CheckMaintenance(bool showNotice, ResultCallback done) override;
    void CheckBlacklist(bool showNotice,
                        std::function<void(const Result&, const std::vector<std::string>&)> done) override;
    void SignInAutomatically(PlayerCallback done) override;
    void ShowSignInScreen(PlayerCallback done) override;
    std::optional<PlayerInfo> CurrentPlayer() const override { return player_; }
    void SignOut(ResultCallback done) override;
    void DeletePlayer(ResultCallback done) override;
    Result ResetAuthentication() override;

    Result SendEvent(std::string_view name) override;
    Result SendAnalyticsLog(const LogValues& values) override;
    Result SendUserEntryFunnelsLog(std::string_view track, std::string_view optionTag) override;

    void GetPushSetting(std::function<void(const Result&, const PushSetting&)> done) override;
    void SetPushSetting(const PushSetting& setting, ResultCallback done) override;
    Result RequestNotificationPermission() override;
    void RegisterLocalPush(const LocalPush& push, ResultCallback done) override;
    Result RemoveAllLocalPushes() override;

    Result SetEngagementListener(std::function<void(std::string_view)> listener) override;
    Result SetEngagementReady() override;
    void RefreshPromotion(ResultCallback done) override;
    void GetPromotionBadges(std::function<void(const Result&, const std::vector<PromotionBadge>&)> done) override;
    void ShowBannerPromotion(bool forced, std::function<void(const Result&, ViewEvent)> onEvent) override;
    void ShowNewsPromotion(bool forced, ResultCallback closed) override;

    void ShowTerms(ResultCallback done) override;
    void ShowInquiry(ResultCallback done) override;
    void ShowCustomContent(std::string_view contentKey, ResultCallback closed) override;
    Result ShowNativeReview() override;

    void GetAppInvitation(std::function<void(const Result&, const std::optional<Invitation>&)> done) override;
    void ShowShare(std::string_view message, std::string_view link, ResultCallback done) override;

    std::size_t Pump() override { return queue_.Pump(); }

private:
    Result Guard(std::string_view call) const;
    void Record(std::string_view method, std::string text);
    Result Append(const std::string& jsonLine);
    Result GuestSignIn(std::optional<PlayerInfo>& out);
    Result ResultOf(std::string_view call, Result r, ResultCallback done);

    LocalKitSettings settings_;
    CallbackQueue queue_;
    bool initialized_ = false;
    std::string key_;
    std::string language_;
    std::string serverId_;
    int zone_ = 0;
    std::optional<PlayerInfo> player_;
    PushSetting push_;
    std::vector<LocalPush> pushes_;
    std::vector<std::string> records_;
    std::function<void(std::string_view)> engagement_;
};

}  // namespace pelk
