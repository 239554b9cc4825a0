# The leaderboards page, opened from the lobby's menu.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_Ranking)

# The named sample account's total trophy board in a window: the board column, the players' rows
# and the own entry. Skipped without a display.
if(TARGET rk_fake_servers)
  add_test(NAME rakmoor_client_ranking_screenshot
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
            $<TARGET_FILE:rakmoor> client --server {game} --frames 520
            --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/lobby-ranking.input
            --screenshot ${CMAKE_CURRENT_BINARY_DIR}/ranking.png
            --data ${CMAKE_CURRENT_BINARY_DIR}/client-ranking-screenshot-data)
  set_tests_properties(rakmoor_client_ranking_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                       SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_client_ranking_screenshot)
  add_test(NAME rakmoor_client_ranking_screenshot_check
           # board title, first player's name and score, the second column's first name, the own entry's score
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/ranking.png --min-light 15
                   174,116,130,22 289,170,50,20 489,170,45,20 671,170,50,20 880,474,35,18)
  set_tests_properties(rakmoor_client_ranking_screenshot_check PROPERTIES LABELS window
                       FIXTURES_REQUIRED rakmoor_client_ranking_screenshot)
endif()
