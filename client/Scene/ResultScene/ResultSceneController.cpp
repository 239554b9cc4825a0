/*
 * Chooses which panel the player sees first and which one follows the winner panel. When a room
 * result is held, OnStart installs OnExitFromWinnerPanel as the winner panel's callback, and that
 * handler later picks the next panel by the kind of match. Without a room result a normal match
 * goes straight to the result panel.
 */
#include "client/Scene/ResultScene/ResultSceneController.h"

#include "client/Scene/ResultScene/FriendlyMatchResultPanel.h"
#include "client/Scene/ResultScene/ResultPanel.h"
#include "client/Scene/ResultScene/WinnerPanel.h"
#include "client/System/Managers/MatchManager.h"

void ResultSceneController::OnStart() {
    MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr;
    const bool roomResult = match != nullptr && match->LatestRoomResult.has_value();
    const bool friendly = match != nullptr && match->IsFriendlyMatch;
    if (roomResult) {
        if (WinnerPanelView) {
            WinnerPanelView->OnClickExitCallback = [this] { OnExitFromWinnerPanel(); };
            WinnerPanelView->GetGameObject().SetActive(true);
        }
        if (ResultPanelView) ResultPanelView->GetGameObject().SetActive(false);
        // With no winner panel in the scene nothing would run the callback, so the follow-up panel
        // is opened directly.
        if (!WinnerPanelView) OnExitFromWinnerPanel();
        return;
    }
    // A friendly match without a room result leaves the panels' active states as they were.
    if (friendly) return;
    if (WinnerPanelView) WinnerPanelView->GetGameObject().SetActive(false);
    if (ResultPanelView) ResultPanelView->GetGameObject().SetActive(true);
}

void ResultSceneController::OnExitFromWinnerPanel() {
    MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr;
    if (match != nullptr && match->IsFriendlyMatch) {
        if (FriendlyMatchResultPanelView) FriendlyMatchResultPanelView->GetGameObject().SetActive(true);
    } else if (ResultPanelView) {
        ResultPanelView->GetGameObject().SetActive(true);
    }
}
