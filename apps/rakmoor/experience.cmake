# The trial page, opened by path from the unit info page's "Try it".
target_link_libraries(rakmoor PRIVATE rk_client_Lobby_Screen_Experience)

# The named sample account's trial page in a window, reached from the lobby through the pilot
# list and an owned pilot's page, the unit select popup opened from it and the pilot's skin mode; light-text checks of
# a few boxes (960 x 540, y from the top). Then the page's start into the trial scene. Skipped
# without a display.
if(TARGET rk_fake_servers)
  foreach(shot IN ITEMS experience experience-select experience-skins)
    add_test(NAME rakmoor_client_${shot}_screenshot
      COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
              $<TARGET_FILE:rakmoor> client --server {game} --frames 800 --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/${shot}.input
              --screenshot ${CMAKE_CURRENT_BINARY_DIR}/${shot}.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-${shot}-data)
    set_tests_properties(rakmoor_client_${shot}_screenshot PROPERTIES TIMEOUT 180 PASS_REGULAR_EXPRESSION "screenshot written to"
                         SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window FIXTURES_SETUP rakmoor_client_${shot}_screenshot)
  endforeach()
  # The page: its title, the pilot's and the robot's names, a robot skill's name.
  add_test(NAME rakmoor_client_experience_screenshot_check
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/experience.png --min-light 15
                   440,62,80,38 65,148,112,28 762,148,130,28 755,405,45,16)
  # The popup: its title and the names of the pair it was opened with.
  add_test(NAME rakmoor_client_experience-select_screenshot_check
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/experience-select.png --min-light 15
                   382,56,196,30 248,408,90,22 625,408,86,22)
  # The skin mode: its title, the pilot's name, the skin panel's title.
  add_test(NAME rakmoor_client_experience-skins_screenshot_check
           COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/experience-skins.png --min-light 15
                   368,62,225,38 65,148,112,28 458,352,44,18)
  foreach(shot IN ITEMS experience experience-select experience-skins)
    set_tests_properties(rakmoor_client_${shot}_screenshot_check PROPERTIES LABELS window FIXTURES_REQUIRED rakmoor_client_${shot}_screenshot)
  endforeach()
  # Start: the trial record of the owned pilot (level 12), then the trial scene.
  add_test(NAME rakmoor_client_experience_start
    COMMAND rk_fake_servers --script ${PROJECT_SOURCE_DIR}/tests/support/scripts/named-account.json --
            $<TARGET_FILE:rakmoor> client --server {game} --frames 1200 --until Scenes/Experience
            --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/experience-start.input --data ${CMAKE_CURRENT_BINARY_DIR}/client-experience-start-data)
  set_tests_properties(rakmoor_client_experience_start PROPERTIES TIMEOUT 180 LABELS window
                       PASS_REGULAR_EXPRESSION "ExperienceMode.PilotData\\] 12.*page ExperienceScreen.*scene Scenes/Experience"
                       SKIP_REGULAR_EXPRESSION "cannot open a window")
endif()
