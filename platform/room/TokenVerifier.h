#pragma once
// Who may use the room service: the relay hands each authentication's UserId and Token to an
// ITokenVerifier, which answers asynchronously (the answer may come on any thread; the service
// takes it back to its own). Tokens are never logged.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace room {

class ITokenVerifier {
public:
    using Done = std::function<void(bool accepted, std::string reason)>;
    virtual ~ITokenVerifier() = default;
    virtual void Verify(const std::string& userId, const std::string& token, Done done) = 0;
};

// Local play: every user is accepted; each acceptance is logged (the user id only).
class AcceptAllVerifier : public ITokenVerifier {
public:
    void Verify(const std::string& userId, const std::string& token, Done done) override;
};

// A token file: one "userId token" pair per line ('#' starts a comment). A user is accepted when
// its token matches the file's.
class TokenFileVerifier : public ITokenVerifier {
public:
    // False with the reason when the file cannot be read or a line is malformed.
    bool Load(const std::string& path, std::string* error);
    void Verify(const std::string& userId, const std::string& token, Done done) override;

private:
    std::map<std::string, std::string> tokens_;
};

// Tests: records what was asked; answers at once by a rule, or holds the answers until Release.
class ScriptedVerifier : public ITokenVerifier {
public:
    struct Request {
        std::string UserId, Token;
    };
    void Verify(const std::string& userId, const std::string& token, Done done) override;
    void SetAccept(std::function<bool(const std::string& userId, const std::string& token)> rule);
    void SetHold(bool hold);
    // Answers every held request by the rule.
    void Release();
    std::deque<Request> Requests() const;

private:
    mutable std::mutex mutex_;
    std::function<bool(const std::string&, const std::string&)> accept_;
    bool hold_ = false;
    std::deque<Request> requests_;
    std::deque<std::pair<Request, Done>> held_;
};

}  // namespace room
