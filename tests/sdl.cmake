# The seams SDL2 serves (tests/sdl/*.cpp): a program of their own, linked with the SDL library and
# the game; none of them needs a display.
if(RUNSHOT_WINDOW)
  file(GLOB RUNSHOT_SDL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/sdl/*.cpp)
  add_executable(sdl_tests ${RUNSHOT_SDL_TEST_SOURCES})
  target_compile_options(sdl_tests PRIVATE ${RUNSHOT_WARNINGS})
  target_include_directories(sdl_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # The game whole, so that the shipped levels load through the SDL reader.
  target_link_libraries(sdl_tests PRIVATE -Wl,--whole-archive runshot_game runshot_platform -Wl,--no-whole-archive
                                          runshot_sdl GTest::gtest GTest::gtest_main)
  gtest_discover_tests(sdl_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endif()
