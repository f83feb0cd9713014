# The browser build (emscripten): the game as a page, runshot.js + runshot.wasm + runshot.data
# beside the project's own index.html in the build folder. scripts/web.sh configures it with the
# folder of SDL2, Bullet and SQLite compiled for the browser (RUNSHOT_WEB_PREFIX).
#
# No threads: the page runs from any static host, with no special headers. The browser owns the
# frame loop; HTTP goes through its fetch; progress lives in IndexedDB.

set(RUNSHOT_WEB_PREFIX "" CACHE PATH "Folder of SDL2, Bullet and SQLite built for the browser")
if(NOT EXISTS "${RUNSHOT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "RUNSHOT_WEB_PREFIX must name the libraries built by scripts/web.sh")
endif()

# Header-only libraries come from Debian's headers through a folder of links: adding
# /usr/include itself would bring the machine's C library headers in.
set(RUNSHOT_WEB_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${RUNSHOT_WEB_HEADERS})
foreach(dir nlohmann glm stb CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${RUNSHOT_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()

set(RUNSHOT_WEB_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers
    # The toolchain's libc++ 13 has coroutines only as std::experimental (platform/routine/Coroutine.h).
    -Wno-deprecated-experimental-coroutine)
# Exceptions are off by default in emscripten; the game's JSON reading relies on them.
set(RUNSHOT_WEB_COMMON -fexceptions)

# --- sources: the engine, the game and the app's shared parts ----------------------------------
file(GLOB_RECURSE RUNSHOT_WEB_SOURCES CONFIGURE_DEPENDS platform/*.cpp game/*.cpp)
# Desktop only: HTTP through cpp-httplib on threads, and the services' threads that drive it.
list(FILTER RUNSHOT_WEB_SOURCES EXCLUDE REGEX "platform/services/(HttpClient|Gzip|SocketBytes).cpp")
# The app: what every way of running shares, without the command line's own commands.
foreach(name GameSetup ServiceSetup Simulation SceneFiles DemoScene GameState TrackState FinaleState
             LevelTable ScriptFile StoredValues NumberText OutputFile)
  list(APPEND RUNSHOT_WEB_SOURCES ${CMAKE_SOURCE_DIR}/app/${name}.cpp)
endforeach()
file(GLOB RUNSHOT_WEB_APP_SOURCES CONFIGURE_DEPENDS app/web/*.cpp)

add_executable(runshot ${RUNSHOT_WEB_SOURCES} ${RUNSHOT_WEB_APP_SOURCES})
set_target_properties(runshot PROPERTIES SUFFIX ".js")
target_include_directories(runshot PRIVATE ${CMAKE_SOURCE_DIR} ${RUNSHOT_WEB_PREFIX}/include
                                           ${RUNSHOT_WEB_PREFIX}/include/SDL2)
target_include_directories(runshot SYSTEM PRIVATE ${RUNSHOT_WEB_HEADERS} ${RUNSHOT_WEB_PREFIX}/include/bullet)
target_compile_options(runshot PRIVATE ${RUNSHOT_WEB_WARNINGS} ${RUNSHOT_WEB_COMMON})
target_compile_definitions(runshot PRIVATE RUNSHOT_HAS_WINDOW=1 RUNSHOT_HAS_SDL=1 RUNSHOT_HAS_SDL_AUDIO=1 RUNSHOT_NO_THREADS=1)
target_precompile_headers(runshot PRIVATE <nlohmann/json.hpp> <algorithm> <functional> <memory> <string>
                          <string_view> <vector>)

# SDL2's sound needs these two of emscripten's library functions, whose `$` names CMake would
# mangle on a command line: they go through a response file.
file(WRITE ${CMAKE_BINARY_DIR}/library-functions.json "[\"$autoResumeAudioContext\",\"$dynCall\"]")
file(WRITE ${CMAKE_BINARY_DIR}/exported-functions.json
     "[\"_main\",\"_malloc\",\"_free\",\"_runshot_state\",\"_runshot_page_hidden\",\"_runshot_page_shown\",\"_runshot_frames\",\"_runshot_saves_pending\",\"_runshot_page_left\"]")

target_link_libraries(runshot PRIVATE ${RUNSHOT_WEB_PREFIX}/lib/libSDL2.a
                      ${RUNSHOT_WEB_PREFIX}/lib/libBulletDynamics.a ${RUNSHOT_WEB_PREFIX}/lib/libBulletCollision.a
                      ${RUNSHOT_WEB_PREFIX}/lib/libLinearMath.a ${RUNSHOT_WEB_PREFIX}/lib/libsqlite3.a)
target_link_options(runshot PRIVATE
  ${RUNSHOT_WEB_COMMON}
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=0
  -lidbfs.js
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json
  -sEXPORTED_FUNCTIONS=@${CMAKE_BINARY_DIR}/exported-functions.json
  -sEXPORTED_RUNTIME_METHODS=["ccall","UTF8ToString"]
  # Each preloaded folder on its own: CMake would merge repeated flags otherwise.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
  "SHELL:--exclude-file *.md")
# The preloaded files are packed at the link: a changed level or template links again.
file(GLOB_RECURSE RUNSHOT_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json)
set_property(TARGET runshot APPEND PROPERTY LINK_DEPENDS ${RUNSHOT_WEB_ASSETS})

# The page: the project's own, beside what the link makes.
foreach(file index.html page.js)
  configure_file(${CMAKE_SOURCE_DIR}/app/web/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()
configure_file(/usr/share/doc/fonts-dejavu-core/copyright ${CMAKE_BINARY_DIR}/font-licence.txt COPYONLY)

# --- the browser test ---------------------------------------------------------------------------
enable_testing()
include(${CMAKE_SOURCE_DIR}/tests/web/web.cmake)
