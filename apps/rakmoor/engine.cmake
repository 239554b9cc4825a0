target_link_libraries(rakmoor PRIVATE rk_platform_engine rk_platform_tween)
add_test(NAME rakmoor_run_headless COMMAND rakmoor run --frames 5)
set_tests_properties(rakmoor_run_headless PROPERTIES PASS_REGULAR_EXPRESSION "frames 5, active scene")
target_link_libraries(rakmoor PRIVATE rk_platform_engine_window)
# The window backend end to end under a display (scripts/test.sh runs the window tests under
# Xvfb). Without a display the command exits with 77, which CTest counts as skipped unless
# RK_REQUIRE_DISPLAY=1 makes a missing display a failure.
add_test(NAME rakmoor_run_window COMMAND rakmoor run --window --frames 30 --scene EngineDemo)
set_tests_properties(rakmoor_run_window PROPERTIES PASS_REGULAR_EXPRESSION "frames 30, active scene 'EngineDemo'"
                     SKIP_RETURN_CODE 77 LABELS window)

# `rakmoor run --screenshot` writes the last frame of the world demo; the checker reads it back
# (not one colour, the token in place). A file that cannot be written fails with exit 1.
add_executable(rakmoor_check_screenshot ${CMAKE_CURRENT_SOURCE_DIR}/tests/CheckScreenshot.cpp)
find_package(PkgConfig REQUIRED)
pkg_check_modules(RK_SDL2_IMAGE REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
target_link_libraries(rakmoor_check_screenshot PRIVATE PkgConfig::RK_SDL2_IMAGE)
target_compile_options(rakmoor_check_screenshot PRIVATE ${RK_WARNINGS})
add_test(NAME rakmoor_run_screenshot
  COMMAND rakmoor run --scene WorldDemo --frames 5 --screenshot ${CMAKE_CURRENT_BINARY_DIR}/world.png)
set_tests_properties(rakmoor_run_screenshot PROPERTIES PASS_REGULAR_EXPRESSION "screenshot written to"
                     SKIP_RETURN_CODE 77 LABELS window FIXTURES_SETUP rakmoor_screenshot)
add_test(NAME rakmoor_run_screenshot_check COMMAND rakmoor_check_screenshot ${CMAKE_CURRENT_BINARY_DIR}/world.png)
set_tests_properties(rakmoor_run_screenshot_check PROPERTIES LABELS window FIXTURES_REQUIRED rakmoor_screenshot)
add_test(NAME rakmoor_run_screenshot_unwritable
  COMMAND rakmoor run --scene WorldDemo --frames 2 --screenshot ${CMAKE_CURRENT_BINARY_DIR}/no-such-folder/world.png)
set_tests_properties(rakmoor_run_screenshot_unwritable PROPERTIES WILL_FAIL TRUE SKIP_RETURN_CODE 77 LABELS window)
