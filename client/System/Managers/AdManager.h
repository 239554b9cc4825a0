#pragma once
// Rewarded (and, in principle, interstitial) ads through the ads kit (platform/ads): loads ads
// ahead of time, shows one per request behind the transparent loading blocker, and reports the
// outcome to the caller once the game-server connection is live (socket connected and session
// Authenticated), waiting up to 8 s for it after the ad closed. It grants nothing itself: the
// caller's success callback does. A global manager, main thread only; the kit's reports arrive
// through its Pump() in OnUpdate.
//
//   AdManager::Instance()->RequestLoadRewardedAd(false);                 // the lobby's preload
//   AdManager::Instance()->RequestShowRewardedAd([] { /* buy the ad item */ }, {});
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/RakmoorsCore/SuperObject.h"
#include "platform/ads/AdKit.h"
#include "platform/tasks/Task.h"

class AdManager final : public SuperObject::Behaviour<AdManager> {
public:
    enum class AdType : std::int32_t { Ad_None = 0, Ad_Interstitial = 1, Ad_Rewarded = 2 };
    using Callback = std::function<void()>;

    // The kit of the next manager (null: a LocalAdKit on the running engine). Before Instance().
    static void UseKit(std::shared_ptr<ads::IAdKit> kit);

    // The account's ad shop: its product ids and the purchases left per product. The shop's
    // account model installs its source; without one the account has no ad products.
    struct AdShop {
        std::vector<std::int32_t> ids;
        std::vector<std::pair<std::int32_t, std::int32_t>> remaining;  // product id, purchases left
    };
    using AdShopSource = std::function<AdShop()>;
    static void SetAdShopSource(AdShopSource source);
    static bool IsRewardsRemain(const AdShop& shop);

    // The fail popup ("System_Shop_Fail_Title" / "System_Shop_Fail_NeedRestore", the default
    // button, the close button, stacked). Tests install a recorder; null: the popup manager.
    static void SetFailPopup(std::function<void()> show);

    void Init();
    bool IsRewardsRemain() const;
    void RequestLoadRewardedAd(bool isShow);
    void RequestLoadInterstitialAd(bool isShow);
    void RequestShowRewardedAd(Callback successCallback, Callback failCallback);
    void RequestShowInterstitialAd(Callback successCallback, Callback failCallback);
    void RequestDestroyRewardAd();
    void RequestDestroyInterstitialAd();
    static const std::string& GetRewardedAdId();
    static const std::string& GetInterstitialAdId();
    // The game-server socket reports connected and the session is Authenticated.
    static bool NetworkIsConnected();
    // Frame by frame for `waitTime` seconds: Success as soon as the reward is reported, else Fail.
    tasks::Task<void> WaitRewarded(float waitTime);
    void Success();
    void Fail();

    AdType GetAdType() const { return _adType; }
    bool IsBlock() const { return _isBlock; }
    bool IsRewarded() const { return _isRewarded; }
    bool IsLoadingRewardedAd() const { return _isLoadingRewardedAd; }
    bool IsLoadingInterstitialAd() const { return _isLoadingInterstitialAd; }
    const std::shared_ptr<ads::IAd>& RewardedAd() const { return _rewardedAd; }
    const std::shared_ptr<ads::IAd>& InterstitialAd() const { return _interstitialAd; }

    static constexpr double RetryLimitSeconds = 8.0;
    static constexpr double RewardWaitSeconds = 5.0;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void RequestLoad(ads::AdFormat format, bool isShow);
    void ShowLoaded(ads::AdFormat format);
    void RequestShow(AdType type, Callback successCallback, Callback failCallback);
    void OnAdCloseCB(ads::AdFormat format);
    tasks::Task<void> ShowRoutine(ads::AdFormat format);
    tasks::Task<void> RequestRetryProcess(double limitSeconds);
    std::shared_ptr<ads::IAd>& Slot(ads::AdFormat format);
    bool& Loading(ads::AdFormat format);

    std::shared_ptr<ads::IAdKit> kit_;
    std::shared_ptr<ads::IAd> _interstitialAd;
    std::shared_ptr<ads::IAd> _rewardedAd;
    Callback _successCallback;
    Callback _failCallback;
    AdType _adType = AdType::Ad_None;
    bool _isBlock = false;
    bool _isRewarded = false;
    bool _isLoadingInterstitialAd = false;
    bool _isLoadingRewardedAd = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
