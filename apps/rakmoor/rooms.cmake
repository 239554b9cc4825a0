# Custom rooms: the room page and its popups, the leave question and the account deletion guard.
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_FriendlyMatch rk_client_Lobby_Popup_FriendlyMatch
                      rk_client_Lobby_Popup_FriendlyMatchSetting rk_client_Lobby_Popup_Exit rk_client_Lobby_Popup_AccountDelete)
# Parties: the block and the badge on the lobby page, the party popup, the code entry and the
# received requests.
target_link_libraries(rakmoor PRIVATE rk_client_UI_Lobby_Team rk_client_Lobby_Popup_TeamUp rk_client_Lobby_Popup_TeamCodeJoin
                      rk_client_Lobby_Popup_TeamReceivedRequests)

# The named sample account's custom room in a window, reached through the lobby's mode list
# (tests/room-*.input, counted from the lobby's start): solo with Bera ready, the leader's settings popup, the room after the
# settings turned it into a two-player room; and the lobby's party block (Bera, the invited Fenn,
# the join-request badge), with light text where the party's names, code and badge are drawn.
# Skipped without a display (exit 77).
if(TARGET rk_fake_servers)
  foreach(shot IN ITEMS solo:1180 settings:1380 duo:1480)
    string(REPLACE ":" ";" parts ${shot})
    list(GET parts 0 name)
    list(GET parts 1 frames)
    add_test(NAME rakmoor_client_room_${name}_screenshot
      COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
              $<TARGET_FILE:rakmoor> client --server {game} --frames ${frames}
              --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/room-${name}.input
              --screenshot ${CMAKE_CURRENT_BINARY_DIR}/room-${name}.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-room-${name}-data)
    set_tests_properties(rakmoor_client_room_${name}_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                         SKIP_RETURN_CODE 77 LABELS window FIXTURES_SETUP rakmoor_room_${name}_screenshot)
  endforeach()
  # The room (960 x 540, y from the top): solo, the title, the room code, slot number 3, the
  # leader's and Bera's levels, "Getting ready"; the settings popup: its title, "Room type", the
  # map's name and OK; two players: the title, the two levels in pair 1, slot numbers 3 and 6.
  set(room_solo_boxes 120,60,50,24 355,62,55,20 280,135,35,30 29,180,14,15 141,180,14,15 780,374,92,16)
  set(room_settings_boxes 440,58,85,26 255,108,80,16 505,144,120,20 540,428,50,20)
  set(room_duo_boxes 120,60,50,24 30,176,14,15 136,176,14,15 280,138,35,30 620,138,30,30)
  foreach(name IN ITEMS solo settings duo)
    add_test(NAME rakmoor_client_room_${name}_screenshot_check
      COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/room-${name}.png ${room_${name}_boxes})
    set_tests_properties(rakmoor_client_room_${name}_screenshot_check PROPERTIES LABELS window
                         FIXTURES_REQUIRED rakmoor_room_${name}_screenshot)
  endforeach()
  add_test(NAME rakmoor_client_party_screenshot
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
            $<TARGET_FILE:rakmoor> client --server {game} --until Lobby --screenshot ${CMAKE_CURRENT_BINARY_DIR}/party.png
            --data ${CMAKE_CURRENT_BINARY_DIR}/client-party-screenshot-data)
  set_tests_properties(rakmoor_client_party_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                       SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_party_screenshot)
  # "Bera", "Fenn", the party code, the badge's text.
  add_test(NAME rakmoor_client_party_screenshot_check
    COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/party.png 815,166,35,18 885,358,40,18 508,86,50,20 232,187,90,16)
  set_tests_properties(rakmoor_client_party_screenshot_check PROPERTIES LABELS window FIXTURES_REQUIRED rakmoor_party_screenshot)
  # The party's code entry and the account deletion keypad (its digits dealt anew at each
  # opening), opened over the lobby by path: title and button, and the keypad's first key.
  set(code_join_popup Team/CodeJoinPopup)
  set(code_join_boxes 420,186,125,24 455,318,50,22)
  set(account_delete_popup AccountDeletePopup)
  set(account_delete_boxes 400,55,160,24 385,190,25,25 460,446,40,22)
  foreach(shot code_join account_delete)
    add_test(NAME rakmoor_client_${shot}_screenshot
      COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
              $<TARGET_FILE:rakmoor> client --server {game} --frames 320 --open-popup Prefabs/UI/Popup/${${shot}_popup}
              --screenshot ${CMAKE_CURRENT_BINARY_DIR}/${shot}.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-${shot}-data)
    set_tests_properties(rakmoor_client_${shot}_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                         SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_${shot}_screenshot)
    add_test(NAME rakmoor_client_${shot}_screenshot_check
      COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/${shot}.png ${${shot}_boxes})
    set_tests_properties(rakmoor_client_${shot}_screenshot_check PROPERTIES LABELS window
                         FIXTURES_REQUIRED rakmoor_${shot}_screenshot)
  endforeach()
endif()

# A custom room's match end to end, headless: the lobby's mode list, the custom-room entry, a solo
# room, the scripted member's join and ready, the leader's Start, the match-found popup and the
# match's first verified frame over apps/roomserver (tests/client-room-match.sh).
if(TARGET rk_fake_servers)
  add_test(NAME rakmoor_client_room_match
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/client-room-match.sh $<TARGET_FILE:roomserver> $<TARGET_FILE:rakmoor>
            $<TARGET_FILE:rk_fake_servers> ${CMAKE_CURRENT_BINARY_DIR}/client-room-match)
  set_tests_properties(rakmoor_client_room_match PROPERTIES TIMEOUT 180)
endif()
