#!/usr/bin/env bash
# The arm64 folder's filler against a fake apt and dpkg: every apt call keeps its state in the
# folder and asks for arm64 alone; the walk takes the marked libraries and the libraries they
# depend on (the first of alternatives, a virtual package's first provider), not programs or data,
# nor the -dev packages the cross compiler's own packages stand in for; a second call does nothing;
# a missing package or a failed download ends with one line naming it. Only the fakes are reachable
# by name, so the machine's packages are never touched.
set -euo pipefail
scripts="$(cd "$(dirname "$1")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fake="$work/bin"
mkdir -p "$fake" "$work/scripts" "$work/catalogue"
cp "$scripts/aarch64-sysroot" "$scripts/apt-plan.sh" "$work/scripts/"

# The catalogue: <name>.section, and <name>.depends as apt-cache depends prints it.
entry() { echo "$2" > "$work/catalogue/$1.section"; printf '%s\n' "$1" "${@:3}" > "$work/catalogue/$1.depends"; }
entry libfoo-dev libdevel "  Depends: libfoo1" " |Depends: libblas3" "  Depends: <libblas.so.3>" \
  "    libatlas3-base" "    libblas3" "  Depends: <libbar.so.1>" "    libbar-a" "    libbar-b" \
  "  Depends: libc6-dev" "  Depends: gnuplot" "  Depends: zlib1g:any"
entry libfoo1 libs "  PreDepends: libc6"
entry libblas3 libs
entry libatlas3-base libs
entry libbar-a libs
entry libbar-b libs
entry libc6 libs
entry libc6-dev libdevel "  Depends: libcrypt-dev"
entry libcrypt-dev libdevel
entry gnuplot math "  Depends: libwx1"
entry libwx1 libs
entry zlib1g libs

cat > "$fake/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >> "$FAKE_WORK/log"
args=(); while [ "$#" -gt 0 ]; do [ "$1" = -o ] && shift 2 && continue; args+=("$1"); shift; done
case "${args[0]}" in
  update) exit 0 ;;
  download)
    if [ "${args[1]}" = --print-uris ]; then
      for p in "${args[@]:2}"; do echo "'http://mirror/${p}_1.0_arm64.deb' ${p}_1.0_arm64.deb 10 SHA256:00"; done
    else
      [ ! -f "$FAKE_WORK/download-fails" ] || { echo "E: Failed to fetch http://mirror/${args[1]}_1.0_arm64.deb"; exit 100; }
      for p in "${args[@]:1}"; do touch "${p}_1.0_arm64.deb"; done
    fi ;;
esac
FAKE
cat > "$fake/apt-cache" <<'FAKE'
#!/usr/bin/env bash
echo "apt-cache $*" >> "$FAKE_WORK/log"
args=(); while [ "$#" -gt 0 ]; do [ "$1" = -o ] && shift 2 && continue; args+=("$1"); shift; done
for p in "${args[@]}"; do
  [ -f "$FAKE_WORK/catalogue/$p.section" ] || continue
  case "${args[0]}" in
    show) printf 'Package: %s\nSection: %s\n\n' "$p" "$(cat "$FAKE_WORK/catalogue/$p.section")" ;;
    depends) cat "$FAKE_WORK/catalogue/$p.depends" ;;
  esac
done
FAKE
# The cross compiler's packages: libc6-dev's twin is installed.
cat > "$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
[ "${!#}" = libc6-dev-arm64-cross ] && echo "install ok installed" || exit 1
FAKE
# dpkg -x <deb> <dir>: a file named after the package.
cat > "$fake/dpkg" <<'FAKE'
#!/usr/bin/env bash
echo "dpkg $*" >> "$FAKE_WORK/log"
[ "$1" = -x ] || exit 1
name="$(basename "$2")"; mkdir -p "$3/usr/lib"; touch "$3/usr/lib/${name%%_*}"
FAKE
chmod +x "$fake"/*
export FAKE_WORK="$work" PATH="$fake:/usr/bin:/bin"
for tool in apt-get apt-cache dpkg-query dpkg; do
  [ "$(command -v "$tool")" = "$fake/$tool" ] || { echo "FAIL: $tool is not the fake"; exit 1; }
done

root="$work/root"
fail() { echo "FAIL: $1"; cat "$work/out" "$work/log"; exit 1; }
# run <deps-packages lines>: the filler's output in out, its status in rc.
run() {
  printf '%s\n' "$@" > "$work/scripts/deps-packages"; : > "$work/log"
  rc=0; bash "$work/scripts/aarch64-sysroot" "$root" > "$work/out" 2>&1 || rc=$?
}

run "g++" "libfoo-dev  # target"
[ "$rc" -eq 0 ] || fail "exit status $rc"
[ "$(ls "$root/usr/lib" | paste -sd ' ' -)" = "libbar-a libblas3 libc6 libfoo-dev libfoo1 zlib1g" ] \
  || fail "unpacked: $(ls "$root/usr/lib" | paste -sd ' ' -)"
grep -E '^apt-(get|cache) ' "$work/log" | while read -r line; do
  for option in "APT::Architecture=arm64" "APT::Architectures=arm64" "Dir::State=$root/.apt" \
                "Dir::State::status=$root/.apt/status" "Dir::Cache=$root/.apt/cache"; do
    grep -qF -- "-o $option " <<<"$line " || fail "an apt call without $option: $line"
  done
done
[ ! -s "$root/.apt/status" ] || fail "apt's status for the folder is not empty"

run "g++" "libfoo-dev  # target"
[ "$rc" -eq 0 ] && [ ! -s "$work/log" ] || fail "a second call called apt or dpkg"

rm "$root/.apt/complete"
run "g++" "libfoo-dev  # target"
[ "$rc" -eq 0 ] || fail "exit status $rc after the list was read again"
! grep -qE '^apt-get .* download [^-]|^dpkg ' "$work/log" || fail "a package already unpacked was fetched again"

run "libfoo-dev  # target" "libmissing-dev  # target"
[ "$rc" -eq 1 ] && [ "$(wc -l < "$work/out")" -eq 1 ] || fail "a missing package: status $rc"
grep -q "no arm64 package named libmissing-dev" "$work/out" || fail "the missing package was not named"

rm -rf "$root"; touch "$work/download-fails"
run "libfoo-dev  # target"
[ "$rc" -eq 1 ] && [ "$(wc -l < "$work/out")" -eq 1 ] || fail "a failed download: status $rc"
grep -q "could not download the arm64 packages .*libfoo-dev.* (Failed to fetch" "$work/out" \
  || fail "the failed download was not named"
[ ! -f "$root/.apt/complete" ] || fail "a failed call marked the folder complete"
echo "aarch64-sysroot: all cases behave"
