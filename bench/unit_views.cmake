# bench_unit_views: the same frame with every player shown by its robot and seated pilot (the
# unit view models and their stand-ins).
if(TARGET rk_client_Model_Ingame_Pilots AND TARGET rk_client_Game_UI_Match)
  rk_bench(bench_unit_views SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_unit_views.cpp ${CMAKE_CURRENT_LIST_DIR}/CountingAllocator.cpp DEPS rk_client_Game_UI_Match rk_client_Model_Ingame_Pilots rk_client_Game rk_sim_flow rk_platform_content)
  target_link_libraries(bench_unit_views PRIVATE benchmark::benchmark_main)
  target_compile_definitions(bench_unit_views PRIVATE RK_SAMPLE_CONTENT_DIR="${CMAKE_BINARY_DIR}/content/sample")
  if(TARGET content_sample)
    add_dependencies(bench_unit_views content_sample)
  endif()
endif()
