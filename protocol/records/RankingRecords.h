#pragma once
// A ranking page entry and the poster data of a finished match's best players.
#include "protocol/core/Protocol.h"

// An entry of a ranking page; Score is rank points or trophies.
#define RK_RECORD_PRANKINGPLAYERINFO(X) \
    X(0, PlayerUID, int64)              \
    X(1, PlayerName, string)            \
    X(2, ProfileIcon, int32)            \
    X(3, Frame, int32)                  \
    X(4, Rank, int32)                   \
    X(5, Score, float64)                \
    X(6, StickerUrl, string)            \
    X(7, PatternUrl, string)
RK_RECORD(PRankingPlayerInfo, RK_RECORD_PRANKINGPLAYERINFO);

// The poster data of one of the best players of a finished match.
#define RK_RECORD_UITOPPLAYERINFO(X)  \
    X(0, playerUID, int64)            \
    X(1, pilotSkinMasterID, int32)    \
    X(2, playerFrameMasterID, int32)  \
    X(3, name, string)                \
    X(4, killCount, int32)            \
    X(5, pilotMasterID, int32)        \
    X(6, BadgeMasterID, int32)        \
    X(7, patternFrameUrl, string)     \
    X(8, stickerUrl, string)          \
    X(9, patternUrl, string)          \
    X(10, profileIconMasterID, int32)
RK_RECORD(UITopPlayerInfo, RK_RECORD_UITOPPLAYERINFO);
