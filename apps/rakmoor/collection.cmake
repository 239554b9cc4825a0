# The collection page and its panels, the all-pilots, linked-account picture, unlink, grimoire
# and level-up popups.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_Collection rk_client_Lobby_Popup_AllRakmoor
                      rk_client_Lobby_Popup_DunmothProfileSelect rk_client_Lobby_Popup_DunmothDisconnect
                      rk_client_Lobby_Popup_GrimoireSend rk_client_Lobby_Popup_LevelUp)
