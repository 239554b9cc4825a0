# bench_hud: a frame of the 18-player sample match with the world displays (overhead displays
# and player groups, markers, buff row, safe-zone ring) against the same frame without them.
if(TARGET rk_client_Game_UI_Match)
  rk_bench(bench_hud SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_hud.cpp DEPS rk_client_Game_UI_Match rk_client_Game rk_platform_content)
  target_link_libraries(bench_hud PRIVATE benchmark::benchmark_main)
  target_compile_definitions(bench_hud PRIVATE RK_SAMPLE_CONTENT_DIR="${CMAKE_BINARY_DIR}/content/sample")
  if(TARGET content_sample)
    add_dependencies(bench_hud content_sample)
  endif()
endif()
