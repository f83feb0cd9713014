# The services' tests under the thread sanitizer (preset "tsan"): the stores' writers, remote
# tuning and analytics delivery, whose threads share state with the frame thread, and the log they
# all write to. Only the engine
# is built for it, so that CI pays for little more than these tests. The preset leaves out the
# tuning ranges' test (it reads the game's table, not built here) and the two games started
# together (processes, not threads, and slow under the sanitizer).
if(NOT RUNSHOT_SANITIZE_THREAD)
  return()
endif()
file(GLOB RUNSHOT_TSAN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/services/*.cpp)
# The log, which the services' threads write to.
list(APPEND RUNSHOT_TSAN_SOURCES ${CMAKE_SOURCE_DIR}/tests/core/LogTest.cpp)
add_executable(runshot_services_tests ${RUNSHOT_TSAN_SOURCES})
target_compile_options(runshot_services_tests PRIVATE ${RUNSHOT_WARNINGS})
target_include_directories(runshot_services_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(runshot_services_tests PRIVATE -Wl,--whole-archive runshot_platform -Wl,--no-whole-archive
                                                     GTest::gtest GTest::gmock GTest::gtest_main)
gtest_discover_tests(runshot_services_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS tsan)
