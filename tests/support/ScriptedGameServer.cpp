/*
 * Turns a JSON script into serialized frames and installs them as replies on a fake game server.
 * Parsing resolves each class name through the serializer registry, builds the message and
 * serializes it at once, so a mistake in a script is thrown while it loads and not in the middle
 * of a match. Installing then only hands over stored bytes with their delays.
 */
#include "tests/support/ScriptedGameServer.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/base/Text.h"
#include "protocol/core/Protocol.h"

namespace rk::testing {

namespace {

[[noreturn]] void Refuse(const std::string& why) { throw std::invalid_argument("game script: " + why); }

// A decimal number is taken first and only range-checked, so a script can answer an id that has no
// registered class. Anything else must be a registered class name.
MsgType RequestId(const std::string& name) {
    if (auto id = rk::text::ParseInt64(name)) {
        if (*id < INT32_MIN || *id > INT32_MAX) Refuse("request id " + name + " is out of range");
        return static_cast<MsgType>(static_cast<std::int32_t>(*id));
    }
    const rk::proto::IMsgTypePair* pair = rk::proto::Serializers().FindByName(name);
    if (pair == nullptr) Refuse("no message class named '" + name + "'");
    return pair->Id();
}

// `where` names the entry in error texts, counted from zero: the second reply to a login request
// reads "C2G.LoginReq[1]".
ScriptedEntry Entry(const rk::proto::Json& j, const std::string& where) {
    if (!j.is_object()) Refuse(where + ": an entry is an object");
    auto name = j.find("message");
    if (name == j.end() || !name->is_string()) Refuse(where + ": \"message\" (a class name) is missing");
    const rk::proto::IMsgTypePair* pair = rk::proto::Serializers().FindByName(name->get<std::string>());
    if (pair == nullptr) Refuse(where + ": no message class named '" + name->get<std::string>() + "'");
    auto message = pair->Create();
    // Without a body the message goes out just as Create made it.
    if (auto body = j.find("body"); body != j.end()) {
        std::string error;
        if (!pair->FromJson(*body, *message, error)) Refuse(where + ": " + error);
    }
    ScriptedEntry entry;
    entry.msgType = pair->Id();
    rk::proto::CodecError codecError;
    // Serialized once here, so every request gets identical bytes.
    if (!rk::proto::TrySerialize(*message, entry.frame, codecError)) Refuse(where + ": " + codecError.ToString());
    if (auto delay = j.find("delayMs"); delay != j.end()) {
        // The type is checked before get, so a string or 1.5 is refused with this message and not
        // with the JSON library's own exception.
        if (!delay->is_number_integer() || delay->get<std::int64_t>() < 0 || delay->get<std::int64_t>() > 600000)
            Refuse(where + ": \"delayMs\" is a whole number of milliseconds from 0 to 600000");
        entry.delay = std::chrono::milliseconds(delay->get<std::int64_t>());
    }
    // Refusing unknown members catches slips such as "delay" for "delayMs", which would otherwise
    // pass without effect.
    for (const auto& item : j.items())
        if (item.key() != "message" && item.key() != "body" && item.key() != "delayMs")
            Refuse(where + ": unknown member '" + item.key() + "'");
    return entry;
}

}  // namespace

GameScript GameScript::Parse(const std::string& jsonText) {
    // With exceptions off, a syntax error gives a discarded value, which becomes the same
    // exception type as the other refusals.
    const rk::proto::Json doc = rk::proto::Json::parse(jsonText, nullptr, /*allow_exceptions*/ false);
    if (doc.is_discarded()) Refuse("not JSON");
    if (!doc.is_object()) Refuse("the document is not an object");
    GameScript script;
    for (const auto& item : doc.items()) {
        if (item.key() == "description") continue;
        if (item.key() == "silent") {
            // Requests named here are read and left unanswered (the default); the list documents it.
            if (!item.value().is_array()) Refuse("\"silent\" is a list of request names");
            // Only the lookup matters here: it refuses misspelled names, and the id is thrown
            // away.
            for (const auto& name : item.value()) {
                if (!name.is_string()) Refuse("\"silent\" is a list of request names");
                (void)RequestId(name.get<std::string>());
            }
            continue;
        }
        if (item.key() != "replies") Refuse("unknown member '" + item.key() + "'");
        if (!item.value().is_object()) Refuse("\"replies\" is an object of request names");
        for (const auto& request : item.value().items()) {
            const MsgType id = RequestId(request.key());
            if (!request.value().is_array()) Refuse(request.key() + ": a list of entries");
            std::vector<ScriptedEntry> entries;
            int index = 0;
            for (const auto& e : request.value())
                entries.push_back(Entry(e, request.key() + "[" + std::to_string(index++) + "]"));
            // An empty list is kept and installs a reply that writes nothing.
            script.replies.emplace_back(id, std::move(entries));
        }
    }
    return script;
}

GameScript GameScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Refuse("cannot read " + file.string());
    std::stringstream text;
    // An empty file gives an empty string, which Parse refuses as not JSON.
    text << in.rdbuf();
    return Parse(text.str());
}

void InstallScript(FakeGameServer& server, const GameScript& script) {
    for (const auto& [id, entries] : script.replies) {
        Script writes;
        for (const ScriptedEntry& e : entries) writes.push_back(Chunk{e.frame, e.delay});
        // The lambda owns its copy of the writes, so the script may be destroyed after this call.
        // It ignores the request's content: each frame of that id gets the same answer.
        server.ReplyTo(id, [writes](const RecordedFrame&) { return writes; });
    }
}

std::filesystem::path SampleScriptsDir() { return std::filesystem::path(RK_TESTS_SUPPORT_DIR) / "scripts"; }

}  // namespace rk::testing
