# The new-player pointers of the out-of-match pages, seen in a window: the trophy road of an account
# without the first pilot and without a claimed account reward (tests/support/scripts/
# guide-account.json) points at a claim button over the dimmed page. The text check reads the gold
# on the currency bar above the overlay and the trophies under the claim button in the hole.
# Skipped without a display.
if(TARGET rk_fake_servers)  # the text check is made beside the lobby screenshots (lobby.cmake)
  add_test(NAME rakmoor_client_guide_trophy_screenshot
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/guide-account.json --
            $<TARGET_FILE:rakmoor> client --server {game} --frames 400
            --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/guide-trophy.input
            --screenshot ${CMAKE_CURRENT_BINARY_DIR}/guide-trophy.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-guide-trophy-data)
  set_tests_properties(rakmoor_client_guide_trophy_screenshot PROPERTIES TIMEOUT 180 PASS_REGULAR_EXPRESSION "screenshot written to"
                       SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_client_guide_trophy_screenshot)
  add_test(NAME rakmoor_client_guide_trophy_screenshot_check
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/guide-trophy.png 505,17,50,20 760,448,40,17)
  set_tests_properties(rakmoor_client_guide_trophy_screenshot_check PROPERTIES LABELS window
                       FIXTURES_REQUIRED rakmoor_client_guide_trophy_screenshot)
endif()
