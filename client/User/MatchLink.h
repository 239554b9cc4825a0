#pragma once
// What the account model reads of the match manager: its state (None 0, Finding 1, Found 2,
// Joining 3, In game 4) with its change event, the match id, and the search's cancel. The
// match manager sits above the account model and installs the link (a function that gives the
// running manager, created on first use as its Instance() does); without one the party sees
// no match: state None, no id, nothing to cancel, no state events.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class IMatchLink {
public:
    virtual ~IMatchLink() = default;
    virtual std::int32_t MatchState() const = 0;
    virtual const std::optional<std::string>& CurrentMatchID() const = 0;
    virtual void CancelMatchmaking() = 0;
    // Calls handler with every new state while alive() holds.
    virtual void SubscribeMatchState(std::function<void(std::int32_t)> handler, std::function<bool()> alive) = 0;
};

// create: whether the manager may be created by the call (false: only a living one).
using MatchLinkProvider = std::function<IMatchLink*(bool create)>;
void SetMatchLinkProvider(MatchLinkProvider provider);
// The running match manager, or null.
IMatchLink* GetMatchLink(bool create);
