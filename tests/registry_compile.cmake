# A member of a type the field registry cannot read is a compile error with a message saying
# which types it reads (tests/io/UnreadableField.cc must not compile).
add_test(NAME field_registry_refuses_unreadable_members
         COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
                 "-I$<JOIN:$<TARGET_PROPERTY:runshot_platform,INCLUDE_DIRECTORIES>,;-I>"
                 ${CMAKE_SOURCE_DIR}/tests/io/UnreadableField.cc
         COMMAND_EXPAND_LISTS)
set_tests_properties(field_registry_refuses_unreadable_members PROPERTIES
                     PASS_REGULAR_EXPRESSION "the field registry cannot read members of this type: it reads bool, int, float")
