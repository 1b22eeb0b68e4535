#!/usr/bin/env bash
# The RPM as an RPM-based distribution and a user's machine get it.
#   rpm_test.sh contents <build-dir> <scratch-dir> <version> <release>
#     builds the .rpm from the built tree with cpack, runs rpmlint on it, checks its files, folders,
#     fields and requires, and installs it into <scratch-dir>/root with rpm (its dependencies are
#     another distribution's, hence --nodeps) to check what landed there.
#   rpm_test.sh runs <scratch-dir>
#     starts the installed program on $DISPLAY and ends it with its exit button; exit 77 (skipped)
#     when there is no display.
set -euo pipefail
source "$(dirname "$0")/installed_tree.sh"

# rpm's query of one tag, or of a list tag with one value a line.
query() {
  rpm -qp --qf "$2" "$1"
}

check_rpm() {
  local build=$1 scratch=$2 version=$3 release=$4
  local rpm
  rpm=$(build_package RPM "$build" "$scratch" rpm)

  # rpmlint, with the settings and the two filters whose reasons rpmlint.toml gives.
  local out
  out=$(rpmlint -c "$package_tests_dir/rpmlint.toml" "$rpm" 2>&1) || fail "rpmlint:
$out"
  ! grep -E ': [EW]: ' <<<"$out" || fail "rpmlint reports the errors or warnings above"
  echo "package: rpmlint: ${out##*$'\n'}"

  # Fields as RPM distributions expect them.
  local field value
  for field in "NAME=logic-quiz" "VERSION=$version" "RELEASE=$release" "LICENSE=MIT AND CC0-1.0" \
    "GROUP=Education" "PACKAGER=Logic Quiz developers <team@logicquiz.org>" "URL=https://logicquiz.org/"; do
    value=$(query "$rpm" "%{${field%%=*}}")
    [[ "$value" == "${field#*=}" ]] || fail "${field%%=*} is '$value', expected '${field#*=}'"
  done
  query "$rpm" '%{CHANGELOGNAME}' | grep -q -- "- $version-$release\$" ||
    fail "the newest changelog entry is not $version-$release: $(query "$rpm" '%{CHANGELOGNAME}')"

  # Its files are the same set as the .deb's, and the only folders it claims are its own: the others
  # belong to the filesystem and the desktop's packages.
  echo "package: files:"
  query "$rpm" '[%{FILEMODES:perms} %{FILENAMES}\n]' | sed 's/^/  /'
  local expected files dirs
  expected=$(grep -v '^#' "$package_tests_dir/installed_files.txt" | sed 's|^|/|' | sort)
  files=$(query "$rpm" '[%{FILEMODES:perms} %{FILENAMES}\n]' | grep -v '^d' | cut -d' ' -f2- | sort)
  [[ "$files" == "$expected" ]] || fail "the package's files differ from installed_files.txt:
$(diff <(echo "$expected") <(echo "$files") || true)"
  dirs=$(query "$rpm" '[%{FILEMODES:perms} %{FILENAMES}\n]' | grep '^d' | cut -d' ' -f2- || true)
  ! grep -vE '/logic-quiz(/|$)' <<<"${dirs:-/logic-quiz}" || fail "the package claims the folders above"
  [[ "$(query "$rpm" '%{PREFIXES}')" == "(none)" ]] || fail "the package is relocatable, its menu entry is not"

  # Requires are what rpmbuild read from the ELF files (library sonames, rpmlib's and the loader's
  # features), nothing typed by hand; the fonts are weak, by capability.
  local requires recommends
  requires=$(rpm -qp --requires "$rpm")
  echo "package: Requires:" $requires
  ! grep -v '(' <<<"$requires" || fail "the requires above are not found from the binary"
  recommends=$(rpm -qp --recommends "$rpm" | sort | tr '\n' ' ')
  echo "package: Recommends: $recommends"
  [[ "$recommends" == "font(liberationsans) font(liberationserif) " ]] ||
    fail "Recommends is '$recommends', expected the two Liberation font capabilities"

  # Installed as the distribution's rpm would, into the scratch root with a database of its own.
  rpm --root "$scratch/root" --dbpath /var/lib/rpm --nodeps -i "$rpm" 2>&1 |
    grep -v -e 'should not be used directly' -e 'assuming you know what you are doing' || true
  rpm --root "$scratch/root" --dbpath /var/lib/rpm -q logic-quiz >/dev/null || fail "rpm did not install the package"
  check_installed_tree "$scratch/root" "$version"

  local lib
  while IFS= read -r lib; do
    grep -q "^${lib//./\\.}(" <<<"$requires" || fail "Requires lacks $lib, which an installed ELF file links"
  done < <(needed_libraries "$scratch/root")
  # A library of the package's own that a program links must be offered, or rpm cannot install it.
  local provides
  provides=$(rpm -qp --provides "$rpm")
  while IFS= read -r lib; do
    ! grep -q "^${lib//./\\.}(" <<<"$requires" || grep -q "^${lib//./\\.}(" <<<"$provides" ||
      fail "the package requires its own $lib but does not provide it"
  done < <(find "$scratch/root" -name 'lib*.so*' -printf '%f\n')
}

case "${1:-}" in
  contents) check_rpm "$2" "$3" "$4" "$5" ;;
  runs) run_installed_program "$2/root" ;;
  *) fail "usage: $0 contents <build-dir> <scratch-dir> <version> <release> | runs <scratch-dir>" ;;
esac
