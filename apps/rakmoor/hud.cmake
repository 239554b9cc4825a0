# The world displays in the offline battle royale: a screenshot a few seconds in shows the
# followed character's own HP bar over it (run under xvfb-run where it exists).
if(NOT TARGET rk_client_Game_UI_Match)
  return()
endif()
find_program(RK_XVFB_RUN xvfb-run)
if(NOT TARGET PkgConfig::RK_SDL2_IMAGE OR NOT RK_XVFB_RUN)
  return()
endif()
add_executable(rakmoor_check_hud_screenshot ${CMAKE_CURRENT_SOURCE_DIR}/tests/CheckHudScreenshot.cpp)
target_link_libraries(rakmoor_check_hud_screenshot PRIVATE PkgConfig::RK_SDL2_IMAGE)
target_compile_options(rakmoor_check_hud_screenshot PRIVATE ${RK_WARNINGS})
add_test(NAME rakmoor_client_hud_screenshot
  COMMAND ${RK_XVFB_RUN} -a $<TARGET_FILE:rakmoor> client --rules 1 --bots 17 --frames 600
          --screenshot ${CMAKE_CURRENT_BINARY_DIR}/battle-royale-hud.png --data ${CMAKE_CURRENT_BINARY_DIR}/client-hud-data)
set_tests_properties(rakmoor_client_hud_screenshot PROPERTIES TIMEOUT 300 PASS_REGULAR_EXPRESSION "screenshot written to"
                     LABELS window FIXTURES_SETUP rakmoor_hud_screenshot)
add_test(NAME rakmoor_client_hud_screenshot_check
  COMMAND rakmoor_check_hud_screenshot ${CMAKE_CURRENT_BINARY_DIR}/battle-royale-hud.png)
set_tests_properties(rakmoor_client_hud_screenshot_check PROPERTIES LABELS window FIXTURES_REQUIRED rakmoor_hud_screenshot)
