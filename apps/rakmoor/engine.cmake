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
