// Token verifiers (TokenVerifier.h).
#include "platform/room/TokenVerifier.h"

#include <fstream>
#include <sstream>

#include "platform/base/Log.h"

namespace room {

// Decides whether a user id and token are accepted and reports it through the done callback:
// without a check, from a table loaded from a file, or by a rule set in a test. The first two
// answer before Verify returns, while the scripted one can keep callbacks until Release. A token
// table starts empty, so Load has to succeed before the file verifier accepts anyone.
void AcceptAllVerifier::Verify(const std::string& userId, const std::string&, Done done) {
    rk::Log::Info("[RoomRelay] user \"{}\" accepted without a check (local play)", userId);
    done(true, {});
}

bool TokenFileVerifier::Load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = path + " cannot be read";
        return false;
    }
    // Filled aside and moved in at the end, so a failed Load keeps the previous table.
    std::map<std::string, std::string> tokens;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // The cut is made at the first '#' anywhere: "bob ab#1" gives bob the token "ab".
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string user, token, extra;
        if (!(words >> user)) continue;
        if (!(words >> token) || (words >> extra)) {
            if (error) *error = path + ":" + std::to_string(n) + ": expected \"userId token\"";
            return false;
        }
        // For a repeated user the last line wins.
        tokens[user] = token;
    }
    tokens_ = std::move(tokens);
    return true;
}

void TokenFileVerifier::Verify(const std::string& userId, const std::string& token, Done done) {
    const auto it = tokens_.find(userId);
    if (it == tokens_.end()) return done(false, "unknown user");
    // Compare every byte, so the time taken tells nothing of where a guess went wrong.
    unsigned diff = it->second.size() == token.size() ? 0u : 1u;
    // The index wraps to stay inside the stored token, which Load never leaves empty. "abab"
    // against "ab" matches at every byte, and only the size bit set above refuses it.
    for (std::size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(token[i]) ^ static_cast<unsigned char>(it->second[i % it->second.size()]);
    done(diff == 0, diff == 0 ? std::string() : "token refused");
}

void ScriptedVerifier::Verify(const std::string& userId, const std::string& token, Done done) {
    std::unique_lock lock(mutex_);
    requests_.push_back({userId, token});
    if (hold_) {
        held_.push_back({{userId, token}, std::move(done)});
        return;
    }
    const bool ok = !accept_ || accept_(userId, token);
    // Unlocked before done, which may call back into this verifier: the mutex is not recursive.
    lock.unlock();
    done(ok, ok ? std::string() : "refused by the test");
}

void ScriptedVerifier::SetAccept(std::function<bool(const std::string&, const std::string&)> rule) {
    std::lock_guard lock(mutex_);
    accept_ = std::move(rule);
}

void ScriptedVerifier::SetHold(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
}

// Held requests are answered in arrival order by the rule in force now, not the one set when they
// came. Holding stays on for later requests.
void ScriptedVerifier::Release() {
    std::deque<std::pair<Request, Done>> held;
    std::function<bool(const std::string&, const std::string&)> accept;
    {
        std::lock_guard lock(mutex_);
        held.swap(held_);
        accept = accept_;
    }
    for (auto& [r, done] : held) {
        const bool ok = !accept || accept(r.UserId, r.Token);
        done(ok, ok ? std::string() : "refused by the test");
    }
}

std::deque<ScriptedVerifier::Request> ScriptedVerifier::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace room
