#pragma once
// The fake game server's scripted mode: a JSON document says which messages answer each request
// class, so start-up and match tests (and the standalone server, tools/FakeServers.cpp) run a
// whole account without code per reply.
//
//   {"replies": {
//      "C2G.LoginReq": [{"message": "C2G.LoginRes", "body": {"playerInfo": {"playerUID": 7, "name": "Ari"}}}],
//      "C2G.StartMatchmakingReq": [{"message": "C2G.StartMatchmakingRes"},
//                                  {"message": "C2G.CompleteMatchmakingSig", "delayMs": 200, "body": {...}}]},
//    "silent": ["C2G.HeartBeatReq"]}
//
// Each entry of a request's list is written, in order, every time a frame of that request
// arrives: the reply first, then any pushes (an entry is a message class name, its members as
// the inspection JSON gives them, members left out keeping the class's defaults, and a delay
// before it). Requests are named by class name or by decimal id. A request the script does not
// name gets no answer. The message classes must be filed in the process registry (link the
// catalogue). A script that names an unknown class or member, or that is not the document,
// is refused as a whole with the reason (std::invalid_argument).
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FakeGameServer.h"

namespace rk::testing {

struct ScriptedEntry {
    MsgType msgType{};
    Bytes frame;
    std::chrono::milliseconds delay{0};
};

struct GameScript {
    // The writes answering each request id, in script order.
    std::vector<std::pair<MsgType, std::vector<ScriptedEntry>>> replies;

    static GameScript Parse(const std::string& jsonText);
    static GameScript Load(const std::filesystem::path& file);
};

// Installs the script's replies on the server (replacing earlier replies of the same ids).
void InstallScript(FakeGameServer& server, const GameScript& script);

// The folder of the sample scripts (tests/support/scripts), for tests and the CTest runs.
std::filesystem::path SampleScriptsDir();

}  // namespace rk::testing
