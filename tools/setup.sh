#!/usr/bin/env bash
# Installs the Debian packages of the named lists in tools/packages/ that are
# missing, e.g. `setup.sh run test`. As root it runs apt-get itself, as
# another user through sudo; where that is not possible it prints the command
# to run as root and fails.
set -euo pipefail
lists=$(cd "$(dirname "$0")/packages" && pwd)
[[ $# -gt 0 ]] || { echo "usage: $0 LIST... (lists: $(cd "$lists" && ls | sed 's/\.txt$//' | tr '\n' ' '))" >&2; exit 2; }
missing=()
for list in "$@"; do
  while read -r package; do
    [[ -z "$package" || "$package" == \#* ]] && continue
    [[ " ${missing[*]} " == *" $package "* ]] && continue
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done <"$lists/$list.txt"
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# Other installs may hold the dpkg lock for a while; wait for it.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -qq)
as_root=()
[[ $(id -u) -ne 0 ]] && command -v sudo >/dev/null && as_root=(sudo)
# A package of the i386 architecture (wine32:i386) needs it enabled first.
add_i386=()
if [[ " ${missing[*]} " == *":i386 "* ]] &&
  ! dpkg --print-foreign-architectures | grep -qx i386; then
  add_i386=(dpkg --add-architecture i386)
fi
if [[ $(id -u) -eq 0 || ${#as_root[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  { [[ ${#add_i386[@]} -eq 0 ]] || "${as_root[@]}" "${add_i386[@]}"; } &&
  "${as_root[@]}" "${apt[@]}" update &&
    "${as_root[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >/dev/null &&
    exit 0
fi
echo "Missing Debian packages: ${missing[*]}. As root, run:" >&2
[[ ${#add_i386[@]} -eq 0 ]] || echo "  ${add_i386[*]}" >&2
echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
exit 1
