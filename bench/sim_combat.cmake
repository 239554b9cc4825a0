# bench_sim_combat: one executable of every bench/bench_sim_combat*.cpp (Google Benchmark's own
# main), so each group of the combat rules adds its benchmarks in a file of its own.
file(GLOB rk_bench_sim_combat_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/bench_sim_combat*.cpp)
rk_bench(bench_sim_combat SOURCES ${rk_bench_sim_combat_sources} DEPS rk_sim_combat rk_tests_support_match)
target_link_libraries(bench_sim_combat PRIVATE benchmark::benchmark_main)
