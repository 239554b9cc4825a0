# The "Lobby" scene (it replaces the start-up's placeholder "Lobby"): the lobby page, its
# controller and the currency bar.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby)
# The season pass rules (the season tooltip's source) and the season pass page.
target_link_libraries(rakmoor PRIVATE rk_client_Data rk_client_Lobby_Screen_BattlePass)
