#!/usr/bin/env bash
# The game in a browser (WebAssembly + WebGL2).
#
#   scripts/web.sh            installs what it needs, builds the libraries once, builds build/web/
#   scripts/web.sh serve      ... then serves the page on http://127.0.0.1:8080/ (PORT=, HOST=)
#   scripts/web.sh test       ... then plays it in headless Chromium (the CTest label "web")
#   scripts/web.sh libs       only the libraries
#
# SDL2, Bullet and SQLite are compiled for the browser from Debian's source packages, once per
# machine, into a cache folder outside the clone ($RUNSHOT_WEB_CACHE, default
# ~/.cache/runshot-web), so fresh clones reuse them. Nothing of them is committed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
what=${1:-build}
case "$what" in build | serve | test | libs) ;; *)
  echo "usage: scripts/web.sh [build|serve|test|libs]" >&2
  exit 2
  ;;
esac

jobs=${JOBS:-$(nproc)}
cache=${RUNSHOT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/runshot-web}
# Debian's emscripten runs its JavaScript tools with the machine's node, which does not look in
# Debian's own folder of node modules (where its acorn lives).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- tools (Debian packages; quiet when they are there) -----------------------------------------
bash scripts/setup.sh emscripten chromium tcl dpkg-dev nodejs
command -v npm >/dev/null || bash scripts/setup.sh npm
em_version=$(cat /usr/share/emscripten/emscripten-version.txt | tr -d '"')

# --- the libraries, once per machine ------------------------------------------------------------
# Bump `recipe` when the way they are built changes: the cache is keyed by it, by emscripten's
# version and by the source packages' versions.
recipe=1
libs_key() {
  local versions
  versions=$(apt-cache -qq $apt_src_opts showsrc libsdl2 bullet sqlite3 2>/dev/null |
    awk '/^Package:/{p=$2} /^Version:/{print p "=" $2}' | sort -u | tr '\n' ' ')
  echo "recipe=$recipe emscripten=$em_version $versions"
}

apt_state=$cache/apt
# Source entries mirroring the machine's own Debian entries, in an apt state of our own: the
# machine's sources list is left as it is.
prepare_sources() {
  mkdir -p "$apt_state/lists/partial" "$apt_state/archives/partial" "$apt_state/parts"
  : >"$apt_state/sources.list"
  rm -f "$apt_state/parts/"*
  local f n=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -q "debian" "$f" || continue
    sed -n 's/^Types:.*\bdeb\b.*$/Types: deb-src/; p' "$f" >"$apt_state/parts/src$n.sources"
    n=$((n + 1))
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list >>"$apt_state/sources.list"
  fi
  local sandbox=""
  if [ "$(id -u)" -eq 0 ]; then sandbox="-o APT::Sandbox::User=root"; fi
  apt_src_opts="-o Dir::Etc::SourceList=$apt_state/sources.list -o Dir::Etc::SourceParts=$apt_state/parts
    -o Dir::State::Lists=$apt_state/lists -o Dir::Cache=$apt_state -o Dir::Cache::Archives=$apt_state/archives
    -o Debug::NoLocking=1 $sandbox"
  if [ ! -f "$apt_state/updated" ] || [ -n "$(find "$apt_state/updated" -mmin +1440)" ]; then
    # shellcheck disable=SC2086
    if apt-get -qq $apt_src_opts update >/dev/null; then
      touch "$apt_state/updated"
    elif [ -f "$apt_state/updated" ]; then
      echo "web: the source lists could not be refreshed; the ones kept are used" >&2
    else
      echo "web: apt-get update of the source lists failed" >&2
      exit 1
    fi
  fi
}

build_libs() {
  prepare_sources
  local key prefix
  key=$(libs_key)
  prefix=$cache/prefix
  if [ -f "$prefix/.key" ] && [ "$(cat "$prefix/.key")" = "$key" ]; then
    web_prefix=$prefix
    return
  fi
  echo "web: building SDL2, Bullet and SQLite for the browser (once per machine; $key)"
  local work=$cache/work
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix/lib" "$prefix/include"
  (cd "$work" && apt-get -qq $apt_src_opts source libsdl2 bullet sqlite3 >/dev/null 2>&1) || {
    echo "web: apt-get source libsdl2 bullet sqlite3 failed" >&2
    exit 1
  }
  local sdl bullet sqlite
  sdl=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-*' | head -1)
  bullet=$(find "$work" -maxdepth 1 -type d -name 'bullet-*' | head -1)
  sqlite=$(find "$work" -maxdepth 1 -type d -name 'sqlite3-*' | head -1)

  # SDL2: static, the video, events, audio and timer parts the game uses; no tests.
  emcmake cmake -S "$sdl" -B "$work/b-sdl" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_RENDER=OFF -DSDL_DISKAUDIO=OFF -DSDL_HAPTIC=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF >"$work/sdl.log" 2>&1 ||
    { tail -20 "$work/sdl.log" >&2; exit 1; }
  cmake --build "$work/b-sdl" -j"$jobs" --target install >>"$work/sdl.log" 2>&1 ||
    { tail -20 "$work/sdl.log" >&2; exit 1; }

  # Bullet: the three libraries the game links, single precision; no demos, extras, tests or Bullet3.
  emcmake cmake -S "$bullet" -B "$work/b-bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >"$work/bullet.log" 2>&1 ||
    { tail -20 "$work/bullet.log" >&2; exit 1; }
  cmake --build "$work/b-bullet" -j"$jobs" --target BulletDynamics BulletCollision LinearMath \
    >>"$work/bullet.log" 2>&1 || { tail -20 "$work/bullet.log" >&2; exit 1; }
  cp "$work"/b-bullet/src/{BulletDynamics,BulletCollision,LinearMath}/*.a "$prefix/lib/"
  (cd "$bullet/src" && find . -name '*.h' -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)

  # SQLite: the amalgamation made from its source tree (needs tcl), for one thread. Without WAL:
  # the browser's file system has no shared memory for the WAL index of two connections; a
  # rollback journal needs none (the store asks for WAL, and stays in rollback mode).
  mkdir -p "$work/b-sqlite"
  (cd "$work/b-sqlite" && "$sqlite/configure" --disable-tcl --disable-readline \
    --disable-load-extension >"$work/sqlite.log" 2>&1 && make sqlite3.c >>"$work/sqlite.log" 2>&1) ||
    { tail -20 "$work/sqlite.log" >&2; exit 1; }
  emcc -Os -c "$work/b-sqlite/sqlite3.c" -o "$work/b-sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_WAL
  emar rcs "$prefix/lib/libsqlite3.a" "$work/b-sqlite/sqlite3.o"
  install -m 644 "$work/b-sqlite/sqlite3.h" "$prefix/include/sqlite3.h"

  rm -rf "$work"
  echo "$key" >"$prefix/.key"
  web_prefix=$prefix
}

mkdir -p "$cache"
# One build of the libraries at a time on a machine.
exec 9>"$cache/.lock"
flock 9
build_libs
flock -u 9
[ "$what" = libs ] && exit 0

# --- the game -----------------------------------------------------------------------------------
mkdir -p build
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUNSHOT_WEB_PREFIX="$web_prefix" \
  >build/web-configure.log 2>&1 || { cat build/web-configure.log >&2; exit 1; }
cmake --build build/web -j"$jobs"

case "$what" in
  serve)
    exec node tools/web/serve.mjs build/web --host "${HOST:-127.0.0.1}" --port "${PORT:-8080}"
    ;;
  test)
    # The test's one package (playwright-core, driving the machine's own Chromium), from the lockfile.
    if [ ! -f tests/web/node_modules/.package-lock.json ] ||
      [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
      (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    fi
    ctest --test-dir build/web -L web --output-on-failure
    ;;
esac
