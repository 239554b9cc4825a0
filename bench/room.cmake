rk_bench(bench_room SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_room.cpp DEPS rk_platform_lockstepnet)
