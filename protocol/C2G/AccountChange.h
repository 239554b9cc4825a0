#pragma once
// Pushes with which the game server tells the client that part of the account changed outside
// a request of its own: pilots, robots, currencies, cosmetics, season progress and the
// account-wide trophy-road step. None carries an errorCode. The id sets of the cosmetic pushes
// add to what the account owns; currencies replaces the whole currency map. The season push
// puts the current season first (the season replies of Profile.h put the previous one first).
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"

namespace C2G {

#define RK_C2G_CHANGEPILOTINFOSIG(X)             \
    X(1, pilots, map<int32,PilotFullInfo>)       \
    X(2, deltaPilots, map<int32,PilotFullInfo>)
RK_MESSAGE(C2G, ChangePilotInfoSig, IMsg, CtoG_ChangePilotInfoSig, RK_C2G_CHANGEPILOTINFOSIG);

#define RK_C2G_CHANGECURRENCYSIG(X)                   \
    X(1, currencies, map<CurrencyType,CurrencyInfo>)
RK_MESSAGE(C2G, ChangeCurrencySig, IMsg, CtoG_ChangeCurrencySig, RK_C2G_CHANGECURRENCYSIG);

#define RK_C2G_CHANGESEASONINFOSIG(X)      \
    X(1, m_CurrentSeasonInfo, SeasonInfo)  \
    X(2, m_PrevSeasonInfo, SeasonInfo)
RK_MESSAGE(C2G, ChangeSeasonInfoSig, IMsg, CtoG_ChangeSeasonInfoSig, RK_C2G_CHANGESEASONINFOSIG);

#define RK_C2G_CHANGETOTALTROHPYREWARDSTEPSIG(X)  \
    X(1, totalTrophyRewardStep, int32)
RK_MESSAGE(C2G, ChangeTotalTrohpyRewardStepSig, IMsg, CtoG_ChangeTotalTrohpyRewardStepSig, RK_C2G_CHANGETOTALTROHPYREWARDSTEPSIG);

#define RK_C2G_CHANGESKINSIG(X)      \
    X(1, skinMasterIDs, set<int32>)
RK_MESSAGE(C2G, ChangeSkinSig, IMsg, CtoG_ChangeSkinSig, RK_C2G_CHANGESKINSIG);

#define RK_C2G_CHANGEFRAMESIG(X)      \
    X(1, frameMasterIDs, set<int32>)
RK_MESSAGE(C2G, ChangeFrameSig, IMsg, CtoG_ChangeFrameSig, RK_C2G_CHANGEFRAMESIG);

#define RK_C2G_CHANGEKILLMARKERSIG(X)        \
    X(1, killMarkerMasterIDs, set<int32>)    \
    X(2, selectedKillMarkerMasterID, int32)
RK_MESSAGE(C2G, ChangeKillMarkerSig, IMsg, CtoG_ChangeKillMarkerSig, RK_C2G_CHANGEKILLMARKERSIG);

#define RK_C2G_CHANGEEMOTICONSIG(X)            \
    X(1, emoticonMasterIDs, map<int32,int32>)
RK_MESSAGE(C2G, ChangeEmoticonSig, IMsg, CtoG_ChangeEmoticonSig, RK_C2G_CHANGEEMOTICONSIG);

#define RK_C2G_CHANGEPROFILEICONSIG(X)        \
    X(1, profileIconMasterIDs, set<int32>)    \
    X(2, selectedProfileIconMasterID, int32)
RK_MESSAGE(C2G, ChangeProfileIconSig, IMsg, CtoG_ChangeProfileIconSig, RK_C2G_CHANGEPROFILEICONSIG);

#define RK_C2G_CHANGEROBOTSIG(X)        \
    X(1, robots, map<int32,RobotInfo>)
RK_MESSAGE(C2G, ChangeRobotSig, IMsg, CtoG_ChangeRobotSig, RK_C2G_CHANGEROBOTSIG);

#define RK_C2G_CHANGEBADGESIG(X)      \
    X(1, badgeMasterIDs, set<int32>)
RK_MESSAGE(C2G, ChangeBadgeSig, IMsg, CtoG_ChangeBadgeSig, RK_C2G_CHANGEBADGESIG);

#define RK_C2G_CHANGEPERSONALSEASONINFOSIG(X)    \
    X(1, currentSeasonInfo, PersonalSeasonInfo)  \
    X(2, prevSeasonInfo, PersonalSeasonInfo)
RK_MESSAGE(C2G, ChangePersonalSeasonInfoSig, IMsg, CtoG_ChangePersonalSeasonInfoSig, RK_C2G_CHANGEPERSONALSEASONINFOSIG);

}  // namespace C2G
