# bench_match_views: a frame of the 18-player sample match's views against its tick (the match
# scene, where the client's match views are built).
if(TARGET rk_client_Game_Views AND TARGET rk_client_Game_UI_Match)
  rk_bench(bench_match_views SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_match_views.cpp ${CMAKE_CURRENT_LIST_DIR}/CountingAllocator.cpp DEPS rk_client_Game_UI_Match rk_client_Game rk_client_Game_Views rk_sim_flow rk_platform_content)
  target_link_libraries(bench_match_views PRIVATE benchmark::benchmark_main)
  target_compile_definitions(bench_match_views PRIVATE RK_SAMPLE_CONTENT_DIR="${CMAKE_BINARY_DIR}/content/sample")
  if(TARGET content_sample)
    add_dependencies(bench_match_views content_sample)
  endif()
endif()
