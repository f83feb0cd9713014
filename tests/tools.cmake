# The level scaffold under tools/ (tests/tools/make_levels_test.sh).
add_test(NAME make_levels_scaffolds_without_overwriting
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/make_levels_test.sh $<TARGET_FILE:runshot>)
set_tests_properties(make_levels_scaffolds_without_overwriting PROPERTIES TIMEOUT 60)

# The game against the local dev services (tools/dev_services.py): tuning, batches, the key, outages.
add_test(NAME dev_services_serve_the_game
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/tools/dev_services_test.py $<TARGET_FILE:runshot> ${CMAKE_SOURCE_DIR})
# It plays a window under Xvfb too: with the window tests, kept out of the sanitizer run.
set_tests_properties(dev_services_serve_the_game PROPERTIES TIMEOUT 120 LABELS window)
