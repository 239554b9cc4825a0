# The offline trial in a window resized to portrait (500 x 700): the HUD follows the window (its
# corner panels and buttons drawn in the new window's corners, text in them) and a tap on the
# trial panel's Exit button, where it is drawn now, presses it and leads to the lobby. Run under
# xvfb-run where it exists.
if(NOT TARGET rk_client_Game_UI_Match OR NOT TARGET rakmoor_check_lobby_text)
  return()
endif()
find_program(RK_XVFB_RUN xvfb-run)
if(NOT RK_XVFB_RUN)
  return()
endif()
add_test(NAME rakmoor_client_trial_resize_screenshot
  COMMAND ${RK_XVFB_RUN} -a $<TARGET_FILE:rakmoor> client --frames 200
          --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/trial-resize.input
          --screenshot ${CMAKE_CURRENT_BINARY_DIR}/trial-portrait.png --data ${CMAKE_CURRENT_BINARY_DIR}/trial-resize-data)
set_tests_properties(rakmoor_client_trial_resize_screenshot PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "screenshot written to"
                     LABELS window FIXTURES_SETUP rakmoor_trial_resize_screenshot)
# Light text in the trial panels by the top-left corner ("DPS", "Exit", "Cheats", "Lv.1" at the
# panel's right edge, "No cooldowns" at its foot) in a 500 x 700 picture. The script's Exit tap
# comes after the last frame of this run.
add_test(NAME rakmoor_client_trial_resize_screenshot_check
  COMMAND rakmoor_check_lobby_text ${CMAKE_CURRENT_BINARY_DIR}/trial-portrait.png --size 500x700
          70,55,55,25 135,140,60,30 120,185,90,25 228,230,50,25 95,382,140,25)
set_tests_properties(rakmoor_client_trial_resize_screenshot_check PROPERTIES LABELS window
                     FIXTURES_REQUIRED rakmoor_trial_resize_screenshot)
add_test(NAME rakmoor_client_trial_resize_tap
  COMMAND ${RK_XVFB_RUN} -a $<TARGET_FILE:rakmoor> client --frames 600 --until Lobby
          --input-script ${CMAKE_CURRENT_SOURCE_DIR}/tests/trial-resize.input --data ${CMAKE_CURRENT_BINARY_DIR}/trial-resize-tap-data)
set_tests_properties(rakmoor_client_trial_resize_tap PROPERTIES TIMEOUT 300 LABELS window)
