# Long runs of the whole game through the runshot command (label "soak"): a thousand autoplayed
# levels (a hundred under the sanitizers) and the memory they hold, and kills at random moments
# during autoplay. A program of their own, so that CTest can label them; the release and the
# sanitizer runs both take them.
file(GLOB RUNSHOT_SOAK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/soak/*.cpp)
add_executable(runshot_soak_tests ${RUNSHOT_SOAK_SOURCES})
target_compile_options(runshot_soak_tests PRIVATE ${RUNSHOT_WARNINGS})
target_include_directories(runshot_soak_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(runshot_soak_tests PRIVATE nlohmann_json::nlohmann_json SQLite::SQLite3 GTest::gtest GTest::gtest_main)
target_compile_definitions(runshot_soak_tests PRIVATE RUNSHOT_BINARY="$<TARGET_FILE:runshot>")
add_dependencies(runshot_soak_tests runshot)
# The longest tests of a run: COST starts them first, so they overlap the rest instead of ending it.
gtest_discover_tests(runshot_soak_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 1500 LABELS soak COST 1000)
