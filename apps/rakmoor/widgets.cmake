# The "WidgetGallery" scene of `rakmoor run --scene WidgetGallery`.
target_link_libraries(rakmoor PRIVATE rk_client_WidgetGallery)
add_test(NAME rakmoor_run_widget_gallery COMMAND rakmoor run --scene WidgetGallery --frames 10)
set_tests_properties(rakmoor_run_widget_gallery PROPERTIES PASS_REGULAR_EXPRESSION "frames 10, active scene 'WidgetGallery'"
                     FAIL_REGULAR_EXPRESSION "cannot start|error:")
add_test(NAME rakmoor_run_widget_gallery_screenshot
  COMMAND rakmoor run --scene WidgetGallery --frames 10 --screenshot ${CMAKE_CURRENT_BINARY_DIR}/gallery.png)
set_tests_properties(rakmoor_run_widget_gallery_screenshot PROPERTIES PASS_REGULAR_EXPRESSION "screenshot written to"
                     SKIP_RETURN_CODE 77 LABELS window)

# The gallery against its reference picture, in a hidden software-rendered window (skipped
# without a display, like the window backend's own pixel tests).
rk_tests_wanted(rk_gallery_tests_wanted)
if(rk_gallery_tests_wanted)
  # The window tests' leak-detection setting (system libraries loaded by SDL keep their memory).
  add_executable(rakmoor_gallery_pixels ${CMAKE_CURRENT_SOURCE_DIR}/tests/GalleryPixelTest.cpp
                 ${PROJECT_SOURCE_DIR}/platform/engine/window/tests/SystemLeaks.cpp)
  target_link_libraries(rakmoor_gallery_pixels PRIVATE rk_client_WidgetGallery rk_platform_engine_window rk_platform_tween
                        GTest::gtest GTest::gtest_main)
  target_compile_options(rakmoor_gallery_pixels PRIVATE ${RK_WARNINGS})
  gtest_discover_tests(rakmoor_gallery_pixels WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "RK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS window DISCOVERY_TIMEOUT 60)
endif()
