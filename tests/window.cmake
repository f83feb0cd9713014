# The window fed the events a system sends (tests/window/*.cpp): a program linked with the game
# and the window library, each test run under its own virtual X server (label "window", kept out of
# the sanitizer run with the other window tests).
if(RUNSHOT_WINDOW)
  file(GLOB RUNSHOT_WINDOW_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/window/*.cpp)
  add_executable(window_tests ${RUNSHOT_WINDOW_TEST_SOURCES})
  target_compile_options(window_tests PRIVATE ${RUNSHOT_WARNINGS})
  target_include_directories(window_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(window_tests PRIVATE -Wl,--whole-archive runshot_game runshot_platform -Wl,--no-whole-archive
                                             runshot_gl runshot_sdl_audio GTest::gtest GTest::gtest_main)
  add_dependencies(window_tests runshot_font)
  # The tests, and their listing, run inside xvfb-run.
  set_target_properties(window_tests PROPERTIES CROSSCOMPILING_EMULATOR "xvfb-run;-a;-s;-screen 0 1080x1920x24")
  gtest_discover_tests(window_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS window)
endif()
