# The level scaffold under tools/ (tests/tools/make_levels_test.sh).
add_test(NAME make_levels_scaffolds_without_overwriting
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/make_levels_test.sh $<TARGET_FILE:runshot>)
set_tests_properties(make_levels_scaffolds_without_overwriting PROPERTIES TIMEOUT 60)
