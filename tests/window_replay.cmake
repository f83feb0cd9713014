# A recorded window run (Xvfb, real mouse and keys from xdotool) replays headless to the same state.
if(RUNSHOT_WINDOW)
  add_test(NAME window_run_replays_to_the_same_state
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/window_replay_test.sh $<TARGET_FILE:runshot>)
  set_tests_properties(window_run_replays_to_the_same_state PROPERTIES TIMEOUT 180 LABELS window)
endif()
