# Custom rooms: the room page and its popups, the leave question and the account deletion guard.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_FriendlyMatch rk_client_Lobby_Popup_FriendlyMatch
                      rk_client_Lobby_Popup_FriendlyMatchSetting rk_client_Lobby_Popup_Exit rk_client_Lobby_Popup_AccountDelete)
# Parties: the block and the badge on the lobby page, the party popup, the code entry and the
# received requests.
target_link_libraries(rakmoor PRIVATE rk_client_UI_Lobby_Team rk_client_Lobby_Popup_TeamUp rk_client_Lobby_Popup_TeamCodeJoin
                      rk_client_Lobby_Popup_TeamReceivedRequests)
