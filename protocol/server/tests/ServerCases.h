#pragma once
// Golden-body helpers of the server catalogue's tests. A class is named as it is filed
// ("G2GL.TSTeamLeaveRes"); filed classes go through their registry pair, the bus messages and
// the channel records (never filed) through their typed formatter, so one table can hold both.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/core/Codec.h"
#include "protocol/core/Registry.h"
#include "protocol/core/tests/Hex.h"
#include "protocol/server/Catalogue.h"
#include "protocol/server/G2GLSession.h"
#include "protocol/server/GL2A.h"
#include "protocol/server/Pubsub.h"

namespace server_test {

// The operations a table row needs, for one class.
struct Ops {
    // The body of a fresh instance with the JSON members applied ("" on failure, with a note).
    std::function<std::string(const rk::proto::Json&)> encode;
    // Decodes the body and encodes the result again.
    std::function<std::string(const std::string& hex)> reencode;
};

template <typename T>
Ops TypedOps() {
    Ops ops;
    ops.encode = [](const rk::proto::Json& json) {
        T value{};
        std::string error;
        if (!rk::proto::Formatter<T>::FromJson(json, value, error)) return "json failed: " + error;
        return ToHex(rk::proto::Encode(value));
    };
    ops.reencode = [](const std::string& hex) {
        auto back = rk::proto::Decode<T>(FromHex(hex));
        if (!back.ok()) return "decode failed: " + back.error().ToString();
        if (!back.value()) return std::string("nil");
        return ToHex(rk::proto::Encode(*back.value()));
    };
    return ops;
}

inline Ops PairOps(const rk::proto::IMsgTypePair& pair) {
    Ops ops;
    ops.encode = [&pair](const rk::proto::Json& json) {
        auto message = pair.Create();
        std::string error;
        if (!pair.FromJson(json, *message, error)) return "json failed: " + error;
        std::vector<std::uint8_t> body;
        rk::proto::CodecError codecError;
        if (!pair.Serialize(*message, body, codecError)) return "encode failed: " + codecError.ToString();
        return ToHex(body);
    };
    ops.reencode = [&pair](const std::string& hex) {
        std::unique_ptr<IMsg> message;
        rk::proto::CodecError error;
        if (!pair.Deserialize(FromHex(hex), message, error)) return "decode failed: " + error.ToString();
        if (!message) return std::string("nil");
        // Decoding keeps the class's own id whatever position 0 held.
        if (message->msgType != pair.Id()) return std::string("id changed");
        std::vector<std::uint8_t> body;
        if (!pair.Serialize(*message, body, error)) return "encode failed: " + error.ToString();
        return ToHex(body);
    };
    return ops;
}

// The bus messages and the channel records, by display name.
inline const std::map<std::string, Ops>& UnfiledTypes() {
    static const std::map<std::string, Ops> types = [] {
        std::map<std::string, Ops> m;
#define RK_SERVER_TEST_PUBSUB_(Name) m.emplace("Pubsub." #Name, TypedOps<Pubsub::Name>());
        RK_PUBSUB_MESSAGES(RK_SERVER_TEST_PUBSUB_)
#undef RK_SERVER_TEST_PUBSUB_
        m.emplace("GL2A.RankingInitPageInfo", TypedOps<GL2A::RankingInitPageInfo>());
        m.emplace("G2GL.PRankGameMatchPlayerInfo", TypedOps<G2GL::PRankGameMatchPlayerInfo>());
        return m;
    }();
    return types;
}

inline Ops OpsOf(const std::string& name) {
    ServerChannels::LinkCatalogue();
    if (const auto* pair = rk::proto::Serializers().FindByName(name)) return PairOps(*pair);
    if (auto it = UnfiledTypes().find(name); it != UnfiledTypes().end()) return it->second;
    throw std::runtime_error("no class " + name);
}

}  // namespace server_test
