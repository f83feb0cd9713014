# libFuzzer runs: one CTest entry builds the fuzzers with clang++ (a small project of their own
# under tests/fuzz), then each target runs briefly (20 s, label "fuzz": part of every test run and
# CI) and at length (10 min, label "fuzz-long": only `ctest --preset fuzz-long` runs them).
find_program(RUNSHOT_CLANGXX clang++)
if(RUNSHOT_CLANGXX)
  set(RUNSHOT_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
  add_test(NAME fuzz_build
           COMMAND ${CMAKE_COMMAND} -DFUZZ_SOURCE_DIR=${CMAKE_SOURCE_DIR}/tests/fuzz -DFUZZ_BINARY_DIR=${RUNSHOT_FUZZ_DIR}
                   -DFUZZ_GENERATOR=${CMAKE_GENERATOR} -P ${CMAKE_SOURCE_DIR}/tests/fuzz/build.cmake)
  set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP runshot_fuzzers TIMEOUT 1800 LABELS fuzz)
  # target:corpus:seeds:longest input (the seeds in the source tree are only read; new inputs go to
  # the build folder). The shipped levels run past 8 KiB: their fuzzers take them whole.
  foreach(kind scene_loader:scene:tests/fuzz/corpus/scene:8192 game_scene:game_scene:assets/scenes:32768
               woken_scene:woken_scene:assets/scenes:32768 plain_record:record:tests/fuzz/corpus/record:8192
               tuning:tuning:tests/fuzz/corpus/tuning:8192)
    string(REPLACE ":" ";" parts ${kind})
    list(GET parts 0 target)
    list(GET parts 1 corpus)
    list(GET parts 2 seeds)
    list(GET parts 3 longest)
    set(dict)
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/fuzz/${corpus}.dict)
      set(dict -dict=${CMAKE_SOURCE_DIR}/tests/fuzz/${corpus}.dict)
    endif()
    # -timeout is per input: far above any input's time on a busy machine, so only a real hang trips it.
    set(run ${RUNSHOT_FUZZ_DIR}/${target}_fuzzer -timeout=60 -rss_limit_mb=2048 -max_len=${longest} -print_final_stats=1
            ${dict} -artifact_prefix=${RUNSHOT_FUZZ_DIR}/ ${RUNSHOT_FUZZ_DIR}/corpus/${corpus} ${CMAKE_SOURCE_DIR}/${seeds})
    add_test(NAME fuzz_${target} COMMAND ${run} -max_total_time=20)
    set_tests_properties(fuzz_${target} PROPERTIES FIXTURES_REQUIRED runshot_fuzzers TIMEOUT 600 LABELS fuzz)
    # Only with `-C FuzzLong` (what the fuzz-long preset passes): never part of a plain run.
    add_test(NAME fuzz_long_${target} CONFIGURATIONS FuzzLong COMMAND ${run} -max_total_time=600)
    set_tests_properties(fuzz_long_${target} PROPERTIES FIXTURES_REQUIRED runshot_fuzzers TIMEOUT 1800
                                                        LABELS fuzz-long)
  endforeach()
endif()
