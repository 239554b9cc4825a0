# The skin and unit purchase popups and the reward previews, opened by path (the presenter, the
# reward slots). The claiming popups of every reward kind live in the reveal's libraries linked
# in lobby.cmake.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Popup_PurchasePreview rk_client_Lobby_Popup_RewardPreview)
