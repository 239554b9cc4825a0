# The "WidgetGallery" scene of `rakmoor run --scene WidgetGallery`.
target_link_libraries(rakmoor PRIVATE rk_client_WidgetGallery)
add_test(NAME rakmoor_run_widget_gallery COMMAND rakmoor run --scene WidgetGallery --frames 10)
set_tests_properties(rakmoor_run_widget_gallery PROPERTIES PASS_REGULAR_EXPRESSION "frames 10, active scene 'WidgetGallery'"
                     FAIL_REGULAR_EXPRESSION "cannot start|error:")
add_test(NAME rakmoor_run_widget_gallery_screenshot
  COMMAND rakmoor run --scene WidgetGallery --frames 10 --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery.png)
set_tests_properties(rakmoor_run_widget_gallery_screenshot PROPERTIES PASS_REGULAR_EXPRESSION "screenshot written to"
                     SKIP_RETURN_CODE 77 LABELS window)
