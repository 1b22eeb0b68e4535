#!/usr/bin/env bash
# The Debian package as a distribution and a user's machine get it.
#   deb_test.sh contents <build-dir> <scratch-dir> <version>
#     builds the .deb from the built tree with cpack, runs lintian on it as a distribution would,
#     unpacks it into <scratch-dir>/root and checks what it holds and what it asks apt for.
#   deb_test.sh runs <scratch-dir>
#     starts the unpacked program on $DISPLAY and ends it with its exit button; exit 77 (skipped)
#     when there is no display.
set -euo pipefail
source "$(dirname "$0")/installed_tree.sh"

check_deb() {
  local build=$1 scratch=$2 version=$3
  local deb
  deb=$(build_package DEB "$build" "$scratch" deb)

  # Debian's own checker, as a new user would run it: no error and no warning.
  local out
  out=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian:
$out"
  echo "package: lintian: no errors or warnings"
  grep -v '^running with root privileges' <<<"$out" || true

  dpkg-deb -x "$deb" "$scratch/root"
  check_installed_tree "$scratch/root" "$version"

  local field value
  for field in "Package=logic-quiz" "Version=$version" "Section=education"; do
    value=$(dpkg-deb -f "$deb" "${field%%=*}")
    [[ "$value" == "${field#*=}" ]] || fail "${field%%=*} is '$value', expected '${field#*=}'"
  done
  # The maintainer who signs the changelog is the one the package names.
  local maintainer signer
  maintainer=$(dpkg-deb -f "$deb" Maintainer)
  signer=$(zcat "$scratch/root/usr/share/doc/logic-quiz/changelog.gz" | dpkg-parsechangelog -l - -S Maintainer)
  [[ "$maintainer" == "$signer" ]] || fail "Maintainer is '$maintainer', the changelog is signed by '$signer'"

  # Every library an installed ELF file links comes from a package in Depends, and so do the fonts
  # fontconfig substitutes at run time.
  local depends names lib owner multiarch
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "package: Depends: $depends"
  names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/^ +//; s/ +$//')
  grep -qx fonts-liberation2 <<<"$names" || fail "Depends lacks fonts-liberation2: $depends"
  while IFS= read -r lib; do
    owner=$(dpkg -S "*/$multiarch/$lib" 2>/dev/null | head -n 1 | sed -E 's/[:,].*//') || true
    [[ -n "$owner" ]] || fail "no installed package holds $lib, which the program links"
    grep -qx -- "$owner" <<<"$names" || fail "Depends lacks $owner, which holds $lib: $depends"
  done < <(needed_libraries "$scratch/root")
}

case "${1:-}" in
  contents) check_deb "$2" "$3" "$4" ;;
  runs) run_installed_program "$2/root" ;;
  *) fail "usage: $0 contents <build-dir> <scratch-dir> <version> | runs <scratch-dir>" ;;
esac
