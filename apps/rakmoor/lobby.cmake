# The "Lobby" scene (it replaces the start-up's placeholder "Lobby"): the lobby page, its
# controller and the currency bar.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby)
# The purchase and reward reveal popups, opened by path through the lobby's presenter.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Popup_PurchaseItemPopup rk_client_Lobby_Popup_ItemClaimingPopup
                      rk_client_Lobby_Popup_BoxOpenPopup)
