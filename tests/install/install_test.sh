#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there and
# that it is what a desktop and a packager expect: the program with its
# media module and its help file beside it (a link into share/morvane/), the
# bin/ link that starts it, each file in install_manifest.txt, the desktop
# entry, the theme icons at their sizes, the software centre's description
# and the manual page, each passing its validator. Then it configures the
# project again with a deep and an absolute BINDIR and checks where the
# links made for those lead.
set -euo pipefail
source=$1
build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A prefix with spaces, a hyphen and a letter beyond ASCII, as a user may pick one.
prefix="$scratch/my prefix-é"
cmake --install "$build" --prefix "$prefix" >/dev/null
program=$prefix/libexec/morvane
[[ -x "$program/morvane" && ! -L "$program/morvane" ]] || fail "no program file in libexec/morvane"
[[ -f "$program/morvane-media.so" ]] || fail "no media module beside the program"
[[ -f "$prefix/share/morvane/morvane.HLP" && ! -L "$prefix/share/morvane/morvane.HLP" ]] || fail "no help file in share/morvane"
[[ -L "$program/morvane.HLP" && "$program/morvane.HLP" -ef "$prefix/share/morvane/morvane.HLP" ]] ||
  fail "the help beside the program is not a link to share/morvane/morvane.HLP"
[[ -L "$prefix/bin/morvane" && "$prefix/bin/morvane" -ef "$program/morvane" ]] || fail "bin/morvane does not lead to the program"
[[ "$(readlink "$prefix/bin/morvane")" != /* ]] || fail "bin/morvane is an absolute link"

# Everything installed is in the manifest, the links too, and nothing else is.
(cd "$prefix" && find . ! -type d | sed "s|^\.|$prefix|" | sort) >"$scratch/found"
sort "$build/install_manifest.txt" >"$scratch/listed"
diff "$scratch/listed" "$scratch/found" >/dev/null || fail "install_manifest.txt differs from what was installed: $(diff "$scratch/listed" "$scratch/found")"

entry=$prefix/share/applications/morvane.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
grep -qx "Exec=morvane" "$entry" || fail "the desktop entry does not start morvane"
grep -qx "Icon=morvane" "$entry" || fail "the desktop entry does not name the icon by its theme name"
grep -qx "X-Morvane-Version=2.1" "$entry" || fail "the desktop entry lacks the version"

for size in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/morvane.png
  [[ -f "$icon" ]] || fail "no ${size}-pixel icon"
  # A PNG's width and height are the two big-endian words after its signature and header tag.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')
  [[ "$width $height" == "$size $size" ]] || fail "the ${size}-pixel icon is $width x $height"
done
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/morvane.svg" || fail "no scalable icon"

metainfo=$prefix/share/metainfo/invalid.morvane.morvane.metainfo.xml
[[ -f "$metainfo" ]] || fail "no metainfo named after its component: $(ls "$prefix/share/metainfo")"
grep -qx "  <id>invalid.morvane.morvane</id>" "$metainfo" || fail "the metainfo's component id is not the one its file is named after"
# The whole tree as the software centre's tools read it: the description, its
# file's name and the desktop entry it launches.
appstreamcli validate-tree --no-net "$prefix" >/dev/null || fail "appstreamcli rejects the installed tree: $(appstreamcli validate-tree --no-net "$prefix")"
grep -q '<release version="2.1"' "$metainfo" || fail "the metainfo lacks the release 2.1"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo lacks a screenshot"

manual=$prefix/share/man/man1/morvane.1.gz
# Rendered in UTF-8 whatever the caller's locale: in the C locale man spells
# the prefix's "é" as "e".
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || fail "man warns about the manual page: $warnings"
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manual" 2>/dev/null)
for path in "$program/morvane" "$program/morvane.HLP" "$prefix/share/morvane/morvane.HLP"; do
  grep -qF "$path" <<<"$page" || fail "the manual page does not name $path: $(grep -A12 '^FILES' <<<"$page")"
done

# A relative prefix is the folder of that name where the install runs, in
# the page as in the files.
(cd "$scratch" && cmake --install "$build" --prefix relative >/dev/null)
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$scratch/relative/share/man/man1/morvane.1.gz" 2>/dev/null)
grep -qF "$(cd "$scratch" && pwd -P)/relative/libexec/morvane/morvane.HLP" <<<"$page" ||
  fail "under a relative prefix the manual page names $(grep -A4 '^FILES' <<<"$page")"

# The links follow the directories the build was configured with, at any depth.
configured=$scratch/configured
cmake -S "$source" -B "$configured" -G Ninja -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games/bin -DMORVANE_PROGRAM_DIR=lib/games/morvane >/dev/null
leads_to() { realpath -m "$1/$(readlink "$configured/install-links/$2")"; }
[[ "$(leads_to /usr/games/bin bin/morvane)" == /usr/lib/games/morvane/morvane ]] || fail "games/bin/morvane leads to $(leads_to /usr/games/bin bin/morvane)"
[[ "$(leads_to /usr/lib/games/morvane program/morvane.HLP)" == /usr/share/morvane/morvane.HLP ]] ||
  fail "the help link in lib/games/morvane leads to $(leads_to /usr/lib/games/morvane program/morvane.HLP)"
cmake -S "$source" -B "$configured" -DCMAKE_INSTALL_BINDIR=/opt/morvane/bin >/dev/null
[[ "$(leads_to /opt/morvane/bin bin/morvane)" == /usr/lib/games/morvane/morvane ]] || fail "/opt/morvane/bin/morvane leads to $(leads_to /opt/morvane/bin bin/morvane)"
echo "installed layout ok"
