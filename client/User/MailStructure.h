#pragma once
// The player's mailbox: the mails with attached rewards, filled only by its own list requests.
// Receiving a mail claims its rewards, plays the reward reveal and asks for the list again; the
// mail leaves Entries when the new list arrives.
#include <cstdint>
#include <vector>

#include "client/User/SessionData.h"
#include "platform/base/Event.h"
#include "protocol/C2G/Mail.h"

class SessionData::MailStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Mail"; }

    std::vector<C2G::PMailInfo> Entries;
    // Raised when Entries was replaced.
    rk::Event<> OnUpdate;

    // Asks for the list (without waiting).
    void Refresh();
    // Claims a mail (without waiting).
    void Receive(std::int64_t mailId);

protected:
    void OnInitialize() override;

private:
    void OnMailSelectListRes(const C2G::MailSelectListRes& res);
    void OnMailReceiveRes(const C2G::MailReceiveRes& res);
};
