# The developer tools' server list (RK_DEVELOPER_TOOLS only): `rakmoor client --choose-server`
# opens it in the title scene and connects to the server chosen there.
if(NOT TARGET rk_client_Lobby_Popup_ServerSelect)
  return()
endif()
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Popup_ServerSelect)
if(NOT TARGET rk_fake_servers)
  return()
endif()
# The list's entries: the fake game server, a "Live" entry the list leaves out, and one more.
set(rakmoor_server_list "Local={game},Live=10.9.9.9:7000,Staging=10.0.0.2:7100")
# Headless: a tap on the first entry walks the road to the lobby on the fake server.
add_test(NAME rakmoor_client_choose_server
  COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
          $<TARGET_FILE:rakmoor> client --headless --choose-server --servers ${rakmoor_server_list} --until Lobby
          --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/choose-server.input --data ${CMAKE_CURRENT_BINARY_DIR}/client-choose-server-data)
set_tests_properties(rakmoor_client_choose_server PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "popup ServerSelectPopup.*scene Lobby")
# In a window: the open list (skipped without a display), with a check of its texts.
if(TARGET rakmoor_check_lobby_text)
  add_test(NAME rakmoor_client_server_list_screenshot
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
            $<TARGET_FILE:rakmoor> client --choose-server --servers ${rakmoor_server_list} --default-server 10.0.0.2 --frames 150
            --screenshot ${CMAKE_CURRENT_BINARY_DIR}/server-list.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-server-list-data)
  set_tests_properties(rakmoor_client_server_list_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                       SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_client_server_list_screenshot)
  add_test(NAME rakmoor_client_server_list_screenshot_check
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/server-list.png --min-light 15
                   # the title, the first name, the second address, the recent mark
                   437,85,86,25 248,176,45,20 600,226,110,18 478,228,62,14)
  set_tests_properties(rakmoor_client_server_list_screenshot_check PROPERTIES LABELS window
                       FIXTURES_REQUIRED rakmoor_client_server_list_screenshot)
endif()
