/*
 * Runs one ad request at a time, from the show call to a single success or fail report.
 * RequestShow() records the request and starts ShowRoutine() behind the loading blocker, which
 * shows a held ad or loads one first. The close event leads through OnAdCloseCB() to
 * RequestRetryProcess(), which lowers the blocker, waits for the connection and picks the result.
 * Success() and Fail() both finish in Init(), which frees the manager for the next request. Kit
 * handlers and coroutines can outlive the manager, so they test a weak copy of life_ before
 * touching members.
 */
#include "client/System/Managers/AdManager.h"

#include <algorithm>

#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/System/Managers/BuildSettings.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/SessionManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "platform/ads/LocalAdKit.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace {

// Read once, in OnCreate(), so a kit installed later reaches only the next manager. The shop
// source and fail popup below are looked up at each use and take effect at once.
std::shared_ptr<ads::IAdKit>& NextKit() {
    static std::shared_ptr<ads::IAdKit> kit;
    return kit;
}
AdManager::AdShopSource& InstalledShop() {
    static AdManager::AdShopSource source;
    return source;
}
std::function<void()>& InstalledFailPopup() {
    static std::function<void()> show;
    return show;
}

void ShowFailPopup() {
    if (InstalledFailPopup()) {
        InstalledFailPopup()();
        return;
    }
    // With neither an installed popup nor a popup manager, nothing is shown and the failure goes
    // on to the callback alone.
    if (PopupManager* popups = PopupManager::Instance()) {
        popups->ShowCommonPopup(Strings::Get("System_Shop_Fail_Title"), Strings::Get("System_Shop_Fail_NeedRestore"),
                                std::nullopt, {}, true, true);
    }
}

// Waits `seconds` of game time, frame by frame.
tasks::Task<void> WaitSeconds(double seconds) {
    double elapsed = 0;
    // Time is checked once per frame, so the wait can overrun by up to a frame: for 0.1 s with
    // 0.04 s frames it ends after the third frame, at 0.12 s.
    while (elapsed < seconds) {
        co_await tasks::Yield();
        elapsed += engine::Time::DeltaTime();
    }
}

}  // namespace

void AdManager::UseKit(std::shared_ptr<ads::IAdKit> kit) { NextKit() = std::move(kit); }
void AdManager::SetAdShopSource(AdShopSource source) { InstalledShop() = std::move(source); }
void AdManager::SetFailPopup(std::function<void()> show) { InstalledFailPopup() = std::move(show); }

bool AdManager::IsRewardsRemain(const AdShop& shop) {
    // A product counts only if it is in the shop and has an entry with purchases left. With ids
    // {1, 2} and remaining {{1, 0}, {3, 5}} the answer is false: 1 is used up, 2 has no entry and
    // 3 is not sold here.
    return std::any_of(shop.ids.begin(), shop.ids.end(), [&](std::int32_t id) {
        return std::any_of(shop.remaining.begin(), shop.remaining.end(),
                           [id](const auto& entry) { return entry.first == id && entry.second > 0; });
    });
}

// False while no shop source is installed, which turns off loading and showing of rewarded ads;
// interstitial ads do not ask it.
bool AdManager::IsRewardsRemain() const { return InstalledShop() && IsRewardsRemain(InstalledShop()()); }

const std::string& AdManager::GetRewardedAdId() { return BuildSettings::RewardedId_Android_Real; }
const std::string& AdManager::GetInterstitialAdId() { return BuildSettings::InterstitialId_Android_Real; }

bool AdManager::NetworkIsConnected() {
    // A manager that does not exist counts as not connected. Both halves are needed, because a
    // connected socket alone does not mean the session is authenticated.
    return NetworkManager::Exists() && NetworkManager::Instance()->Connected() && SessionManager::Exists() &&
           SessionManager::Instance()->State() == SessionManager::SessionState::Authenticated;
}

void AdManager::OnCreate() {
    Behaviour::OnCreate();
    kit_ = NextKit();
    if (!kit_) {
        if (engine::Engine* eng = engine::Engine::CurrentOrNull()) kit_ = std::make_shared<ads::LocalAdKit>(*eng);
    }
    if (kit_) kit_->Initialize([] {});  // the completion report is not needed
    Init();
}

void AdManager::OnUpdate() {
    if (kit_) kit_->Pump();
}

void AdManager::OnDestroy() {
    // Expires the weak copies held by pending kit handlers and coroutines, so each one stops at
    // its next check instead of using a destroyed manager.
    life_.reset();
    Behaviour::OnDestroy();
}

// Resets the request state but leaves the ads in their slots, so an ad loaded ahead of time
// survives the end of another request.
void AdManager::Init() {
    _successCallback = nullptr;
    _failCallback = nullptr;
    _adType = AdType::Ad_None;
    _isBlock = false;
    _isRewarded = false;
    _isLoadingInterstitialAd = false;
    _isLoadingRewardedAd = false;
}

std::shared_ptr<ads::IAd>& AdManager::Slot(ads::AdFormat format) {
    return format == ads::AdFormat::Rewarded ? _rewardedAd : _interstitialAd;
}
bool& AdManager::Loading(ads::AdFormat format) {
    return format == ads::AdFormat::Rewarded ? _isLoadingRewardedAd : _isLoadingInterstitialAd;
}

// --- loading ---------------------------------------------------------------------------------

void AdManager::RequestLoadRewardedAd(bool isShow) {
    if (!IsRewardsRemain()) return;
    RequestLoad(ads::AdFormat::Rewarded, isShow);
}

void AdManager::RequestLoadInterstitialAd(bool isShow) { RequestLoad(ads::AdFormat::Interstitial, isShow); }

void AdManager::RequestLoad(ads::AdFormat format, bool isShow) {
    if (Loading(format) || !kit_) return;
    // Raised before calling the kit, so a report arriving during the call could not have its reset
    // overwritten. It also limits each format to one load at a time.
    Loading(format) = true;
    const std::string& unit = format == ads::AdFormat::Rewarded ? GetRewardedAdId() : GetInterstitialAdId();
    std::weak_ptr<int> life = life_;
    kit_->Load(format, unit, [this, life, format, isShow](std::shared_ptr<ads::IAd> ad, std::optional<ads::AdError> error) {
        // Must come before any member access, since `this` may no longer exist. An ad that arrives
        // too late has no slot to go to, so it is destroyed here.
        if (life.expired()) {
            if (ad) ad->Destroy();
            return;
        }
        Loading(format) = false;
        if (error) {
            rk::Log::Warning("[AdManager] the ad failed to load (code={}, message={})", error->code, error->message);
            if (auto& held = Slot(format)) {
                held->Destroy();
                held.reset();
            }
            Fail();
            _isBlock = false;
            return;
        }
        Slot(format) = std::move(ad);
        if (isShow && Slot(format) && Slot(format)->CanShow()) ShowLoaded(format);
    });
}

void AdManager::ShowLoaded(ads::AdFormat format) {
    // A local owner keeps the ad alive until Show() returns, even if a handler empties the slot
    // meanwhile.
    const std::shared_ptr<ads::IAd> ad = Slot(format);
    std::weak_ptr<int> life = life_;
    // The close handler gets a weak pointer because the ad owns the event that stores it; a shared
    // one would make the ad keep itself alive.
    std::weak_ptr<ads::IAd> weakAd = ad;
    ad->closed.Subscribe([this, life, format, weakAd] {
        // The close destroys the ad whose event this is: hold it until the handler returns.
        const std::shared_ptr<ads::IAd> keep = weakAd.lock();
        if (!life.expired()) OnAdCloseCB(format);
    });
    // A show that presents nothing never closes; left alone it would keep the blocker up.
    ad->showFailed.Subscribe([this, life](const ads::AdError& error) {
        if (life.expired()) return;
        rk::Log::Warning("[AdManager] the ad could not be shown (code={}, message={})", error.code, error.message);
        Fail();
    });
    if (format == ads::AdFormat::Rewarded) {
        ad->Show([this, life](const ads::Reward&) {
            // Only notes the reward. Success is reported after the close, once the connection is
            // confirmed, and the reward may arrive before or after that close.
            if (!life.expired()) _isRewarded = true;
        });
    } else {
        ad->Show({});
    }
}

void AdManager::RequestDestroyRewardAd() {
    if (_rewardedAd) _rewardedAd->Destroy();
    _rewardedAd.reset();
}

void AdManager::RequestDestroyInterstitialAd() {
    if (_interstitialAd) _interstitialAd->Destroy();
    _interstitialAd.reset();
}

// --- showing ---------------------------------------------------------------------------------

void AdManager::RequestShowRewardedAd(Callback successCallback, Callback failCallback) {
    if (!IsRewardsRemain()) return;
    RequestShow(AdType::Ad_Rewarded, std::move(successCallback), std::move(failCallback));
}

void AdManager::RequestShowInterstitialAd(Callback successCallback, Callback failCallback) {
    RequestShow(AdType::Ad_Interstitial, std::move(successCallback), std::move(failCallback));
}

void AdManager::RequestShow(AdType type, Callback successCallback, Callback failCallback) {
    // A pending request wins: the new call is dropped and neither of its callbacks runs. _adType
    // stays set until Init(), so this also covers the time after the ad has closed.
    if (_adType != AdType::Ad_None) return;
    _adType = type;
    _successCallback = std::move(successCallback);
    _failCallback = std::move(failCallback);
    // Must be set before ShowRoutine() starts, because its last loop ends as soon as the flag is
    // false.
    _isBlock = true;
    TransparentLoading::Process(
        ShowRoutine(type == AdType::Ad_Rewarded ? ads::AdFormat::Rewarded : ads::AdFormat::Interstitial), true);
}

tasks::Task<void> AdManager::ShowRoutine(ads::AdFormat format) {
    // Copied into the coroutine before the first suspension; after one, reading life_ itself could
    // touch a destroyed manager. Hence also the check after each co_await.
    std::weak_ptr<int> life = life_;
    // Waits for a load already under way, typically the preload, because RequestLoad() would
    // ignore a second one.
    while (Loading(format)) {
        co_await tasks::Yield();
        if (life.expired()) co_return;
    }
    if (Slot(format) && Slot(format)->CanShow()) {
        ShowLoaded(format);
    } else {
        RequestLoad(format, true);
    }
    // Shows nothing itself; it keeps this task, and with it the blocker, running until the request
    // lowers _isBlock.
    while (_isBlock) {
        co_await tasks::Yield();
        if (life.expired()) co_return;
    }
}

void AdManager::OnAdCloseCB(ads::AdFormat format) {
    if (format == ads::AdFormat::Rewarded) {
        // Destroyed before the reload, so the next ad lands in an empty slot. The reload goes
        // through the purchase check and is skipped when none are left.
        RequestDestroyRewardAd();
        RequestLoadRewardedAd(false);
    } else {
        RequestDestroyInterstitialAd();
    }
    RequestRetryProcess(RetryLimitSeconds).Forget();
}

tasks::Task<void> AdManager::RequestRetryProcess(double limitSeconds) {
    std::weak_ptr<int> life = life_;
    co_await WaitSeconds(0.1);
    if (life.expired()) co_return;
    // Lets ShowRoutine() end, so the blocker does not cover the wait for the connection. New show
    // requests are still refused, because _adType remains set.
    _isBlock = false;
    double elapsed = 0;
    while (elapsed < limitSeconds && !NetworkIsConnected()) {
        co_await tasks::Yield();
        if (life.expired()) co_return;
        elapsed += engine::Time::DeltaTime();
    }
    // Asked again because the loop ends either on a connection or on the time limit.
    if (!NetworkIsConnected()) {
        Fail();
        co_return;
    }
    switch (_adType) {
        case AdType::Ad_Rewarded:
            if (_isRewarded) {
                Success();
            } else {
                // The ad closed without a reward so far, so it gets another 5 s behind a new
                // blocker. In the slowest case the result comes about 0.1 + 8 + 5 = 13.1 s after
                // the close.
                TransparentLoading::Process(WaitRewarded(static_cast<float>(RewardWaitSeconds)), true);
            }
            break;
        case AdType::Ad_Interstitial: Success(); break;
        // The request has already ended, for example through Fail(), so there is nothing left to
        // report.
        case AdType::Ad_None: break;
    }
}

tasks::Task<void> AdManager::WaitRewarded(float waitTime) {
    std::weak_ptr<int> life = life_;
    double elapsed = 0;
    while (elapsed < waitTime) {
        if (_isRewarded) {
            Success();
            co_return;
        }
        co_await tasks::Yield();
        if (life.expired()) co_return;
        elapsed += engine::Time::DeltaTime();
    }
    Fail();
}

void AdManager::Success() {
    // Moved to a local so the running callback keeps its captures even if it leads to Init(),
    // which clears the member. Init() comes after the call, so a show request made inside the
    // callback is still refused.
    Callback callback = std::move(_successCallback);
    if (callback) callback();
    Init();
}

void AdManager::Fail() {
    // The popup appears for every failure, whether or not the caller passed a fail callback, so
    // callers need not show their own.
    ShowFailPopup();
    Callback callback = std::move(_failCallback);
    if (callback) callback();
    Init();
}
