rk_bench(bench_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_window.cpp DEPS rk_platform_engine_window)
