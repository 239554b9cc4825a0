# The event screen and its pages, opened from the lobby's menu.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_Event rk_client_Lobby_Popup_TierChange)

# The named sample account's events in a window: the tab column and the attendance page with its
# days and countdown. Skipped without a display.
if(TARGET rk_fake_servers)
  add_test(NAME rakmoor_client_events_screenshot
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
            $<TARGET_FILE:rakmoor> client --server {game} --frames 520
            --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/lobby-events.input
            --screenshot ${CMAKE_CURRENT_BINARY_DIR}/events.png
            --data ${CMAKE_CURRENT_BINARY_DIR}/client-events-screenshot-data)
  set_tests_properties(rakmoor_client_events_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                       SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_client_events_screenshot)
  add_test(NAME rakmoor_client_events_screenshot_check
           # first tab title, page title, first day, countdown
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/events.png --min-light 15
                   52,115,140,20 217,118,280,26 255,230,45,16 460,440,220,20)
  set_tests_properties(rakmoor_client_events_screenshot_check PROPERTIES LABELS window
                       FIXTURES_REQUIRED rakmoor_client_events_screenshot)
endif()
