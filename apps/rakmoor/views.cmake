# The match views in `rakmoor run`: the match scenes (registered by game.cmake's part) get the
# views (RegisterMatchViews), and a screenshot of a match scene gets its view report beside it.
if(TARGET rk_client_Game)
  target_link_libraries(rakmoor PRIVATE rk_client_Game rk_client_Game_UI_Match rk_client_Game_Views rk_client_Game_UI_IngameCanvas)
  target_compile_definitions(rakmoor PRIVATE RK_MATCH_VIEWS)
  # The robots and pilots of the match (their stand-in templates and the unit models' scene hook).
  if(TARGET rk_client_Model_Ingame_Pilots)
    target_link_libraries(rakmoor PRIVATE rk_client_Model_Ingame_Pilots)
    target_compile_definitions(rakmoor PRIVATE RK_UNIT_MODELS)
  endif()
else()
  return()
endif()

# The match scene in a window: the screenshot shows each visible player's unit token at its
# projected position (the run writes the view report beside the picture).
add_executable(rakmoor_check_match_screenshot ${CMAKE_CURRENT_SOURCE_DIR}/tests/CheckMatchScreenshot.cpp)
target_link_libraries(rakmoor_check_match_screenshot PRIVATE PkgConfig::RK_SDL2_IMAGE)
target_compile_options(rakmoor_check_match_screenshot PRIVATE ${RK_WARNINGS})
add_test(NAME rakmoor_run_match_screenshot
  COMMAND rakmoor run --window --scene Scenes/Battleground --frames 150 --screenshot ${CMAKE_CURRENT_BINARY_DIR}/battleground.png)
set_tests_properties(rakmoor_run_match_screenshot PROPERTIES PASS_REGULAR_EXPRESSION "screenshot written to"
                     SKIP_RETURN_CODE 77 LABELS window FIXTURES_SETUP rakmoor_match_screenshot)
add_test(NAME rakmoor_run_match_screenshot_check
  COMMAND rakmoor_check_match_screenshot ${CMAKE_CURRENT_BINARY_DIR}/battleground.png ${CMAKE_BINARY_DIR}/content/sample)
set_tests_properties(rakmoor_run_match_screenshot_check PROPERTIES LABELS window FIXTURES_REQUIRED rakmoor_match_screenshot
                     SKIP_RETURN_CODE 77)

# The world objects of the match scene in a hidden software-rendered window (skipped without a
# display, like the window backend's own pixel tests): the match camera put over an item, a
# crate, the locomotive and an air drop's ground marker finds each one's picture colour there.
rk_tests_wanted(rk_world_pixels_wanted)
if(rk_world_pixels_wanted AND TARGET rk_client_Game_Views AND TARGET PkgConfig::RK_SDL2_IMAGE)
  add_executable(rakmoor_world_object_pixels ${CMAKE_CURRENT_SOURCE_DIR}/tests/WorldObjectPixelTest.cpp
                 ${PROJECT_SOURCE_DIR}/platform/engine/window/tests/SystemLeaks.cpp)
  target_link_libraries(rakmoor_world_object_pixels PRIVATE rk_client_Game rk_client_Game_Views rk_client_Game_UI_Match
                        rk_client_Game_UI_IngameCanvas rk_platform_engine_window rk_platform_tween PkgConfig::RK_SDL2_IMAGE
                        GTest::gtest GTest::gtest_main)
  if(TARGET rk_client_Model_Ingame_Pilots)
    target_link_libraries(rakmoor_world_object_pixels PRIVATE rk_client_Model_Ingame_Pilots)
    target_compile_definitions(rakmoor_world_object_pixels PRIVATE RK_UNIT_MODELS)
  endif()
  target_compile_definitions(rakmoor_world_object_pixels PRIVATE RK_SAMPLE_CONTENT_DIR="${CMAKE_BINARY_DIR}/content/sample")
  target_compile_options(rakmoor_world_object_pixels PRIVATE ${RK_WARNINGS})
  # The sample content is made in content/, which is added after apps/ (and may be left out).
  function(rk_world_pixels_wait_for_content)
    if(TARGET content_sample)
      add_dependencies(rakmoor_world_object_pixels content_sample)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL rk_world_pixels_wait_for_content)
  gtest_discover_tests(rakmoor_world_object_pixels WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "RK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS window DISCOVERY_TIMEOUT 60)
endif()
