// rk_fake_servers: the fake game server in scripted mode plus the local HTTP server of the
// start-up documents and the remote content, as one standalone program for local play and for
// end-to-end runs of the client.
//
//   rk_fake_servers --script named-account.json [--remote DIR] [--app-version V] [-- COMMAND ARGS...]
//
// The HTTP server answers "/versioninfo/versioninfo.json" (one "Android" entry whose server
// address document is "/serveraddress.json"), "/serveraddress.json" ("Public_dns" = the game
// server's "127.0.0.1:PORT") and, with --remote, the content folder (catalogue and bundles)
// under "/bundle/<app version>/1/android/". With a command after "--", every "{game}" in its
// arguments becomes "127.0.0.1:PORT" and every "{http}" the HTTP origin; the command runs, the
// servers stop when it ends and its exit status is returned. Without one, the ports are printed
// and the servers run until standard input closes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "protocol/C2G/Catalogue.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ScriptedGameServer.h"

namespace {

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

int RunChild(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("rk_fake_servers: fork");
        return 1;
    }
    if (pid == 0) {
        execvp(argv[0], argv.data());
        std::perror("rk_fake_servers: exec");
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 1;
}

int Usage() {
    std::fprintf(stderr, "usage: rk_fake_servers --script FILE [--remote DIR] [--app-version V] [-- COMMAND ARGS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptFile;
    std::string remote;
    std::string appVersion = "1.0.0";
    std::vector<std::string> command;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            command.assign(argv + i + 1, argv + argc);
            break;
        }
        if (i + 1 >= argc) return Usage();
        if (a == "--script") scriptFile = argv[++i];
        else if (a == "--remote") remote = argv[++i];
        else if (a == "--app-version") appVersion = argv[++i];
        else return Usage();
    }
    if (scriptFile.empty()) return Usage();

    C2G::LinkCatalogue();
    rk::proto::MessagePackInitializer::Initialize();
    rk::testing::GameScript script;
    try {
        script = rk::testing::GameScript::Load(scriptFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rk_fake_servers: %s\n", e.what());
        return 1;
    }
    rk::testing::FakeGameServer game;
    rk::testing::InstallScript(game, script);
    rk::testing::FakeHttpServer web;
    const std::string gameAddress = "127.0.0.1:" + std::to_string(game.Port());
    const std::string origin = web.Url("");
    web.Serve("/serveraddress.json", "{\"Result\":0,\"Public_dns\":\"" + gameAddress + "\"}", "application/json");
    web.Serve("/versioninfo/versioninfo.json",
              "{\"Infos\":[{\"OS\":\"Android\",\"Versions\":[{\"Version\":\"" + appVersion +
                  "\",\"PelkServerId\":\"local\",\"Server\":\"" + origin + "/serveraddress.json\",\"Minor\":\"1\"}]}]}",
              "application/json");
    if (!remote.empty()) web.ServeFolder("/bundle/" + appVersion + "/1/android/", remote);

    std::printf("game %s\nhttp %s\n", gameAddress.c_str(), origin.c_str());
    if (command.empty()) {
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    }
    for (std::string& a : command) a = Replace(Replace(a, "{game}", gameAddress), "{http}", origin);
    return RunChild(command);
}
