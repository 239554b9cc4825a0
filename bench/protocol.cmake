rk_bench(bench_protocol SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_protocol.cpp ${CMAKE_CURRENT_LIST_DIR}/CountingAllocator.cpp DEPS rk_protocol_core)
