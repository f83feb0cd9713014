#!/usr/bin/env bash
# Both packages are made from the build and hold the game: the .deb (its dependencies the libraries
# the binary loads, read off it by dpkg-shlibdeps) and the .tar.gz. Their contents are listed.
set -euo pipefail
build=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
(cd "$build" && cpack -B "$dir" >"$dir/cpack.log" 2>&1) || { cat "$dir/cpack.log"; exit 1; }
deb=$(ls "$dir"/runshot_*.deb)
tgz=$(ls "$dir"/runshot-*.tar.gz)
dpkg-deb -c "$deb" | awk '{print $6}' >"$dir/deb.txt"
tar tzf "$tgz" >"$dir/tgz.txt"
echo "== $(basename "$deb")"; cat "$dir/deb.txt"
echo "== $(basename "$tgz")"; cat "$dir/tgz.txt"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for f in bin/runshot share/runshot/assets/scenes.json share/runshot/assets/scenes/level1.json \
         share/runshot/assets/templates/Runner.json share/runshot/assets/tuning/GameSpecs.json \
         share/runshot/fonts/DejaVuSans-Bold.ttf share/runshot/fonts/DejaVu-LICENSE \
         share/applications/runshot.desktop share/icons/hicolor/scalable/apps/runshot.svg; do
    grep -q -x "./usr/$f" "$dir/deb.txt" || { echo "the .deb lacks /usr/$f"; exit 1; }
    grep -q "^runshot-[^/]*/$f\$" "$dir/tgz.txt" || { echo "the .tar.gz lacks $f"; exit 1; }
done
for lib in libsdl2 libbullet libsqlite3 libgles2 libstdc++6; do
    case "$depends" in *"$lib"*) ;; *) echo "the .deb does not depend on $lib"; exit 1 ;; esac
done
case "$depends" in *-dev*) echo "a development package is no run-time dependency"; exit 1 ;; esac
