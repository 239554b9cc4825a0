# The "Lobby" scene (it replaces the start-up's placeholder "Lobby"): the lobby page, its
# controller and the currency bar.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby)
# The purchase and reward reveal popups, opened by path through the lobby's presenter.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Popup_PurchaseItemPopup rk_client_Lobby_Popup_ItemClaimingPopup
                      rk_client_Lobby_Popup_BoxOpenPopup)
# The season pass rules (the season tooltip's source) and the season pass page.
target_link_libraries(rakmoor PRIVATE rk_client_Data rk_client_Lobby_Screen_BattlePass)

# The named sample account's lobby in a window: the screenshot shows the name, the gold, the
# trophies, the battle tokens and the menu button. Skipped without a display.
if(TARGET rk_fake_servers)
  # Light text in given boxes of a 960 x 540 lobby screenshot (also the search screenshot's check).
  add_executable(rakmoor_check_lobby_text ${CMAKE_CURRENT_SOURCE_DIR}/tests/CheckLobbyText.cpp)
  target_link_libraries(rakmoor_check_lobby_text PRIVATE PkgConfig::RK_SDL2_IMAGE)
  target_compile_options(rakmoor_check_lobby_text PRIVATE ${RK_WARNINGS})
  add_test(NAME rakmoor_client_lobby_screenshot
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
            $<TARGET_FILE:rakmoor> client --server {game} --until Lobby --screenshot ${CMAKE_CURRENT_BINARY_DIR}/lobby.png
            --data ${CMAKE_CURRENT_BINARY_DIR}/client-lobby-screenshot-data)
  set_tests_properties(rakmoor_client_lobby_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                       SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_client_lobby_screenshot)
  add_test(NAME rakmoor_client_lobby_screenshot_check
           # name, gold, trophies, battle tokens, menu button
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/lobby.png --min-light 15
                   78,20,60,28 480,12,80,30 52,96,50,26 30,440,60,20 880,100,60,24)
  set_tests_properties(rakmoor_client_lobby_screenshot_check PROPERTIES LABELS window
                       FIXTURES_REQUIRED rakmoor_client_lobby_screenshot)
endif()
