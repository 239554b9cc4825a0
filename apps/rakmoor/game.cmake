# The match scenes for `rakmoor run --scene Scenes/<map>` (built where the account model is).
if(TARGET rk_client_Game)
  target_link_libraries(rakmoor PRIVATE rk_client_Game)
  target_compile_definitions(rakmoor PRIVATE RK_GAME_SCENES=1)
  add_test(NAME rakmoor_run_match_scene COMMAND rakmoor run --scene Scenes/Battleground --frames 300)
  set_tests_properties(rakmoor_run_match_scene PROPERTIES PASS_REGULAR_EXPRESSION "active scene 'Scenes/Battleground'"
                       FAIL_REGULAR_EXPRESSION "(^|\n)error: ")
endif()
