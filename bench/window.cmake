# bench_window: the window backend's drawing against direct SDL calls; with the client's match
# libraries also over the recorded draw list of the client's match (bench_window_match.cpp).
if(TARGET rk_client_Game_UI_IngameCanvas AND TARGET rk_client_Model_Ingame_Pilots AND TARGET rk_client_Scene_Lifecycle
   AND TARGET rk_client_Tutorial AND TARGET rk_client_Model_Outgame AND TARGET rk_client_Game_Views)
  rk_bench(bench_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_window.cpp ${CMAKE_CURRENT_LIST_DIR}/bench_window_match.cpp
           DEPS rk_platform_engine_window rk_client_Scene_Lifecycle rk_client_Game_UI_IngameCanvas rk_client_Game_UI_Match rk_client_Tutorial
                rk_client_Model_Outgame rk_client_Model_Ingame_Pilots rk_client_Game_Views rk_client_Game rk_sim_flow rk_platform_tween
                rk_platform_content)
  target_compile_definitions(bench_window PRIVATE RK_SAMPLE_CONTENT_DIR="${CMAKE_BINARY_DIR}/content/sample")
  if(TARGET content_sample)
    add_dependencies(bench_window content_sample)
  endif()
else()
  rk_bench(bench_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_window.cpp DEPS rk_platform_engine_window)
endif()
