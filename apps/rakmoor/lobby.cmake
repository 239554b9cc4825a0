# The "Lobby" scene (it replaces the start-up's placeholder "Lobby"): the lobby page, its
# controller and the currency bar.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby)
# The season pass rules (the season tooltip's source).
target_link_libraries(rakmoor PRIVATE rk_client_Data)
