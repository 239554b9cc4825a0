#pragma once
// The mailbox: the list of mails and claiming one. C2G.PMailInfo is one mail.
#include "protocol/core/Protocol.h"
#include "protocol/records/RewardRecords.h"
#include "protocol/records/Records.h"

namespace C2G {

// Declared here unless the shared records already declare it.
// One mail. Title and Desc are localisation keys when isLocale is true; MailType is a plain byte.
#ifndef RK_C2G_PMAILINFO
#define RK_C2G_PMAILINFO(X)    \
    X(0, MailID, int64)        \
    X(1, MailType, uint8)      \
    X(2, Title, string)        \
    X(3, RegDate, timestamp)   \
    X(4, Desc, string)         \
    X(5, isLocale, bool)
RK_CHANNEL_RECORD(C2G, PMailInfo, RK_C2G_PMAILINFO);
#endif

RK_MESSAGE(C2G, MailSelectListReq, IMsg, CtoG_MailSelectListReq, RK_NO_FIELDS);

#define RK_C2G_MAILSELECTLISTRES(X)        \
    X(2, MailInfos, list<C2G::PMailInfo>)
RK_MESSAGE(C2G, MailSelectListRes, IResMsg, CtoG_MailSelectListRes, RK_C2G_MAILSELECTLISTRES);

#define RK_C2G_MAILRECEIVEREQ(X)  \
    X(1, MailID, int64)
RK_MESSAGE(C2G, MailReceiveReq, IMsg, CtoG_MailReceiveReq, RK_C2G_MAILRECEIVEREQ);

#define RK_C2G_MAILRECEIVERES(X)                                  \
    X(2, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, MailReceiveRes, IResMsg, CtoG_MailReceiveRes, RK_C2G_MAILRECEIVERES);

}  // namespace C2G
