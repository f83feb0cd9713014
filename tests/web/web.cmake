# The browser test: the page played in headless Chromium (scripts/web.sh test).
add_test(NAME web_browser COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/browser_test.mjs ${CMAKE_BINARY_DIR})
set_tests_properties(web_browser PROPERTIES LABELS web TIMEOUT 300)
