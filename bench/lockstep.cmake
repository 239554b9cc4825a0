rk_bench(bench_lockstep SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_lockstep.cpp DEPS rk_platform_lockstep)
