#pragma once
// The check that every credential a catalogue carries is marked Secret (so dumps redact it): a
// string or bytes member whose name says token, session key, password or secret. An integer
// such as battleToken, a count, is no credential and is not asked to be marked.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/core/Registry.h"

namespace credential_check {

// True when a member name says token, session key, password or secret, in any case and with or
// without underscores ("accessToken", "SESSION_KEY", "clientSecret").
inline bool NameSaysCredential(std::string_view name) {
    std::string folded;
    for (const char c : name)
        if (c != '_') folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const std::string_view word : {"token", "sessionkey", "password", "secret"})
        if (folded.find(word) != std::string::npos) return true;
    return false;
}

// "Class.member" for every unmarked credential member among the facts of one class.
inline void CollectUnmarked(std::string_view className, const std::vector<rk::proto::FieldFacts>& fields,
                            std::vector<std::string>& out) {
    for (const auto& f : fields)
        if (f.text && !f.secret && NameSaysCredential(f.name)) out.push_back(std::string(className) + "." + std::string(f.name));
}

// The unmarked credential members of every class filed in a registry.
inline std::vector<std::string> UnmarkedCredentials(const rk::proto::MessageRegistry& registry) {
    std::vector<std::string> out;
    for (const rk::proto::IMsgTypePair* pair : registry.All()) CollectUnmarked(pair->ClassName(), pair->Fields(), out);
    return out;
}

}  // namespace credential_check
