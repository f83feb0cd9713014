# The window-side code (SDL2, OpenGL ES) has its own test program linked with the window library;
# its sources are compiled out of runshot_tests, which has no window. Its screenshot tests run the
# runshot command under Xvfb. Also a short `runshot play` under Xvfb with no controller connected.
if(RUNSHOT_WINDOW)
  file(GLOB RUNSHOT_GL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/render/gl/*.cpp)
  add_executable(render_gl_tests ${RUNSHOT_GL_TEST_SOURCES})
  target_compile_options(render_gl_tests PRIVATE ${RUNSHOT_WARNINGS})
  target_include_directories(render_gl_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(render_gl_tests PRIVATE runshot_gl GTest::gtest GTest::gtest_main)
  target_compile_definitions(render_gl_tests PRIVATE
    RUNSHOT_BINARY="xvfb-run -a -s '-screen 0 1080x1920x24' $<TARGET_FILE:runshot>")
  add_dependencies(render_gl_tests runshot)
  # The window build's own test program: label "window" (kept out of the sanitizer run).
  gtest_discover_tests(render_gl_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS window)
  # In a throwaway data folder, so the test never touches the player's own progress.
  add_test(NAME play_without_controller
           COMMAND sh -c "d=$(mktemp -d) && xvfb-run -a -s '-screen 0 1080x1920x24' \"$1\" --data-dir \"$d\" play --frames 20; rc=$?; rm -rf \"$d\"; exit $rc"
                   sh $<TARGET_FILE:runshot>)
  set_tests_properties(play_without_controller PROPERTIES TIMEOUT 120 LABELS window)
endif()
