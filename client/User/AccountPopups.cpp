/*
 * Holds the single presenter the account model shows through; passing null to SetAccountPopups
 * puts a fresh RecordingPopups back.
 */
#include "client/User/AccountPopups.h"

#include <stdexcept>

namespace {
std::shared_ptr<IAccountPopups>& Installed() {
    static std::shared_ptr<IAccountPopups> popups = std::make_shared<RecordingPopups>();
    return popups;
}
}  // namespace

IAccountPopups& AccountPopups() { return *Installed(); }

void SetAccountPopups(std::shared_ptr<IAccountPopups> popups) {
    Installed() = popups ? std::move(popups) : std::make_shared<RecordingPopups>();
}

std::shared_ptr<IBoxOpenPopup> RecordingPopups::ShowBoxOpenPopup() {
    if (remainingPopups == 0) throw std::runtime_error("no BoxOpenPopup can be shown");
    // A negative count is left alone and stays unlimited; from 2, two popups are shown and the
    // third call throws.
    if (remainingPopups > 0) --remainingPopups;
    auto popup = std::make_shared<Popup>();
    popups.push_back(popup);
    return popup;
}
