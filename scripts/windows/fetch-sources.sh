#!/usr/bin/env bash
# fetch-sources.sh DIR: fetches Debian's source packages of the libraries beneath the Windows program
# into DIR/src/<package>-<version>/, unpacked with Debian's patches applied.
# apt runs on a private configuration under DIR/apt: a deb-src entry for each archive the machine's
# own sources name, with lists and a cache of its own, so nothing in the machine's apt configuration
# or state changes. apt checks every file against the archive's signed index.
set -euo pipefail

dir=$(realpath -m "$1")
packages=(zlib libpng1.6 pixman freetype cairo libjpeg-turbo nlohmann-json3)
apt_dir=$dir/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$dir/src"

# The machine's Debian archives, turned into source entries: deb822 stanzas and one-line entries.
{
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -e $f ]] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
  done
} >"$apt_dir/sources.list.d/debian.sources"
if [[ -f /etc/apt/sources.list ]]; then
  sed -n 's/^deb\(-src\)\? \(.*debian.*\)$/deb-src \2/p' /etc/apt/sources.list
fi >"$apt_dir/sources.list"
if [[ ! -s $apt_dir/sources.list && ! -s $apt_dir/sources.list.d/debian.sources ]]; then
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$apt_dir/sources.list"
fi

apt_private=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache"
  -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
  # the folders are root's, under the build tree: apt's unprivileged user need not reach them
  -o APT::Sandbox::User=root
  -o Acquire::Languages=none
)
apt-get "${apt_private[@]}" update -qq
cd "$dir/src"
# pixman's Debian diff is gone from the archive: its upstream tarball alone, at the hash the signed
# index gives, which apt's helper checks.
fetch_upstream_only() {
  local uri name hash
  read -r uri name _ hash < <(apt-get "${apt_private[@]}" --print-uris source "$1" 2>/dev/null |
                              grep "^'.*\.orig\.tar")
  uri=${uri//\'/}
  /usr/lib/apt/apt-helper "${apt_private[@]}" download-file "$uri" "$name" "$hash" >"$1.log" 2>&1 ||
    { cat "$1.log" >&2; exit 1; }
  tar -xf "$name"
}
for p in "${packages[@]}"; do
  # a package already unpacked is left alone
  if compgen -G "$p-[0-9]*/" >/dev/null; then continue; fi
  if [[ $p == pixman ]]; then fetch_upstream_only "$p"; continue; fi
  apt-get "${apt_private[@]}" source -qq "$p" >"$p.log" 2>&1 || { cat "$p.log" >&2; exit 1; }
done
