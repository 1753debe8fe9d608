#!/usr/bin/env bash
# Installs the build into a scratch folder and checks what lands there.
#   install_test.sh prefix BUILD_DIR VERSION GUI   `cmake --install` into a scratch prefix
#   install_test.sh deb    BUILD_DIR VERSION GUI   `cpack -G DEB`, the package read with
#                                                  dpkg-deb and unpacked into a scratch root
# GUI is ON when the window program is built. Exit 77 (skip) when a tool is missing.
set -euo pipefail
mode=$1 build=$2 version=$3 gui=$4
cmake_cmd=${TURNAVI_CMAKE:-cmake}
cpack_cmd=${TURNAVI_CPACK:-cpack}
id=org.turnavi.Turnavi
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
need() {
  command -v "$1" >/dev/null 2>&1 || { echo "SKIP: '$1' is missing (tools/deps.sh installs it)"; exit 77; }
}

# A module of the programs (lib$2.so) installed in the library folder the programs look
# in, under prefix $1, offering the entry point $3.
check_module() {
  local p=$1 name=$2 symbol=$3 module
  module=$(find "$p" -path "*/turnavi/lib$name.so" -print -quit)
  [ -n "$module" ] || fail "lib$name.so is not installed under $p"
  case "$module" in "$p"/lib*) ;; *) fail "lib$name.so is outside the library folder: $module" ;; esac
  nm -D --defined-only "$module" | grep -q " $symbol\$" || fail "lib$name.so does not offer $symbol"
}

# The checks of an installed tree rooted at prefix $1.
check_tree() {
  local p=$1 f
  local files=(bin/turnavi-cli bin/turnavi-devserver
    share/turnavi/SearchEngines.xml share/turnavi/feeds.opml share/turnavi/devserver/README.md
    share/turnavi/devserver/test/gazeteler.shtml share/turnavi/devserver/sites
    share/man/man1/turnavi-cli.1.gz share/man/man1/turnavi-devserver.1.gz)
  if [ "$gui" = ON ]; then
    files+=(bin/turnavi share/turnavi/turnavi.gif share/turnavi/filecopy.gif
      share/applications/$id.desktop share/metainfo/$id.metainfo.xml
      share/icons/hicolor/scalable/apps/$id.svg share/man/man1/turnavi.1.gz)
  fi
  for f in "${files[@]}"; do
    [ -e "$p/$f" ] || fail "$f is not installed under $p"
  done
  # turnavi-cli's commands module, in the library folder the program looks in (the tree
  # check below runs one of its commands from there); the program itself runs scripts
  # without the network module and what that pulls in.
  check_module "$p" turnavi_cli_commands turnavi_cli_run_command
  ! readelf -d "$p/bin/turnavi-cli" | grep -q 'NEEDED.*libQt6Network' || fail "turnavi-cli links Qt6Network itself"
  # libxml2 is opened when a script first parses HTML (a libxml2 function the script
  # library calls and src/cli/libxml2_on_demand.cpp does not define links it again).
  ! readelf -d "$p/bin/turnavi-cli" | grep -q 'NEEDED.*libxml2' || fail "turnavi-cli links libxml2 itself"
  if [ "$gui" = ON ]; then
    # The window's web-engine module, in the library folder the program looks in.
    check_module "$p" turnavi_webengine turnavi_create_engine_page
    ! nm -D "$p/bin/turnavi" | grep -q 'QWebEngine' || fail "the program links the web engine itself"
  fi

  # Each program answers --version with the version CMake set, without a display.
  local exe
  for exe in turnavi-cli turnavi-devserver $([ "$gui" = ON ] && echo turnavi); do
    local out
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$p/bin/$exe" --version) || fail "$exe --version failed"
    [ "$out" = "$exe $version" ] || fail "$exe --version printed '$out', expected '$exe $version'"
  done
  if [ "$gui" = ON ]; then
    env -u DISPLAY "$p/bin/turnavi" --help | grep -q '^Usage: turnavi \[development\]' ||
      fail "turnavi --help does not print its usage"
  fi

  # Manual pages format without warnings.
  for f in "$p"/share/man/man1/*.1.gz; do
    local warnings
    warnings=$(zcat "$f" | groff -man -ww -z -Tutf8 2>&1) || fail "groff failed on $f"
    [ -z "$warnings" ] || fail "$f: $warnings"
  done

  if [ "$gui" = ON ]; then
    desktop-file-validate "$p/share/applications/$id.desktop" || fail "desktop-file-validate"
    appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
    grep -q "^Exec=turnavi\( \|$\)" "$p/share/applications/$id.desktop" || fail "Exec does not run turnavi"
    grep -q "<release version=\"$version\"" "$p/share/metainfo/$id.metainfo.xml" ||
      fail "the metainfo has no release $version"
    # Every screenshot named in the metadata is a picture of the project's own.
    local shot shots
    shots=$(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$p/share/metainfo/$id.metainfo.xml")
    [ -n "$shots" ] || fail "the metainfo names no screenshot"
    for shot in $shots; do
      [ -f "$source_dir/docs/screenshots/$shot" ] || fail "screenshot $shot is not in docs/screenshots/"
    done
    local n
    for n in 16 22 24 32 48 64 128 256; do
      f=$p/share/icons/hicolor/${n}x${n}/apps/$id.png
      file -b "$f" | grep -q "PNG image data, $n x $n," || fail "$f is not a $n x $n PNG"
    done
  fi

  # The installed test server serves its pages from the installed data folder, and
  # the installed CLI reads the newspapers directory from it.
  "$p/bin/turnavi-devserver" --port 0 >"$scratch/server.log" 2>&1 &
  server_pid=$!
  local port="" i
  for i in $(seq 1 100); do
    port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$scratch/server.log")
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$port" ] || fail "turnavi-devserver did not start: $(cat "$scratch/server.log")"
  local data
  data=$(sed -n 's|.* with data \(.*\)$|\1|p' "$scratch/server.log")
  [ "$(realpath "$data")" = "$(realpath "$p/share/turnavi")" ] ||
    fail "the installed server serves '$data', not $p/share/turnavi"
  local tree
  tree=$("$p/bin/turnavi-cli" directory "http://127.0.0.1:$port/test/gazeteler.shtml") ||
    fail "turnavi-cli directory against the installed server failed"
  [ "$(printf '%s\n' "$tree" | wc -l)" -gt 10 ] || fail "the directory tree is too short: $tree"
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

case $mode in
  prefix)
    need desktop-file-validate; need appstreamcli; need file; need groff; need readelf
    "$cmake_cmd" --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" ||
      fail "cmake --install: $(cat "$scratch/install.log")"
    check_tree "$scratch/prefix"
    ;;
  deb)
    need dpkg-deb; need dpkg-shlibdeps; need desktop-file-validate; need appstreamcli; need file; need groff; need readelf
    "$cpack_cmd" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1 ||
      fail "cpack: $(cat "$scratch/cpack.log")"
    debs=("$scratch"/pkg/turnavi_"$version"_*.deb)
    [ -f "${debs[0]}" ] || fail "no turnavi_${version}_*.deb in $(ls "$scratch/pkg")"
    deb=${debs[0]}
    [ "$(dpkg-deb -f "$deb" Package)" = turnavi ] || fail "package name"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
    [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
    [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description"
    depends=$(dpkg-deb -f "$deb" Depends)
    grep -q 'libqt6core6' <<<"$depends" || fail "Depends does not name Qt: $depends"
    grep -q 'libpugixml' <<<"$depends" || fail "Depends does not name pugixml: $depends"
    grep -q 'libxml2' <<<"$depends" || fail "Depends does not name libxml2: $depends"
    if [ "$gui" = ON ]; then
      grep -q 'libqt6webenginewidgets6' <<<"$depends" || fail "Depends does not name Qt WebEngine: $depends"
    fi
    if [ "$gui" = ON ]; then
      grep -q 'qt6-translations-l10n' <<<"$(dpkg-deb -f "$deb" Recommends)" ||
        fail "the package does not recommend Qt's translations: $(dpkg-deb -f "$deb" Recommends)"
    fi
    contents=$(dpkg-deb -c "$deb")
    grep -q ' \./usr/bin/turnavi-cli$' <<<"$contents" || fail "the package has no /usr/bin/turnavi-cli"
    # The modules where README.md and the manual pages say they are.
    grep -q ' \./usr/lib/turnavi/libturnavi_cli_commands\.so$' <<<"$contents" ||
      fail "the package has no /usr/lib/turnavi/libturnavi_cli_commands.so"
    if [ "$gui" = ON ]; then
      grep -q " \./usr/share/applications/$id.desktop$" <<<"$contents" || fail "the package has no desktop entry"
    fi
    grep -q update-desktop-database <<<"$(dpkg-deb -I "$deb" postinst)" ||
      fail "postinst does not register the menu entry"
    # Unpacked into a scratch root (dpkg -x needs no root and leaves the machine alone),
    # the installed tree passes the same checks as a cmake --install.
    dpkg -x "$deb" "$scratch/root"
    check_tree "$scratch/root/usr"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "install_test $mode: ok"
