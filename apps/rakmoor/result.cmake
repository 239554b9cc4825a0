# The result scene (it replaces the start-up's placeholder "Result").
target_link_libraries(rakmoor PRIVATE rk_client_Scene_ResultScene)
