# The SDL2 sound device has its own test program linked with the SDL library; its sources are
# compiled out of runshot_tests. The tests run it with SDL's dummy driver: no sound card needed.
if(RUNSHOT_WINDOW)
  file(GLOB RUNSHOT_SDL_AUDIO_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/audio/sdl/*.cpp)
  add_executable(audio_sdl_tests ${RUNSHOT_SDL_AUDIO_TEST_SOURCES})
  target_compile_options(audio_sdl_tests PRIVATE ${RUNSHOT_WARNINGS})
  target_link_libraries(audio_sdl_tests PRIVATE runshot_sdl_audio GTest::gtest GTest::gtest_main)
  gtest_discover_tests(audio_sdl_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  # The window with sound: a short play under Xvfb opens SDL's dummy sound device.
  add_test(NAME play_with_dummy_sound
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/audio/play_with_dummy_sound.sh $<TARGET_FILE:runshot>)
  set_tests_properties(play_with_dummy_sound PROPERTIES TIMEOUT 120 LABELS window)
endif()
