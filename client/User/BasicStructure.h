#pragma once
// The account's identity: id, name, tag, session token and the linked outside account's id.
#include <cstdint>
#include <optional>
#include <string>

#include "client/User/SessionData.h"
#include "protocol/C2G/Login.h"

class SessionData::BasicStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Basic"; }

    std::int64_t UID = 0;
    std::string Name;  // the player's name; empty: none chosen yet
    std::string Tag;
    std::string Token;
    std::string DunmothId;  // empty when the account is not linked

    // The name placeholder the server sends for accounts without a name.
    static constexpr std::string_view DefaultName = "Default_Name";

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void Apply(MsgErrorCode code, const rk::proto::String* token, const std::optional<PlayerInfo>& info);
};
