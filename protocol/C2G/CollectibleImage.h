#pragma once
// Collectible images on the profile and the poster frame, and the reward for owning
// collectibles. C2G.PNftImageRaw is one owned image.
#include "protocol/core/Protocol.h"
#include "protocol/records/RewardRecords.h"
#include "protocol/records/Records.h"

namespace C2G {

// Declared here unless the shared records already declare it.
// One collectible image: which profile slot it can fill, the collectible's id (sent back in the
// selection requests) and the image's address (by which replies and pushes name a selection).
#ifndef RK_C2G_PNFTIMAGERAW
#define RK_C2G_PNFTIMAGERAW(X)           \
    X(0, imageType, NftImageProfileType) \
    X(1, nftId, string)                  \
    X(2, imageUrl, string)
RK_CHANNEL_RECORD(C2G, PNftImageRaw, RK_C2G_PNFTIMAGERAW);
#endif

#define RK_C2G_NFTOWNERSHIPREWARDREQ(X)  \
    X(1, eventScheduleMasterId, int32)
RK_MESSAGE(C2G, NftOwnershipRewardReq, IMsg, CtoG_NftOwnershipRewardReq, RK_C2G_NFTOWNERSHIPREWARDREQ);

#define RK_C2G_NFTOWNERSHIPREWARDRES(X)                           \
    X(2, rewardedNftOwnershipEventIds, set<int32>)                \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, NftOwnershipRewardRes, IResMsg, CtoG_NftOwnershipRewardRes, RK_C2G_NFTOWNERSHIPREWARDRES);

RK_MESSAGE(C2G, GetNftImageRawCollectionsReq, IMsg, CtoG_GetNftImageRawCollectionsReq, RK_NO_FIELDS);

#define RK_C2G_GETNFTIMAGERAWCOLLECTIONSRES(X)  \
    X(2, images, list<C2G::PNftImageRaw>)
RK_MESSAGE(C2G, GetNftImageRawCollectionsRes, IResMsg, CtoG_GetNftImageRawCollectionsRes, RK_C2G_GETNFTIMAGERAWCOLLECTIONSRES);

#define RK_C2G_SETNFTIMAGETOPROFILEREQ(X)  \
    X(1, stickerNftId, string)             \
    X(2, patternNftId, string)
RK_MESSAGE(C2G, SetNftImageToProfileReq, IMsg, CtoG_SetNftImageToProfileReq, RK_C2G_SETNFTIMAGETOPROFILEREQ);

#define RK_C2G_SETNFTIMAGETOPROFILERES(X)  \
    X(2, selectedStickerUrl, string)       \
    X(3, selectedPatternUrl, string)
RK_MESSAGE(C2G, SetNftImageToProfileRes, IResMsg, CtoG_SetNftImageToProfileRes, RK_C2G_SETNFTIMAGETOPROFILERES);

#define RK_C2G_SYNCNFTIMAGETOPROFILE(X)    \
    X(1, selectedStickerUrl, string)       \
    X(2, selectedPatternUrl, string)       \
    X(3, selectedPatternFrameUrl, string)
RK_MESSAGE(C2G, SyncNftImageToProfile, IMsg, CtoG_SyncNftImageToProfile, RK_C2G_SYNCNFTIMAGETOPROFILE);

#define RK_C2G_SETPATTERNFRAMEREQ(X)  \
    X(1, patternNftId, string)
RK_MESSAGE(C2G, SetPatternFrameReq, IMsg, CtoG_SetPatternFrameReq, RK_C2G_SETPATTERNFRAMEREQ);

#define RK_C2G_SETPATTERNFRAMERES(X)  \
    X(2, patternFrameUrl, string)
RK_MESSAGE(C2G, SetPatternFrameRes, IResMsg, CtoG_SetPatternFrameRes, RK_C2G_SETPATTERNFRAMERES);

}  // namespace C2G
