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
