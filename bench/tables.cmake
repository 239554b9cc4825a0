rk_bench(bench_tables SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_tables.cpp ${CMAKE_CURRENT_LIST_DIR}/CountingAllocator.cpp DEPS rk_tables)
