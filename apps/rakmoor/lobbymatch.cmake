# The lobby's matchmaking road, mailbox and guides: the mode list, the mailbox and the popups.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_Mail rk_client_Lobby_Screen_Match rk_client_Lobby_Popup_MatchFound
                      rk_client_Lobby_Popup_MatchModeInfo rk_client_Lobby_Popup_GameModeGuide rk_client_Lobby_Popup_BeginnerGuide)
