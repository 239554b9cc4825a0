#pragma once
// What the event pages share: the background picture lookup, the claim-state to widget-look
// mapping, the reward preview of a tapped reward, the time to the next midnight on the server's
// clock and the once-a-second countdown text.
#include <cstdint>
#include <memory>
#include <string>

#include "client/Lobby/LobbyWidgets.h"
#include "client/User/EventStructure.h"
#include "platform/engine/Graphic.h"
#include "tables/DateTime.h"

namespace EventPage {

using RewardState = SessionData::EventStructure::EventRewardGetType;

// The cached picture "Sprites/" + name, else the cached picture name + ".png"; null when
// neither exists (or the name is empty).
std::shared_ptr<engine::Sprite> CachedPicture(const std::string& name);
// Sets the image's picture from CachedPicture; a missing picture leaves the image as it was.
void SetPicture(engine::Image* image, const std::string& name);

// The widget look of a claim state (a locked highlighted reward uses the premium lock look).
ItemReward::ClaimableState WidgetState(RewardState state, bool highlightedLock = false);

// Opens the preview popup of the widget's reward when its display record allows one: units
// (pilots, robots), skins and items; any other kind opens nothing. Returns whether one opened.
bool ShowRewardPopup(const ItemReward* reward);

// The server's corrected UTC now.
rk::tables::DateTime Now();
// Seconds from now to the next midnight UTC (the date of now plus one day).
double SecondsToNextMidnight();
// Seconds from now to `end` (negative once it passed; a zero date gives a large negative).
double SecondsUntil(const rk::tables::DateTime& end);

// The countdown text: the localised caption, a blank and the remaining time's two largest units.
std::string CountdownText(std::string_view captionKey, double seconds);

// Writes the event's seen mark (2) under its new-notice key.
void MarkSeen(std::int32_t eventId);

// The account model's event part, or null outside a session.
SessionData::EventStructure* Events();

}  // namespace EventPage
