/*
 * Declares the shop messages around one record type, ShopInfo, which purchase replies, refresh
 * replies and pushes all use to describe a window. A purchase names one row, and its reply pairs
 * the updated window or offer list with finalDeltas, the rewards to apply. Pushes number from key
 * 1 and replies from key 2, so a window that arrives by both routes sits at different keys.
 * Conditional offers use their own list records in place of ShopInfo. Shop.cpp defines
 * RK_PROTO_FILING and then includes this header.
 */
#pragma once
// Shop: purchases with in-game currency, free products and ad rewards; the daily window refresh;
// the pushes that replace a window when it rolls over (the keys of remainShopPurchaseCount in
// wire order are the window's products in display order); conditional offers and package offers;
// and the daily refresh push. Requests name one table row and never carry a price or an amount.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/PayloadRecords.h"
#include "protocol/records/RewardRecords.h"

namespace C2G {

#define RK_C2G_PURCHASESHOPITEMREQ(X)  \
    X(1, shopMasterID, int32)
RK_MESSAGE(C2G, PurchaseShopItemReq, IMsg, CtoG_PurchaseShopItemReq, RK_C2G_PURCHASESHOPITEMREQ);

// The four ShopInfo purchase replies share this layout, window at 2 and deltas at 3, but name the
// window member differently: shopInfo, dailyShopInfo, weeklyShopInfo and adsShopInfo. Generic code
// has to be told which member to read.
#define RK_C2G_PURCHASESHOPITEMRES(X)                             \
    X(2, shopInfo, ShopInfo)                                      \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, PurchaseShopItemRes, IResMsg, CtoG_PurchaseShopItemRes, RK_C2G_PURCHASESHOPITEMRES);

// Each window has its own purchase request and id member. All of these are a lone int32 at key 1,
// so an id from the wrong window would be accepted by the type system; the class is what selects
// the window.
#define RK_C2G_PURCHASEDAILYSHOPITEMREQ(X)  \
    X(1, dailyShopID, int32)
RK_MESSAGE(C2G, PurchaseDailyShopItemReq, IMsg, CtoG_PurchaseDailyShopItemReq, RK_C2G_PURCHASEDAILYSHOPITEMREQ);

#define RK_C2G_PURCHASEDAILYSHOPITEMRES(X)                        \
    X(2, dailyShopInfo, ShopInfo)                                 \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, PurchaseDailyShopItemRes, IResMsg, CtoG_PurchaseDailyShopItemRes, RK_C2G_PURCHASEDAILYSHOPITEMRES);

#define RK_C2G_PURCHASEWEEKLYSHOPITEMREQ(X)  \
    X(1, weeklyShopID, int32)
RK_MESSAGE(C2G, PurchaseWeeklyShopItemReq, IMsg, CtoG_PurchaseWeeklyShopItemReq, RK_C2G_PURCHASEWEEKLYSHOPITEMREQ);

#define RK_C2G_PURCHASEWEEKLYSHOPITEMRES(X)                       \
    X(2, weeklyShopInfo, ShopInfo)                                \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, PurchaseWeeklyShopItemRes, IResMsg, CtoG_PurchaseWeeklyShopItemRes, RK_C2G_PURCHASEWEEKLYSHOPITEMRES);

#define RK_C2G_PURCHASEADSSHOPITEMREQ(X)  \
    X(1, adsShopID, int32)
RK_MESSAGE(C2G, PurchaseAdsShopItemReq, IMsg, CtoG_PurchaseAdsShopItemReq, RK_C2G_PURCHASEADSSHOPITEMREQ);

#define RK_C2G_PURCHASEADSSHOPITEMRES(X)                          \
    X(2, adsShopInfo, ShopInfo)                                   \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, PurchaseAdsShopItemRes, IResMsg, CtoG_PurchaseAdsShopItemRes, RK_C2G_PURCHASEADSSHOPITEMRES);

// The client supplies the time of the attempt, a premium flag and a season index, none of which
// the reply repeats.
#define RK_C2G_REFRESHDAILYSHOPITEMREQ(X)  \
    X(1, tryDateTime, timestamp)           \
    X(2, isPremium, bool)                  \
    X(3, seasonIndex, int32)
RK_MESSAGE(C2G, RefreshDailyShopItemReq, IMsg, CtoG_RefreshDailyShopItemReq, RK_C2G_REFRESHDAILYSHOPITEMREQ);

// Holds the same two records as RefreshDailyShopSig below, one key higher: window and refresh
// state are at 2 and 3 here, at 1 and 2 in the push. One handler can serve both once they are
// decoded.
#define RK_C2G_REFRESHDAILYSHOPITEMRES(X)             \
    X(2, dailyShopInfo, ShopInfo)                     \
    X(3, dailyShopRefreshInfo, DailyShopRefreshInfo)
RK_MESSAGE(C2G, RefreshDailyShopItemRes, IResMsg, CtoG_RefreshDailyShopItemRes, RK_C2G_REFRESHDAILYSHOPITEMRES);

#define RK_C2G_REFRESHDAILYSHOPSIG(X)                 \
    X(1, dailyShopInfo, ShopInfo)                     \
    X(2, dailyShopRefreshInfo, DailyShopRefreshInfo)
RK_MESSAGE(C2G, RefreshDailyShopSig, IMsg, GtoC_RefreshDailyShopSig, RK_C2G_REFRESHDAILYSHOPSIG);

// Brings the next refresh as a plain timestamp, where the daily push has a DailyShopRefreshInfo
// record in that place.
#define RK_C2G_REFRESHWEEKLYSHOPSIG(X)      \
    X(1, weeklyShopInfo, ShopInfo)          \
    X(2, nextWeeklyRefreshDate, timestamp)
RK_MESSAGE(C2G, RefreshWeeklyShopSig, IMsg, GtoC_RefreshWeeklyShopSig, RK_C2G_REFRESHWEEKLYSHOPSIG);

// This header has no purchase request named for the monthly window, so the push is the only
// monthly message here.
#define RK_C2G_REFRESHMONTHLYSHOPSIG(X)      \
    X(1, monthlyShopInfo, ShopInfo)          \
    X(2, nextMonthlyRefreshDate, timestamp)
RK_MESSAGE(C2G, RefreshMonthlyShopSig, IMsg, GtoC_RefreshMonthlyShopSig, RK_C2G_REFRESHMONTHLYSHOPSIG);

// The timestamp marks the end of a cooldown and not the next change of window, so it should not
// feed the same countdown as the weekly and monthly dates.
#define RK_C2G_REFRESHADSSHOPSIG(X)  \
    X(1, adsShopInfo, ShopInfo)      \
    X(2, endCoolTime, timestamp)
RK_MESSAGE(C2G, RefreshAdsShopSig, IMsg, GtoC_RefreshAdsShopSig, RK_C2G_REFRESHADSSHOPSIG);

// The id has the CtoG prefix although the class is a push, while the window refreshes above have
// GtoC.
#define RK_C2G_TRIGGERCONDITIONALSHOPSIG(X)                      \
    X(1, conditionalShopInfos, list<C2G::PConditionalShopInfo>)
RK_MESSAGE(C2G, TriggerConditionalShopSig, IMsg, CtoG_TriggerConditionalShopSig, RK_C2G_TRIGGERCONDITIONALSHOPSIG);

// Uses the member name shopMasterID, as PurchaseShopItemReq does, at the same key and type. The
// message id alone says that a conditional offer is being bought.
#define RK_C2G_PURCHASECONDITIONALSHOPITEMREQ(X)  \
    X(1, shopMasterID, int32)
RK_MESSAGE(C2G, PurchaseConditionalShopItemReq, IMsg, CtoG_PurchaseConditionalShopItemReq, RK_C2G_PURCHASECONDITIONALSHOPITEMREQ);

// Returns a list of offers, in the type of the trigger push, in the place where the other
// purchases return one ShopInfo.
#define RK_C2G_PURCHASECONDITIONALSHOPITEMRES(X)                  \
    X(2, conditionalShopInfos, list<C2G::PConditionalShopInfo>)   \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, PurchaseConditionalShopItemRes, IResMsg, CtoG_PurchaseConditionalShopItemRes, RK_C2G_PURCHASECONDITIONALSHOPITEMRES);

// The list has no companion field for removals, so nothing in this message names a package that
// has gone.
#define RK_C2G_UPDATECONDITIONALINAPPPACKAGESIG(X)                   \
    X(1, addOrUpdateInfos, list<C2G::PConditionalInAppPackageInfo>)
RK_MESSAGE(C2G, UpdateConditionalInAppPackageSig, IMsg, CtoG_UpdateConditionalInAppPackageSig, RK_C2G_UPDATECONDITIONALINAPPPACKAGESIG);

// Joins missions and the daily window in one message. It lacks the DailyShopRefreshInfo that
// RefreshDailyShopSig carries, so a handler that shares code with that push must leave its refresh
// state alone. The mission type has a comma between MissionType and list, so this X call also
// passes four arguments.
#define RK_C2G_REFRESHCHANGESIG(X)                          \
    X(1, missionInfos, map<MissionType,list<MissionInfo>>)  \
    X(2, dailyShopInfo, ShopInfo)
RK_MESSAGE(C2G, RefreshChangeSig, IMsg, GtoC_RefreshChangeSig, RK_C2G_REFRESHCHANGESIG);

}  // namespace C2G
