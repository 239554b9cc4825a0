# The reveal previews "Scenes/Test/_Test_BoxOpen", "Scenes/Test/_Test_ItemGain" and
# "Scenes/Test/_Test_ItemGainSpecial" in `rakmoor run --scene NAME` (built with RK_DEVELOPER_TOOLS).
if(TARGET rk_client_Test)
  target_link_libraries(rakmoor PRIVATE rk_client_Test)
  target_compile_definitions(rakmoor PRIVATE RK_REVEAL_PREVIEWS)
endif()

# The normal item gain in a window once its texts have slid in (skipped without a display).
if(TARGET rk_client_Test)
  add_test(NAME rakmoor_run_item_gain_preview_screenshot
    COMMAND $<TARGET_FILE:rakmoor> run --scene Scenes/Test/_Test_ItemGain --frames 150
            --screenshot ${CMAKE_CURRENT_BINARY_DIR}/item-gain-preview.png)
  set_tests_properties(rakmoor_run_item_gain_preview_screenshot PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "screenshot written to"
                       SKIP_REGULAR_EXPRESSION "cannot open a window" LABELS window)
endif()
