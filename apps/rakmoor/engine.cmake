target_link_libraries(rakmoor PRIVATE rk_platform_engine rk_platform_tween)
add_test(NAME rakmoor_run_headless COMMAND rakmoor run --frames 5)
set_tests_properties(rakmoor_run_headless PROPERTIES PASS_REGULAR_EXPRESSION "frames 5, active scene")
