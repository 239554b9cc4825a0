/*
 * Keeps one process-wide provider, empty until set, and asks it anew on each lookup, so no link is
 * cached here.
 */
#include "client/User/MatchLink.h"

#include <utility>

namespace {
MatchLinkProvider& Provider() {
    static MatchLinkProvider provider;
    return provider;
}
}  // namespace

void SetMatchLinkProvider(MatchLinkProvider provider) { Provider() = std::move(provider); }

IMatchLink* GetMatchLink(bool create) {
    const MatchLinkProvider& provider = Provider();
    return provider ? provider(create) : nullptr;
}
