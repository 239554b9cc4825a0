# bench_match_client: a frame of the offline client's 18-player battle royale, set up as the
# client sets up its match scene, against its tick, and the frame's heap allocations.
if(TARGET rk_client_Game_UI_IngameCanvas AND TARGET rk_client_Model_Ingame_Pilots AND TARGET rk_client_Scene_Lifecycle
   AND TARGET rk_client_Tutorial AND TARGET rk_client_Model_Outgame AND TARGET rk_client_Game_Views)
  rk_bench(bench_match_client SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_match_client.cpp ${CMAKE_CURRENT_LIST_DIR}/CountingAllocator.cpp
           DEPS rk_client_Scene_Lifecycle rk_client_Game_UI_IngameCanvas rk_client_Game_UI_Match rk_client_Tutorial rk_client_Model_Outgame
                rk_client_Model_Ingame_Pilots rk_client_Game_Views rk_client_Game rk_sim_flow rk_platform_tween rk_platform_content)
  target_link_libraries(bench_match_client PRIVATE benchmark::benchmark_main)
  target_compile_definitions(bench_match_client PRIVATE RK_SAMPLE_CONTENT_DIR="${CMAKE_BINARY_DIR}/content/sample")
  if(TARGET content_sample)
    add_dependencies(bench_match_client content_sample)
  endif()
endif()
