# The demo scene drawn under Xvfb and checked pixel by pixel (tests/render/ScreenshotCheckTest.cpp).
target_link_libraries(runshot_tests PRIVATE stb)
if(RUNSHOT_WINDOW)
  add_test(NAME render_screenshot COMMAND runshot_tests --gtest_filter=RenderScreenshot.*)
  set_tests_properties(render_screenshot PROPERTIES ENVIRONMENT RUNSHOT_SCREENSHOT_TEST=1 TIMEOUT 120 LABELS window)
endif()
