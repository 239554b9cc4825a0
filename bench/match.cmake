# bench_match: an 18-bot battle royale of the sample content (the content_sample target's
# folder), taken to mid-match.
rk_bench(bench_match SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_match.cpp ${CMAKE_CURRENT_LIST_DIR}/CountingAllocator.cpp DEPS rk_sim_flow rk_tables rk_platform_content)
target_link_libraries(bench_match PRIVATE benchmark::benchmark_main)
target_compile_definitions(bench_match PRIVATE RK_SAMPLE_CONTENT_DIR="${CMAKE_BINARY_DIR}/content/sample")
if(TARGET content_sample)
  add_dependencies(bench_match content_sample)
endif()
