/*
 * Declares the messages for minting, held pilots, currency and the two account links, each a field
 * list that RK_MESSAGE binds to a base class and an id. Minting is split: PreMintRes returns the
 * pilot's base info with an address, and CompleteMintSig reports the outcome separately. The Sig
 * classes here carry CtoG ids, unlike the room pushes with their GtoC ids, so the prefix of an id
 * does not tell a push from a request. Fields marked Secret are the ones kept out of dumps.
 */
#pragma once
// The link to the outside account and collectibles platform and to the outside wallet account:
// awakening (pre-mint and its completion), the collectible pilots the account holds, the
// platform's currencies and the account-link requests, which the client never sends.
// The authorisation and mint addresses and the access token are one-time credentials and are
// redacted from dumps like the session token.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/PayloadRecords.h"

namespace C2G {

#define RK_C2G_PREMINTREQ(X)    \
    X(1, pilotMasterId, int32)  \
    X(2, isReTry, bool)
RK_MESSAGE(C2G, PreMintReq, IMsg, CtoG_PreMintReq, RK_C2G_PREMINTREQ);

// Secret is an optional fourth argument of a field entry and applies to that field alone:
// mintReqUrl is redacted, pilotBaseInfo is not.
#define RK_C2G_PREMINTRES(X)            \
    X(2, pilotBaseInfo, PilotBaseInfo)  \
    X(3, mintReqUrl, string, Secret)
RK_MESSAGE(C2G, PreMintRes, IResMsg, CtoG_PreMintRes, RK_C2G_PREMINTRES);

#define RK_C2G_TESTCOMPLETEMINTREQ(X)  \
    X(1, pilotMasterId, int32)
RK_MESSAGE(C2G, TestCompleteMintReq, IMsg, CtoG_TestCompleteMintReq, RK_C2G_TESTCOMPLETEMINTREQ);

#define RK_C2G_TESTCOMPLETEMINTRES(X)   \
    X(2, pilotBaseInfo, PilotBaseInfo)
RK_MESSAGE(C2G, TestCompleteMintRes, IResMsg, CtoG_TestCompleteMintRes, RK_C2G_TESTCOMPLETEMINTRES);

// A change set, not a full list: addOrUpdates holds whole records, while deletes holds only
// strings. The current selection travels with it as a master id and a key id, so both can be
// applied in one step.
#define RK_C2G_SYNCNFTPILOTSSIG(X)                \
    X(1, addOrUpdates, list<C2G::PNftPilotInfo>)  \
    X(2, deletes, list<string>)                   \
    X(3, selectedPilotMasterID, int32)            \
    X(4, selectedNftPilotKeyId, string)
RK_MESSAGE(C2G, SyncNftPilotsSig, IMsg, CtoG_SyncNftPilotsSig, RK_C2G_SYNCNFTPILOTSSIG);

RK_MESSAGE(C2G, PreDunmothAuthReq, IMsg, CtoG_PreDunmothAuthReq, RK_NO_FIELDS);

// A new field that holds an address or token of this kind needs the same Secret mark, or it will
// show up in dumps.
#define RK_C2G_PREDUNMOTHAUTHRES(X)   \
    X(2, authReqUrl, string, Secret)
RK_MESSAGE(C2G, PreDunmothAuthRes, IResMsg, CtoG_PreDunmothAuthRes, RK_C2G_PREDUNMOTHAUTHRES);

// dunmothId is at position 1 here but at 2 in the connect and disconnect replies, because those
// build on IResMsg.
#define RK_C2G_SYNCDUNMOTHAUTHSIG(X)  \
    X(1, dunmothId, string)
RK_MESSAGE(C2G, SyncDunmothAuthSig, IMsg, CtoG_SyncDunmothAuthSig, RK_C2G_SYNCDUNMOTHAUTHSIG);

RK_MESSAGE(C2G, ConnectDunmothAuthReq, IMsg, CtoG_ConnectDunmothAuthReq, RK_NO_FIELDS);

#define RK_C2G_CONNECTDUNMOTHAUTHRES(X)  \
    X(2, dunmothId, string)
RK_MESSAGE(C2G, ConnectDunmothAuthRes, IResMsg, CtoG_ConnectDunmothAuthRes, RK_C2G_CONNECTDUNMOTHAUTHRES);

RK_MESSAGE(C2G, DisconnectDunmothAuthReq, IMsg, CtoG_DisconnectDunmothAuthReq, RK_NO_FIELDS);

// Unlike ForceDisconnectDunmothAuthRes, which adds no fields, this reply still carries a
// dunmothId.
#define RK_C2G_DISCONNECTDUNMOTHAUTHRES(X)  \
    X(2, dunmothId, string)
RK_MESSAGE(C2G, DisconnectDunmothAuthRes, IResMsg, CtoG_DisconnectDunmothAuthRes, RK_C2G_DISCONNECTDUNMOTHAUTHRES);

#define RK_C2G_CHANGEDUNMOTHCURRENCYSIG(X)           \
    X(1, dunmothCurrencyInfo, PDunmothCurrencyInfo)
RK_MESSAGE(C2G, ChangeDunmothCurrencySig, IMsg, CtoG_ChangeDunmothCurrencySig, RK_C2G_CHANGEDUNMOTHCURRENCYSIG);

// The same selection pair as positions 3 and 4 of SyncNftPilotsSig, sent without any change to the
// list of pilots.
#define RK_C2G_CHANGEEMPTYSELECTPILOTSIG(X)  \
    X(1, selectedPilotMasterID, int32)       \
    X(2, selectedNftPilotKeyId, string)
RK_MESSAGE(C2G, ChangeEmptySelectPilotSig, IMsg, CtoG_ChangeEmptySelectPilotSig, RK_C2G_CHANGEEMPTYSELECTPILOTSIG);

#define RK_C2G_MANUALREFRESHNFTINVENTORYREQ(X)  \
    X(1, pilotMasterId, int32)
RK_MESSAGE(C2G, ManualRefreshNFTInventoryReq, IMsg, CtoG_ManualRefreshNFTInventoryReq, RK_C2G_MANUALREFRESHNFTINVENTORYREQ);

RK_MESSAGE(C2G, ManualRefreshNFTInventoryRes, IResMsg, CtoG_ManualRefreshNFTInventoryRes, RK_NO_FIELDS);

RK_MESSAGE(C2G, SendGrimoireToDunmothReq, IMsg, CtoG_SendGrimoireToDunmothReq, RK_NO_FIELDS);

RK_MESSAGE(C2G, SendGrimoireToDunmothRes, IResMsg, CtoG_SendGrimoireToDunmothRes, RK_NO_FIELDS);

// The minted item is named by a string id, whereas PreMintReq names the pilot by an int32 master
// id; the two cannot be compared directly.
#define RK_C2G_COMPLETEMINTSIG(X)  \
    X(1, nftId, string)            \
    X(2, isSuccess, bool)
RK_MESSAGE(C2G, CompleteMintSig, IMsg, CtoG_CompleteMintSig, RK_C2G_COMPLETEMINTSIG);

RK_MESSAGE(C2G, ForceDisconnectDunmothAuthReq, IMsg, CtoG_ForceDisconnectDunmothAuthReq, RK_NO_FIELDS);

RK_MESSAGE(C2G, ForceDisconnectDunmothAuthRes, IResMsg, CtoG_ForceDisconnectDunmothAuthRes, RK_NO_FIELDS);

// endCoolTime is a timestamp, that is a point in time and not a duration; the remaining wait is
// its difference from the current time.
#define RK_C2G_ERRORCONNECTDUNMOTHAUTHSIG(X)  \
    X(1, endCoolTime, timestamp)
RK_MESSAGE(C2G, ErrorConnectDunmothAuthSig, IMsg, CtoG_ErrorConnectDunmothAuthSig, RK_C2G_ERRORCONNECTDUNMOTHAUTHSIG);

#define RK_C2G_CONNECTVEXOAUTHREQ(X)   \
    X(1, accessToken, string, Secret)
RK_MESSAGE(C2G, ConnectVexoAuthReq, IMsg, CtoG_ConnectVexoAuthReq, RK_C2G_CONNECTVEXOAUTHREQ);

#define RK_C2G_CONNECTVEXOAUTHRES(X)  \
    X(2, vexoEmail, string)
RK_MESSAGE(C2G, ConnectVexoAuthRes, IResMsg, CtoG_ConnectVexoAuthRes, RK_C2G_CONNECTVEXOAUTHRES);

RK_MESSAGE(C2G, DisconnectVexoAuthReq, IMsg, CtoG_DisconnectVexoAuthReq, RK_NO_FIELDS);

RK_MESSAGE(C2G, DisconnectVexoAuthRes, IResMsg, CtoG_DisconnectVexoAuthRes, RK_NO_FIELDS);

}  // namespace C2G
