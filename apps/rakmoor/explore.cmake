# The exploration page with its crew set-up and result popups, opened from the lobby's menu.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_Exploration)

# The named sample account's exploration slots in a window: a ready slot, a running one with its
# countdown, a finished one and a locked position. Skipped without a display.
if(TARGET rk_fake_servers)
  add_test(NAME rakmoor_client_exploration_screenshot
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
            $<TARGET_FILE:rakmoor> client --server {game} --frames 520
            --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/lobby-exploration.input
            --screenshot ${CMAKE_CURRENT_BINARY_DIR}/exploration.png
            --data ${CMAKE_CURRENT_BINARY_DIR}/client-exploration-screenshot-data)
  set_tests_properties(rakmoor_client_exploration_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                       SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_client_exploration_screenshot)
  add_test(NAME rakmoor_client_exploration_screenshot_check
           # first slot's name, the locked position, the running slot's countdown
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/exploration.png --min-light 15
                   85,130,110,20 780,258,85,24 330,438,70,18)
  set_tests_properties(rakmoor_client_exploration_screenshot_check PROPERTIES LABELS window
                       FIXTURES_REQUIRED rakmoor_client_exploration_screenshot)
endif()
