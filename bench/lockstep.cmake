rk_bench(bench_lockstep SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_lockstep.cpp DEPS rk_platform_lockstep)
rk_bench(bench_lockstep_runner SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_lockstep_runner.cpp DEPS rk_platform_lockstep)
rk_bench(bench_lockstep_session SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_lockstep_session.cpp ${CMAKE_CURRENT_LIST_DIR}/CountingAllocator.cpp DEPS rk_platform_lockstep)
