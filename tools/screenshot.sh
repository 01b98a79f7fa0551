#!/usr/bin/env bash
# Writes a picture of morvane's window, title bar and all, to build/morvane.png
# (or to the file named): `tools/screenshot.sh docs/main-window.png` renews
# the README's. It starts a private Xvfb with a small window manager
# (openbox) and runs morvane in a folder made for the picture,
# /home/ann/Music/Samples with the bundled samples, in a mount namespace of
# its own, so that the window shows no path of the machine that made it.
# Where such a namespace cannot be made, the folder is Music/Samples in a
# scratch home instead, and the window shows that path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVANE_BUILD:-$top/build}

if [[ "${1:-}" != --inside ]]; then
  out=$(realpath -m "${1:-$build/morvane.png}")
  "$top/tools/setup.sh" run screenshot
  # As in tools/run-samples.sh: the program alone in a new build folder.
  options=()
  [[ -f "$build/CMakeCache.txt" ]] || options=(-DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF)
  MORVANE_BUILD=$build "$top/tools/build.sh" "${options[@]}"
  if unshare --user --map-root-user --mount true 2>/dev/null; then
    exec unshare --user --map-root-user --mount "$0" --inside /home/ann "$out"
  fi
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  "$0" --inside "$scratch/home" "$out"
  exit
fi

home=$2
out=$3
scratch=$(mktemp -d)
homes=
cleanup() {
  kill "${program:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null || true
  wait 2>/dev/null || true
  # The real /home is bound below $homes: unbind it before anything is removed.
  if [[ -n "$homes" ]]; then umount -R "$homes" && rmdir "$homes"; fi
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
# Inside the namespace, a tmpfs over /home holds the picture's user alone,
# with the build folder bound back to its place if it lies below /home.
if [[ "$home" == /home/* ]]; then
  if [[ "$build" == /home/* ]]; then
    homes=$(mktemp -d)
    mount --rbind /home "$homes"
  fi
  mount -t tmpfs tmpfs /home
  if [[ "$build" == /home/* ]]; then
    mkdir -p "$build"
    mount --rbind "$homes/${build#/home/}" "$build"
  fi
fi
mkdir -p "$home/Music/Samples"
"$build/make_samples" "$home/Music/Samples" >/dev/null

display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x640x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.05; done
mkdir -m 700 "$scratch/runtime"
export DISPLAY=$display HOME=$home XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config LANG=C.UTF-8 \
  SDL_AUDIODRIVER=dummy
# openbox draws iconify and maximise buttons on every title bar, whatever the
# window asks for; morvane's asks for a close button alone, so the title
# layout here is the window's icon, its title and the close button.
mkdir -p "$XDG_CONFIG_HOME/openbox"
sed 's|<titleLayout>.*</titleLayout>|<titleLayout>NLC</titleLayout>|' /etc/xdg/openbox/rc.xml >"$XDG_CONFIG_HOME/openbox/rc.xml"
# openbox runs its start-up command once it manages the screen.
openbox --startup "touch $scratch/wm-ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do [[ -e "$scratch/wm-ready" ]] && break; sleep 0.05; done
(cd "$home/Music/Samples" && exec "$build/morvane") &
program=$!
"$build/grab_window" "Morvane 2.1" "$out" 10
echo "Wrote $out"
