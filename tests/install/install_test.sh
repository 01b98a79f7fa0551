#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: the
# program and its help file side by side, the link in bin/ that starts it,
# the media module beside them, the desktop entry with the program's version, and the icon. The program
# finds its help through its own path, which the link resolves to.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "FAIL: $*"; exit 1; }
[[ -x "$prefix/lib/morvane/morvane" ]] || fail "no program in lib/morvane"
[[ -f "$prefix/lib/morvane/morvane.HLP" ]] || fail "no help file beside the program"
[[ -f "$prefix/lib/morvane/morvane-media.so" ]] || fail "no media module beside the program"
[[ -L "$prefix/bin/morvane" ]] || fail "bin/morvane is not a link"
[[ "$(readlink -f "$prefix/bin/morvane")" == "$(readlink -f "$prefix/lib/morvane/morvane")" ]] || fail "bin/morvane leads elsewhere"
grep -qx "Exec=morvane" "$prefix/share/applications/morvane.desktop" || fail "desktop entry does not start morvane"
grep -qx "X-Morvane-Version=2.1" "$prefix/share/applications/morvane.desktop" || fail "desktop entry lacks the version"
[[ -f "$prefix/share/pixmaps/morvane.xpm" ]] || fail "no icon"
echo "installed layout ok"
