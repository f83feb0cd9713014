# The stores built as a build without threads has them (RUNSHOT_NO_THREADS, the browser's way):
# their sources compiled again on their own with it, and tests that no thread is started and that
# nothing acknowledged is lost.
set(RUNSHOT_NOTHREADS_SOURCES
    platform/core/Log.cpp platform/services/AnalyticsEvent.cpp platform/services/EventWriter.cpp
    platform/services/JournalFiles.cpp platform/services/PrefsCache.cpp platform/services/PrefsStore.cpp
    platform/services/PrefsWriter.cpp platform/services/ProgressDatabase.cpp
    platform/services/SqlitePrefsStore.cpp platform/services/SqliteStatement.cpp platform/services/StoreWriter.cpp)
list(TRANSFORM RUNSHOT_NOTHREADS_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
add_executable(runshot_nothreads_tests ${CMAKE_SOURCE_DIR}/tests/nothreads/NoThreadsTest.cpp ${RUNSHOT_NOTHREADS_SOURCES})
target_compile_options(runshot_nothreads_tests PRIVATE ${RUNSHOT_WARNINGS})
target_compile_definitions(runshot_nothreads_tests PRIVATE RUNSHOT_NO_THREADS=1)
target_include_directories(runshot_nothreads_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(runshot_nothreads_tests PRIVATE SQLite::SQLite3 GTest::gtest GTest::gtest_main)
gtest_discover_tests(runshot_nothreads_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
