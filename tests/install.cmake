# The game outside its source tree (tests/install/): installed into a temporary prefix and played
# from elsewhere, and both packages made and listed. Labels "install" and "package"; the sanitizer
# run leaves them to the release run (they test the layout, not the memory).
add_test(NAME installed_game_plays_from_anywhere
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/installed_game_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(installed_game_plays_from_anywhere PROPERTIES TIMEOUT 300 LABELS install)
find_program(RUNSHOT_DPKG_DEB dpkg-deb)
if(RUNSHOT_DPKG_DEB)
  add_test(NAME packages_hold_the_game COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/packages_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(packages_hold_the_game PROPERTIES TIMEOUT 300 LABELS package)
endif()
