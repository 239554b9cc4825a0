/*
 * Keeps the mailbox by request and reply: requests go out without waiting, and the followed
 * replies do the rest. A successful claim starts the reward popups and sends a new list request,
 * whose reply replaces Entries and raises OnUpdate.
 */
#include "client/User/MailStructure.h"

#include "client/User/ItemStructure.h"
#include "protocol/records/RecordAccess.h"

using rk::proto::OrDefault;

void SessionData::MailStructure::Refresh() {
    if (NetworkManager* net = NetworkManager::Instance()) net->SendForget(C2G::MailSelectListReq{});
}

void SessionData::MailStructure::Receive(std::int64_t mailId) {
    C2G::MailReceiveReq req;
    req.MailID = mailId;
    if (NetworkManager* net = NetworkManager::Instance()) net->SendForget(req);
}

void SessionData::MailStructure::OnInitialize() {
    Follow(&MailStructure::OnMailSelectListRes);
    Follow(&MailStructure::OnMailReceiveRes);
}

void SessionData::MailStructure::OnMailSelectListRes(const C2G::MailSelectListRes& res) {
    // A failed reply leaves the old entries in place and raises no event.
    if (res.errorCode != MsgErrorCode::Success) return;
    Entries.clear();
    for (const auto& mail : OrDefault(res.MailInfos))
        if (mail) Entries.push_back(*mail);
    OnUpdate.Invoke();
}

void SessionData::MailStructure::OnMailReceiveRes(const C2G::MailReceiveRes& res) {
    if (res.errorCode != MsgErrorCode::Success) return;
    ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
    Refresh();
}
