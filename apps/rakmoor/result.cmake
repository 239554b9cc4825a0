# The result scene (it replaces the start-up's placeholder "Result") and the tutorial HUD.
target_link_libraries(rakmoor PRIVATE rk_client_Scene_ResultScene rk_client_Tutorial)
