# Sourced by the package tests: checks on what a package put under a root, whatever its format, and
# starting the program from there.
#   build_package <generator> <build-dir> <scratch-dir> <extension>
#                                    cpack's package from the built tree, in a fresh <scratch-dir>/out;
#                                    prints its path
#   check_installed_tree <root> <version>
#   run_installed_program <root>     (exit 77, skipped, when there is no display)
#   elf_files <root>                 the ELF files under <root>, one path a line
#   needed_libraries <root>          the sonames they link or name for loading at run time (dlopen),
#                                    minus those the tree holds itself
export LC_ALL=C.UTF-8  # the window title and the Russian manual page are UTF-8

package_tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
app_id=org.logicquiz.LogicQuiz

fail() {
  echo "package: FAIL: $*" >&2
  exit 1
}

build_package() {
  local generator=$1 build=$2 scratch=$3 extension=$4
  rm -rf "$scratch"
  mkdir -p "$scratch/out" "$scratch/root"
  cpack -G "$generator" --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
  local packages=("$scratch/out/"*."$extension")
  ((${#packages[@]} == 1)) && [[ -f "${packages[0]}" ]] ||
    fail "expected one .$extension in $scratch/out, found: ${packages[*]}"
  echo "package: $(basename "${packages[0]}"), $(stat -c %s "${packages[0]}") bytes" >&2
  echo "${packages[0]}"
}

elf_files() {
  local root=$1 file
  while IFS= read -r -d '' file; do
    [[ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' \n')" == 7f454c46 ]] && echo "$file"
  done < <(find "$root" -type f -print0)
  return 0
}

needed_libraries() {
  local root=$1 file own
  own=$(find "$root" -name 'lib*.so*' -printf '%f\n')
  elf_files "$root" | while IFS= read -r file; do
    readelf -d "$file" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]$/\1/p'
    strings -a "$file" | grep -xE 'lib[[:alnum:]_+-]+\.so\.[0-9]+' || true
  done | sort -u | grep -vxF -f <(echo "${own:-/}") || true
}

check_files() {
  local root=$1 expected actual
  expected=$(grep -v '^#' "$package_tests_dir/installed_files.txt" | sort)
  # (A root rpm installed into also holds rpm's database.)
  actual=$(cd "$root" && find . -type f -not -path './var/lib/rpm/*' -printf '%P\n' | sort)
  [[ "$actual" == "$expected" ]] || fail "the installed files differ from installed_files.txt:
$(diff <(echo "$expected") <(echo "$actual") || true)"
  # rpmbuild reads the libraries only of executable ELF files; dpkg-shlibdeps reads all of them.
  local file
  while IFS= read -r file; do
    [[ -x "$file" ]] || fail "${file#"$root"/} is an ELF file without the execute bit"
  done < <(elf_files "$root")
}

check_icons() {
  local root=$1 size png dims
  # Each icon is a PNG of the size its folder promises (width and height sit at bytes 16..23).
  for size in 32 128; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/logic-quiz.png
    [[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || fail "$png is not a PNG"
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [[ "$dims" == "${size}x${size}" ]] || fail "$png is $dims, not ${size}x${size}"
  done
}

check_desktop_entry_and_metainfo() {
  local root=$1
  local entry=$root/usr/share/applications/$app_id.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the installed entry"
  grep -qx 'Exec=logic-quiz' "$entry" || fail "Exec= does not start logic-quiz"
  grep -qx 'Icon=logic-quiz' "$entry" || fail "Icon= does not name the installed icon"
  grep -qx 'Terminal=false' "$entry" || fail "the entry would open a terminal"

  # Software centres list the program from its metainfo; validate-tree also checks that the desktop
  # entry it launches is there. Warnings count as failures.
  local out
  out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree:
$out"
  echo "package: appstreamcli validate-tree: ${out##*$'\n'}"
  local metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate:
$out"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
  grep -q '<binary>logic-quiz</binary>' "$metainfo" || fail "the metainfo does not provide the binary"
}

# Each manual page renders without a warning from man or groff, in its language.
check_manual_pages() {
  local root=$1 page heading rendered warnings
  for page in "usr/share/man/man1/logic-quiz.1.gz:EXIT STATUS" "usr/share/man/ru/man1/logic-quiz.1.gz:КОД ЗАВЕРШЕНИЯ"; do
    heading=${page#*:}
    page=$root/${page%%:*}
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "man warns about ${page#"$root"/}:
$warnings"
    rendered=$(MANWIDTH=80 man -E UTF-8 -l "$page")
    grep -q '^NAME$\|^ИМЯ$' <<<"$rendered" || fail "${page#"$root"/} has no NAME section"
    grep -q "^$heading\$" <<<"$rendered" || fail "${page#"$root"/} has no $heading section"
    grep -q 'logic-quiz - ' <<<"$rendered" || fail "${page#"$root"/} does not name the program"
  done
  # man finds each where it looks: in the manual's tree, and in a language's tree below it.
  local manual=$root/usr/share/man
  [[ "$(man -M "$manual" -w logic-quiz)" == "$manual/man1/logic-quiz.1.gz" ]] ||
    fail "man -M $manual does not find logic-quiz(1)"
  [[ "$(man -M "$manual/ru" -w logic-quiz)" == "$manual/ru/man1/logic-quiz.1.gz" ]] ||
    fail "man -M $manual/ru does not find the Russian logic-quiz(1)"
}

# The copyright file is machine-readable (DEP-5) and covers the picture; the changelog's newest entry
# is this release.
check_copyright_and_changelog() {
  local root=$1 version=$2 doc=$1/usr/share/doc/logic-quiz
  head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
  grep -qx 'Files: resources/picture.jpg' "$doc/copyright" || fail "the copyright file does not cover the picture"
  local newest
  newest=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)
  [[ "$newest" == "$version" ]] || fail "the changelog's newest entry is $newest, the package is $version"
}

check_installed_tree() {
  local root=$1 version=$2
  check_files "$root"
  check_icons "$root"
  check_desktop_entry_and_metainfo "$root"
  check_manual_pages "$root"
  check_copyright_and_changelog "$root" "$version"
}

run_installed_program() {
  local root=$1
  if [[ -z "${DISPLAY:-}" ]]; then
    echo "package: SKIPPED: DISPLAY is unset, so the installed program cannot be started"
    exit 77
  fi
  local program=$root/usr/bin/logic-quiz
  [[ -x "$program" ]] || fail "$program is missing: the contents test installs it"

  "$program" &
  local pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT

  local title='Тест по теме "Основы логики"' window status=0
  window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name "^${title}\$" | head -n 1) ||
    true
  if [[ -z "$window" ]]; then
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || status=$?; fail "the program ended ($status) before showing its window"; }
    fail "no window titled '$title' within 20 s"
  fi

  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')
  [[ "$geometry" == "WIDTH=1137 HEIGHT=527 " ]] || fail "client area is '$geometry', expected 1137x527"

  # The exit button, "Выход", at its centre in client coordinates. No --sync: when the pointer is
  # already there (the other package's run left it so), xdotool waits 15 s for a move that never
  # comes; the server takes the move and the click in the order they are sent anyway.
  xdotool mousemove --window "$window" 1016 480 click 1

  local _
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "still running 20 s after a click on the exit button"
  wait "$pid" || status=$?
  trap - EXIT
  ((status == 0)) || fail "the program exited with $status after the exit button"
  echo "package: the installed program showed its window and exited with 0 through its exit button"
}
