#pragma once
// Popups shown on their own for a look at them (the client's --open-popup): a popup library
// registers how to fill its popup with the account's data; Open shows it through the popup
// manager and runs that set-up. Main thread only.
#include <functional>
#include <string_view>

class PopupBase;

namespace PopupPreviews {

// The set-up run after the popup at `path` opened for a look (a second registration replaces it).
void Register(std::string_view path, std::function<void(PopupBase&)> setUp);
// Opens the popup at `path` and runs its set-up; false (logged) when it cannot open.
bool Open(std::string_view path);
// The owned pilot of the highest level (ties: the lower id); 0 without one.
int PreviewPilot();

}  // namespace PopupPreviews
