// rakmoor msg: encode a message class from JSON, decode a body filed under an id (inspection
// and tests; not a player feature).
#include <cstdio>
#include <string>
#include <vector>

#include "apps/rakmoor/Command.h"
#include "platform/base/Text.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/core/Protocol.h"
#include "protocol/server/Catalogue.h"

namespace {

// Converts message bodies to and from text through one table of type pairs: a request is looked up
// by class name or by numeric id, and the pair found does the work. Encoding goes from JSON to an
// object, to bytes, to hexadecimal text; decoding takes the same road backwards. The catalogues
// are linked and MessagePack is initialised before the table is searched. Results go to stdout and
// complaints to stderr. A failed conversion ends with 1, a malformed command line with 2.
int Fail(const std::string& text) {
    std::fprintf(stderr, "rakmoor msg: %s\n", text.c_str());
    return 1;
}

int Encode(const std::string& className, const std::string& jsonText) {
    const rk::proto::IMsgTypePair* pair = rk::proto::Serializers().FindByName(className);
    if (!pair) return Fail("no message class named '" + className + "'");
    rk::proto::Json json;
    try {
        // Malformed text makes parse throw; the handler turns that into a one-line message and
        // exit 1.
        json = rk::proto::Json::parse(jsonText);
    } catch (const std::exception& e) {
        return Fail(std::string("the JSON does not parse: ") + e.what());
    }
    auto message = pair->Create();
    std::string error;
    if (!pair->FromJson(json, *message, error)) return Fail(className + ": " + error);
    std::vector<std::uint8_t> body;
    rk::proto::CodecError codecError;
    if (!pair->Serialize(*message, body, codecError)) return Fail(codecError.ToString());
    std::printf("%s\n", rk::proto::HexText(body).c_str());
    return 0;
}

int Decode(const std::string& idText, const std::string& hex) {
    const auto id = rk::text::ParseInt64(idText);
    // The range test has to come before the cast to 32 bits: 4294967297 parses as a 64-bit number
    // but would narrow to 1 and be looked up as id 1.
    if (!id || *id < INT32_MIN || *id > INT32_MAX) return Fail("'" + idText + "' is not a message id");
    const auto msgType = static_cast<MsgType>(static_cast<std::int32_t>(*id));
    const rk::proto::IMsgTypePair* pair = rk::proto::Serializers().Find(msgType);
    if (!pair) return Fail("no message class is filed under " + idText + " (" + rk::EnumToString(msgType) + ")");
    std::vector<std::uint8_t> body;
    if (!rk::proto::ParseHexText(hex, body)) return Fail("the body is not hexadecimal text");
    std::unique_ptr<IMsg> message;
    rk::proto::CodecError error;
    if (!pair->Deserialize(body, message, error)) return Fail(error.ToString());
    // Deserialize can succeed and still leave no object. That counts as a result, printed as null
    // with exit 0, and the test keeps the line below from dereferencing an empty pointer.
    if (!message) {
        std::printf("null\n");
        return 0;
    }
    std::printf("%s\n", rk::proto::JsonText(pair->ToJson(*message, rk::proto::JsonOptions{true}), 2).c_str());
    return 0;
}

int List() {
    // The class name is printed by length and pointer, so it need not end in a zero byte.
    for (const auto* pair : rk::proto::Serializers().All())
        std::printf("%d %s %.*s\n", static_cast<int>(pair->Id()), rk::EnumToString(pair->Id()).c_str(),
                    static_cast<int>(pair->ClassName().size()), pair->ClassName().data());
    return 0;
}

int RunMsg(const std::vector<std::string>& args) {
    C2G::LinkCatalogue();
    ServerChannels::LinkCatalogue();
    rk::proto::MessagePackInitializer::Initialize();
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("usage: rakmoor msg encode CLASS JSON | msg decode ID HEX | msg list\n"
                    "  encode CLASS JSON   the body of message CLASS from its JSON form, as hexadecimal text\n"
                    "  decode ID HEX       the JSON form of the body HEX of message id ID\n"
                    "  list                every message class with its id\n"
                    "  --help              this list\n");
        return 0;
    }
    // The argument count is part of the match, so the JSON must arrive as one quoted argument;
    // "encode" with a class alone falls through to the usage line and exit 2.
    if (args.size() == 3 && args[0] == "encode") return Encode(args[1], args[2]);
    if (args.size() == 3 && args[0] == "decode") return Decode(args[1], args[2]);
    if (args.size() == 1 && args[0] == "list") return List();
    std::fprintf(stderr, "usage: rakmoor msg encode CLASS JSON | msg decode ID HEX | msg list\n");
    return 2;
}

const rk::app::CommandRegistrar kMsg("msg", "msg encode CLASS JSON | decode ID HEX | list  inspect message bodies",
                                     &RunMsg);

}  // namespace
