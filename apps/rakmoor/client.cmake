# The game client: the start-up road and its scenes (built with the client channel's catalogue).
target_link_libraries(rakmoor PRIVATE rk_client_Scene_Lifecycle rk_client_Game rk_client_Game_Projectile rk_client_Game_SubObject rk_client_Game_UI_Match rk_client_Game_UI_IngameCanvas rk_client_System_GameInitializer rk_platform_engine_window
                      rk_platform_pelk rk_protocol_C2G)
target_compile_definitions(rakmoor PRIVATE RK_BUILT_CONTENT_DIR="${PROJECT_BINARY_DIR}/content/sample")

# The start-up road end to end on one machine: the standalone scripted game server and the
# local content folder, headless, until the lobby is active.
if(TARGET rk_fake_servers)
  add_test(NAME rakmoor_client_road_to_lobby
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
            $<TARGET_FILE:rakmoor> client --headless --server {game} --until Lobby
            --data ${CMAKE_CURRENT_BINARY_DIR}/client-road-data)
  set_tests_properties(rakmoor_client_road_to_lobby PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "scene Lobby")
  # The documents and the content over HTTP: the version and address documents, the catalogue
  # and the table bundle downloaded into the cache.
  add_test(NAME rakmoor_client_road_over_http
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json
            --remote ${PROJECT_BINARY_DIR}/content/remote --
            $<TARGET_FILE:rakmoor> client --headless --server {game} --content-url {http} --until Lobby
            --data ${CMAKE_CURRENT_BINARY_DIR}/client-http-data)
  set_tests_properties(rakmoor_client_road_over_http PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "scene Lobby")
  # A new account: the road goes through the intro into the tutorial match, which plays on (the
  # closing line is printed only by a run that ends normally).
  add_test(NAME rakmoor_client_road_to_tutorial
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/unnamed-step0.json --
            $<TARGET_FILE:rakmoor> client --headless --server {game} --frames 1800
            --data ${CMAKE_CURRENT_BINARY_DIR}/client-tutorial-road-data)
  set_tests_properties(rakmoor_client_road_to_tutorial PROPERTIES TIMEOUT 120
                       PASS_REGULAR_EXPRESSION "frames 1800, active scene 'Scenes/Tutorial'")
  # A refused login: the error popup, no lobby.
  add_test(NAME rakmoor_client_login_refused
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/login-163.json --
            $<TARGET_FILE:rakmoor> client --headless --server {game} --until Lobby --frames 600
            --data ${CMAKE_CURRENT_BINARY_DIR}/client-163-data)
  set_tests_properties(rakmoor_client_login_refused PROPERTIES TIMEOUT 120 WILL_FAIL TRUE)
endif()

# Without a server: the offline trial match at once, three bots added once the game runs.
add_test(NAME rakmoor_client_offline_trial COMMAND rakmoor client --headless --frames 300
         --data ${CMAKE_CURRENT_BINARY_DIR}/client-offline-data)
set_tests_properties(rakmoor_client_offline_trial PROPERTIES TIMEOUT 120
                     PASS_REGULAR_EXPRESSION "scene Scenes/Experience.*3 bots added")
# An offline battle royale of the account and 17 bots on the local debug runner, to its result
# and back to the lobby (nothing answers the result request in process: the 10 s wait ends it).
add_test(NAME rakmoor_client_offline_battle_royale
         COMMAND rakmoor client --headless --rules 1 --bots 17 --frames 60000 --until Lobby
         --data ${CMAKE_CURRENT_BINARY_DIR}/client-royale-data)
set_tests_properties(rakmoor_client_offline_battle_royale PROPERTIES TIMEOUT 300
                     PASS_REGULAR_EXPRESSION "game Reward.*scene Lobby")

# The offline trial match in a window: the screenshot has the window's size and shows more than
# one flat colour (the map, the tokens and the HUD). Skipped without a display (exit 77).
add_executable(rakmoor_check_client_screenshot ${CMAKE_CURRENT_SOURCE_DIR}/tests/CheckClientScreenshot.cpp)
target_link_libraries(rakmoor_check_client_screenshot PRIVATE PkgConfig::RK_SDL2_IMAGE)
target_compile_options(rakmoor_check_client_screenshot PRIVATE ${RK_WARNINGS})
add_test(NAME rakmoor_client_screenshot
         COMMAND rakmoor client --frames 300 --screenshot ${CMAKE_CURRENT_BINARY_DIR}/client.png
         --data ${CMAKE_CURRENT_BINARY_DIR}/client-screenshot-data)
set_tests_properties(rakmoor_client_screenshot PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "screenshot written to"
                     SKIP_RETURN_CODE 77 LABELS window FIXTURES_SETUP rakmoor_client_screenshot)
add_test(NAME rakmoor_client_screenshot_check
         COMMAND rakmoor_check_client_screenshot ${CMAKE_CURRENT_BINARY_DIR}/client.png)
set_tests_properties(rakmoor_client_screenshot_check PROPERTIES LABELS window FIXTURES_REQUIRED rakmoor_client_screenshot)

# "Find match" to a real room: the scripted game server, apps/roomserver and the client on
# 127.0.0.1, from the road to the match's first verified frame (tests/client-room.sh).
if(TARGET rk_fake_servers)  # roomserver is made beside rakmoor in every build that makes rakmoor
  add_test(NAME rakmoor_client_find_match_room
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/client-room.sh $<TARGET_FILE:roomserver> $<TARGET_FILE:rakmoor>
            $<TARGET_FILE:rk_fake_servers> ${CMAKE_CURRENT_BINARY_DIR}/client-room)
  set_tests_properties(rakmoor_client_find_match_room PROPERTIES TIMEOUT 180)
  # The relay killed mid-match and started again: the match comes back (tests/client-room-restart.sh).
  add_test(NAME rakmoor_client_room_restart
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/client-room-restart.sh $<TARGET_FILE:roomserver> $<TARGET_FILE:rakmoor>
            $<TARGET_FILE:rk_fake_servers> ${CMAKE_CURRENT_BINARY_DIR}/client-room-restart)
  set_tests_properties(rakmoor_client_room_restart PROPERTIES TIMEOUT 240)
endif()
# Keys and mouse by script in the offline trial: W held 2 s moves the local character up, a left
# click right of it fires robot skill 1; a malformed script is refused with its line.
add_test(NAME rakmoor_client_input_script
         COMMAND rakmoor client --headless --frames 300 --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/walk-up.input
         --data ${CMAKE_CURRENT_BINARY_DIR}/client-script-data)
set_tests_properties(rakmoor_client_input_script PROPERTIES
                     PASS_REGULAR_EXPRESSION "at least 1 unit along \\+Y; robot skill 1 cooling down")
add_test(NAME rakmoor_client_input_script_refused
         COMMAND rakmoor client --headless --frames 10 --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/bad.input)
set_tests_properties(rakmoor_client_input_script_refused PROPERTIES PASS_REGULAR_EXPRESSION "input script line 3: unknown event kind")
# The same script in a window, with a screenshot of the HUD kept beside the build.
add_test(NAME rakmoor_client_input_script_window
         COMMAND rakmoor client --frames 300 --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/walk-up.input
         --screenshot ${CMAKE_CURRENT_BINARY_DIR}/client-input-script.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-script-window-data)
set_tests_properties(rakmoor_client_input_script_window PROPERTIES LABELS window SKIP_REGULAR_EXPRESSION "cannot open a window"
                     PASS_REGULAR_EXPRESSION "at least 1 unit along \\+Y; robot skill 1 cooling down.*screenshot written to|screenshot written to.*at least 1 unit along \\+Y; robot skill 1 cooling down")

# Bad options and unplayable content end the run before a window opens: one line, exit 2 (1 for
# content; the match runner and the main loop exit 1 on a bad option, 2 on a refused match), for
# the client, the result preview, the match runner and the main loop; --help lists every option
# of every command (tests/client-options.sh, a table of cases).
add_test(NAME rakmoor_client_options
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/client-options.sh $<TARGET_FILE:rakmoor> ${PROJECT_SOURCE_DIR}
                 ${PROJECT_BINARY_DIR}/content/sample ${CMAKE_CURRENT_BINARY_DIR}/client-options)
set_tests_properties(rakmoor_client_options PROPERTIES TIMEOUT 180)
# A window keeps game time with the wall clock: the engine's and the match's clocks of 300
# frames match the wall time within a tolerance (tests/client-clock.sh; skipped without a display).
add_test(NAME rakmoor_client_clock_window
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/client-clock.sh $<TARGET_FILE:rakmoor> ${CMAKE_CURRENT_BINARY_DIR}/client-clock)
set_tests_properties(rakmoor_client_clock_window PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS window)
# Offline dead ends and scene-counted script lines: the trial's Exit tapped 150 frames after the
# trial scene's activation leads to the lobby; Start tapped 30 frames after the lobby's
# activation starts no search: an offline account has no pilot, so the start button is grey and
# dead.
add_test(NAME rakmoor_client_offline_lobby
         COMMAND rakmoor client --headless --frames 300 --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/offline-lobby.input
         --data ${CMAKE_CURRENT_BINARY_DIR}/client-offline-lobby-data)
set_tests_properties(rakmoor_client_offline_lobby PROPERTIES TIMEOUT 120
  PASS_REGULAR_EXPRESSION "\\[151\\] input @Scenes/Experience 150 mousedown left 127 422.*scene Lobby.*input @Lobby 30 mousedown left 877 52.*active scene 'Lobby'"
  FAIL_REGULAR_EXPRESSION "match Finding")
