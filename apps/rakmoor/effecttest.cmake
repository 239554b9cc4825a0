# The developer scene "EffectTest" in `rakmoor run --scene EffectTest` (built with RK_DEVELOPER_TOOLS).
if(TARGET rk_client_Scene_EffectTest)
  target_link_libraries(rakmoor PRIVATE rk_client_Scene_EffectTest)
  target_compile_definitions(rakmoor PRIVATE RK_EFFECT_TEST)
endif()
