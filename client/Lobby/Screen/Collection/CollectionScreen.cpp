/*
 * Connects the page to the session and to its tab bar. On entering, it refreshes the two new-marks
 * and installs the tab listener; that listener can undo a change by selecting the previous tab
 * again. Leaving the page resets the selection.
 */
#include "client/Lobby/Screen/Collection/CollectionScreen.h"

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/Collection/CollectionPosterPanels.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/User/BasicStructure.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/SessionData.h"

void CollectionScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    TabLayout = map.Remap(TabLayout);
    KillmarkerNoticeNew = map.Remap(KillmarkerNoticeNew);
    EmoticonNoticeNew = map.Remap(EmoticonNoticeNew);
}

void CollectionScreen::OnEnter() {
    ScreenBase::OnEnter();
    if (engine::GameObject* mark = KillmarkerNoticeNew.Get()) mark->SetActive(SessionData::ItemStructure::HasNewKillmarker());
    if (engine::GameObject* mark = EmoticonNoticeNew.Get()) mark->SetActive(SessionData::EmoticonStructure::HasNewEmoticon());
    if (::TabLayout* tabs = TabLayout.Get()) {
        const engine::Ref<CollectionScreen> self(this);
        // Holds a checked reference, not a bare pointer, so a tab change after the page is gone
        // does nothing.
        tabs->OnTabChanged = [self](int previous, int tabId, engine::GameObject* body) {
            if (self) self->OnTabChanged(previous, tabId, body);
        };
    }
}

void CollectionScreen::OnTabChanged(int previous, int tabId, engine::GameObject* body) {
    (void)tabId;
    // The guarded tab is recognised by the panel in its body, inactive objects included, and not
    // by its index.
    if (body == nullptr || body->GetComponentInChildren<Collection_PosterFramePattern>(true) == nullptr) return;
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // A missing session or missing basic data counts as not linked.
    const bool linked = session != nullptr && session->Basic && !session->Basic->DunmothId.empty();
    if (linked) return;
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get("Dunmoth_Toast_ConnectFirst"), 2);
    if (::TabLayout* tabs = TabLayout.Get()) tabs->SetSelected(previous);
}

void CollectionScreen::OnDisable() {
    if (::TabLayout* tabs = TabLayout.Get()) tabs->SetSelected(0);
}
