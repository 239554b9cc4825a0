# The lobby's matchmaking road, mailbox and guides: the mode list, the mailbox and the popups.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_Mail rk_client_Lobby_Screen_Match rk_client_Lobby_Popup_MatchFound
                      rk_client_Lobby_Popup_MatchModeInfo rk_client_Lobby_Popup_GameModeGuide rk_client_Lobby_Popup_BeginnerGuide)

# The lobby's Start button to a real room: the scripted game server, apps/roomserver and the
# client on 127.0.0.1; Start tapped by the input script, the match-found popup, then the match's
# first verified frame (tests/client-lobby-match.sh).
if(TARGET rk_fake_servers)
  add_test(NAME rakmoor_client_lobby_start_room
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/client-lobby-match.sh $<TARGET_FILE:roomserver> $<TARGET_FILE:rakmoor>
            $<TARGET_FILE:rk_fake_servers> ${CMAKE_CURRENT_BINARY_DIR}/client-lobby-match)
  set_tests_properties(rakmoor_client_lobby_start_room PROPERTIES TIMEOUT 180)
endif()

# The lobby during a search in a window (the sample account, Start tapped at frame 400): text
# where the name, the gold, the trophies, the mode's name and the search timer are drawn.
# Skipped without a display (exit 77). The window's frames follow the wall clock while the fake
# server finds the match 5 s of wall time after its reply, so the picture is taken 40 frames
# after the tap: the search shows by then, and the match is found first only below 8 frames a
# second (a later picture met the found match on a loaded machine).
if(TARGET rk_fake_servers)
  add_test(NAME rakmoor_client_lobby_search_screenshot
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
            $<TARGET_FILE:rakmoor> client --server {game} --frames 440 --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/lobby-search.input
            --screenshot ${CMAKE_CURRENT_BINARY_DIR}/lobby-search.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-lobby-search-data)
  set_tests_properties(rakmoor_client_lobby_search_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                       SKIP_RETURN_CODE 77 LABELS window FIXTURES_SETUP rakmoor_lobby_search_screenshot)
  # Name "Ari", gold "2500", trophies "140", mode "Solo", timer.
  add_test(NAME rakmoor_client_lobby_search_screenshot_check
    COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/lobby-search.png 80,25,40,20 505,18,48,18 55,100,40,18
            695,475,55,25 835,416,55,20)
  set_tests_properties(rakmoor_client_lobby_search_screenshot_check PROPERTIES LABELS window
                       FIXTURES_REQUIRED rakmoor_lobby_search_screenshot)
endif()
