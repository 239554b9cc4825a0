#pragma once
// Parts the claiming popups' prefab builders share (library-internal).
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup.h"
#include "platform/engine/GameObject.h"

// The exchanged notice, hidden, low in the popup.
ExchangedSystemMessage& BuildExchangedNotice(engine::GameObject& parent);
// A full-screen white flash that fades by itself, hidden.
engine::GameObject& BuildWhiteOut(engine::GameObject& parent);
// The popup's full-screen root with its dark backdrop, left inactive until the popup is bound.
engine::GameObject& BuildPopupRoot(engine::GameObject& root);
// The unit, collection, piece and power-stone popups' prefabs.
void RegisterRewardClaimingPrefabs();
