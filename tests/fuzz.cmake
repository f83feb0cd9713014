# libFuzzer runs of the scene loader and the plain-record reader: one CTest entry builds them with
# clang++ (a small project of their own under tests/fuzz), then each runs 60 s on its seed corpus.
find_program(RUNSHOT_CLANGXX clang++)
if(RUNSHOT_CLANGXX)
  set(RUNSHOT_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
  add_test(NAME fuzz_build
           COMMAND ${CMAKE_COMMAND} -DFUZZ_SOURCE_DIR=${CMAKE_SOURCE_DIR}/tests/fuzz -DFUZZ_BINARY_DIR=${RUNSHOT_FUZZ_DIR}
                   -DFUZZ_GENERATOR=${CMAKE_GENERATOR} -P ${CMAKE_SOURCE_DIR}/tests/fuzz/build.cmake)
  set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP runshot_fuzzers TIMEOUT 1200 LABELS fuzz)
  foreach(kind scene_loader:scene plain_record:record)
    string(REPLACE ":" ";" parts ${kind})
    list(GET parts 0 target)
    list(GET parts 1 corpus)
    set(dict)
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/fuzz/${corpus}.dict)
      set(dict -dict=${CMAKE_SOURCE_DIR}/tests/fuzz/${corpus}.dict)
    endif()
    # New inputs go to the build folder's corpus; the seeds in the source tree are only read.
    add_test(NAME fuzz_${target}
             COMMAND ${RUNSHOT_FUZZ_DIR}/${target}_fuzzer -max_total_time=60 -timeout=10 -rss_limit_mb=2048 -max_len=8192
                     -print_final_stats=1 ${dict} -artifact_prefix=${RUNSHOT_FUZZ_DIR}/ ${RUNSHOT_FUZZ_DIR}/corpus/${corpus}
                     ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${corpus})
    set_tests_properties(fuzz_${target} PROPERTIES FIXTURES_REQUIRED runshot_fuzzers TIMEOUT 300 LABELS fuzz)
  endforeach()
endif()
