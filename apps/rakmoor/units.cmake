# The unit pages (the unit list, the unit info page) and the pilot and robot pairing page.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_UnitSelect rk_client_Lobby_Screen_Combination)

# The unit pages of the named sample account in a window, reached through the lobby with an input
# script: the pilot list, an owned pilot's page and the pairing page. Each screenshot gets a
# light-text check of a few boxes (960 x 540, y from the top). Skipped without a display.
if(TARGET rk_fake_servers AND TARGET rakmoor_check_lobby_text)
  foreach(shot IN ITEMS unit-list unit-info pairing)
    # Every run starts from an empty device profile, as a first run does.
    add_test(NAME rakmoor_client_${shot}_fresh_profile
             COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_CURRENT_BINARY_DIR}/client-${shot}-data)
    set_tests_properties(rakmoor_client_${shot}_fresh_profile PROPERTIES LABELS window FIXTURES_SETUP rakmoor_client_${shot}_fresh_profile)
    add_test(NAME rakmoor_client_${shot}_screenshot
      COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
              $<TARGET_FILE:rakmoor> client --server {game} --frames 600 --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/${shot}.input
              --screenshot ${CMAKE_CURRENT_BINARY_DIR}/${shot}.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-${shot}-data)
    set_tests_properties(rakmoor_client_${shot}_screenshot PROPERTIES TIMEOUT 180 PASS_REGULAR_EXPRESSION "screenshot written to"
                         SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_client_${shot}_screenshot
                         FIXTURES_REQUIRED rakmoor_client_${shot}_fresh_profile)
  endforeach()
  # The list: the title and the unlocked count.
  add_test(NAME rakmoor_client_unit-list_screenshot_check
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/unit-list.png --min-light 15 430,62,100,40 695,65,65,34)
  # The page: the unit's name and its hit points.
  add_test(NAME rakmoor_client_unit-info_screenshot_check
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/unit-info.png --min-light 15 170,62,125,38 225,332,55,25)
  # Pairing: the pilot's name and the pair's hit points.
  add_test(NAME rakmoor_client_pairing_screenshot_check
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/pairing.png --min-light 15 718,100,86,30 798,254,56,24)
  foreach(shot IN ITEMS unit-list unit-info pairing)
    set_tests_properties(rakmoor_client_${shot}_screenshot_check PROPERTIES LABELS window FIXTURES_REQUIRED rakmoor_client_${shot}_screenshot)
  endforeach()
  # End to end: pairing, another pilot, confirm; the fake server logs the pairing request.
  add_test(NAME rakmoor_client_pairing_confirm
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
            $<TARGET_FILE:rakmoor> client --headless --server {game} --frames 560
            --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/pairing-confirm.input --data ${CMAKE_CURRENT_BINARY_DIR}/client-pairing-confirm-data)
  set_tests_properties(rakmoor_client_pairing_confirm PROPERTIES TIMEOUT 180 PASS_REGULAR_EXPRESSION "pair confirmed")
endif()
