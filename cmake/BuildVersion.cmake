# Writes OUT, the definitions of app/Version.h, from VERSION and the commit of SOURCE_DIR (when it is
# a git checkout). Run at every build; the file is rewritten only when what it says changes, so a
# build without a new commit compiles nothing again.
set(commit "")
find_program(GIT git)
if(GIT AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND ${GIT} -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(commit "")
  else()
    execute_process(COMMAND ${GIT} -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(changes)
      string(APPEND commit "+changes")
    endif()
  endif()
endif()
if(commit)
  set(text "runshot ${VERSION} (commit ${commit})")
else()
  set(text "runshot ${VERSION}")
endif()
set(source "// Made by cmake/BuildVersion.cmake at build time.
#include \"app/Version.h\"

namespace rs {

const char* ProjectVersion() { return \"${VERSION}\"; }
const char* BuildCommit() { return \"${commit}\"; }
const char* VersionText() { return \"${text}\"; }

}  // namespace rs
")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL source)
  file(WRITE "${OUT}" "${source}")
endif()
