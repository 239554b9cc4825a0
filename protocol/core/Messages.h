#pragma once
// The base message types. Every message of a socket derives from IMsg (key 0 `msgType`, fixed
// by the class's parameterless constructor and never changed by decoding); replies add
// `errorCode` at key 1 (0 = Success). Bus messages of the servers derive from IPubsubMsg, which
// is not an IMsg. The bases are plain data; the virtual destructor only lets a decoded message
// be owned through its base.
//
// Decoding one of the six bases as such takes the id from position 0 of the body (0 when the
// array is empty); every concrete class keeps its own id.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "protocol/core/Declare.h"
#include "protocol/enums/MsgErrorCode.h"
#include "protocol/enums/MsgType.h"
#include "protocol/enums/ProtocolEnums.h"

struct IMsg {
    using RkIdType = MsgType;
    static constexpr std::string_view RkTypeName = "IMsg";
    static constexpr bool RkIdFromBody = true;

    MsgType msgType{};
    // How the body is parsed; not part of the body, set and read by nothing.
    ::ParsingType ParsingType{};

    explicit IMsg(MsgType id) : msgType(id) {}
    virtual ~IMsg() = default;
    IMsg(const IMsg&) = default;
    IMsg(IMsg&&) = default;
    IMsg& operator=(const IMsg&) = default;
    IMsg& operator=(IMsg&&) = default;

    static constexpr auto RkFields() {
        return std::tuple{rk::proto::Field<IMsg, MsgType>{0, "msgType", &IMsg::msgType, rk::proto::kMessageIdField}};
    }
    // The body never carries ParsingType, so it takes no part in comparisons either.
    friend bool operator==(const IMsg& a, const IMsg& b) { return a.msgType == b.msgType; }
};

struct IResMsg : IMsg {
    static constexpr std::string_view RkTypeName = "IResMsg";
    MsgErrorCode errorCode{};

    explicit IResMsg(MsgType id) : IMsg(id) {}
    static constexpr auto RkFields() {
        return std::tuple_cat(IMsg::RkFields(),
                              std::tuple{rk::proto::Field<IResMsg, MsgErrorCode>{1, "errorCode", &IResMsg::errorCode, 0}});
    }
    friend bool operator==(const IResMsg&, const IResMsg&) = default;
};

struct ITargetMsg : IMsg {
    static constexpr std::string_view RkTypeName = "ITargetMsg";
    std::int64_t targetPacketUID = 0;

    explicit ITargetMsg(MsgType id) : IMsg(id) {}
    static constexpr auto RkFields() {
        return std::tuple_cat(IMsg::RkFields(), std::tuple{rk::proto::Field<ITargetMsg, std::int64_t>{
                                                    1, "targetPacketUID", &ITargetMsg::targetPacketUID, 0}});
    }
    friend bool operator==(const ITargetMsg&, const ITargetMsg&) = default;
};

struct ITargetResMsg : IResMsg {
    static constexpr std::string_view RkTypeName = "ITargetResMsg";
    std::int64_t targetPacketUID = 0;

    explicit ITargetResMsg(MsgType id) : IResMsg(id) {}
    static constexpr auto RkFields() {
        return std::tuple_cat(IResMsg::RkFields(), std::tuple{rk::proto::Field<ITargetResMsg, std::int64_t>{
                                                       2, "targetPacketUID", &ITargetResMsg::targetPacketUID, 0}});
    }
    friend bool operator==(const ITargetResMsg&, const ITargetResMsg&) = default;
};

struct IAPIResMsg : IResMsg {
    static constexpr std::string_view RkTypeName = "IAPIResMsg";
    explicit IAPIResMsg(MsgType id) : IResMsg(id) {}
    friend bool operator==(const IAPIResMsg&, const IAPIResMsg&) = default;
};

struct IPubsubMsg {
    using RkIdType = PubsubMsgType;
    static constexpr std::string_view RkTypeName = "IPubsubMsg";
    static constexpr bool RkIdFromBody = true;

    // The bus message id: an ordinary member, stored when a bus message is decoded.
    PubsubMsgType MsgType{};

    explicit IPubsubMsg(PubsubMsgType id) : MsgType(id) {}
    virtual ~IPubsubMsg() = default;
    IPubsubMsg(const IPubsubMsg&) = default;
    IPubsubMsg(IPubsubMsg&&) = default;
    IPubsubMsg& operator=(const IPubsubMsg&) = default;
    IPubsubMsg& operator=(IPubsubMsg&&) = default;

    static constexpr auto RkFields() {
        return std::tuple{rk::proto::Field<IPubsubMsg, PubsubMsgType>{0, "MsgType", &IPubsubMsg::MsgType, 0}};
    }
    friend bool operator==(const IPubsubMsg&, const IPubsubMsg&) = default;
};

// The message filed under id 0 (registered by the registry itself).
RK_MESSAGE_IMPL_(InvalidMsg, "InvalidMsg", IMsg, MsgType, Invalid, RK_NO_FIELDS);
