#!/usr/bin/env bash
# The installer against a fake apt: silent with no apt call when everything is present; installs a
# plan that only adds packages; installs nothing, names the packages and fails on a plan that
# removes or downgrades one, or when apt finds no plan. Only fakes of apt-get, dpkg-query and sudo
# are reachable by name, so the machine's packages are never touched.
set -euo pipefail
installer="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fake="$work/bin"
mkdir -p "$fake"

# apt-get: every call logged; a simulation prints $work/plan and exits with $work/plan-rc.
cat > "$fake/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >> "$FAKE_WORK/log"
case " $* " in *" -s "*) cat "$FAKE_WORK/plan"; exit "$(cat "$FAKE_WORK/plan-rc")" ;; esac
FAKE
# dpkg-query -W -f=... <name>: installed when the name is listed in $work/installed.
cat > "$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
grep -qx "${!#}" "$FAKE_WORK/installed" && echo "install ok installed" || exit 1
FAKE
printf '#!/usr/bin/env bash\n"$@"\n' > "$fake/sudo"
chmod +x "$fake"/*
export FAKE_WORK="$work" PATH="$fake:/usr/bin:/bin"
for tool in apt-get dpkg-query sudo; do
  [ "$(command -v "$tool")" = "$fake/$tool" ] || { echo "FAIL: $tool is not the fake"; exit 1; }
done
# Every package of the project's list, the first two left out unless a case installs all.
. "$(dirname "$installer")/apt-plan.sh"
all="$(project_packages)"
missing="$(head -n 2 <<<"$all" | paste -sd ' ' -)"

fail() { echo "FAIL: $case: $1"; cat "$work/out" "$work/log"; exit 1; }
# run <case> <installed> <plan rc> <plan> [list...]: the installer (given the lists) has its
# output in out, its status in rc.
run() {
  case="$1"; printf '%s\n' "$2" > "$work/installed"; echo "$3" > "$work/plan-rc"
  printf '%s\n' "$4" > "$work/plan"; : > "$work/log"
  rc=0; bash "$installer" "${@:5}" > "$work/out" 2>&1 || rc=$?
}
refused() {
  [ "$rc" -ne 0 ] || fail "exit status 0"
  ! grep -q "^apt-get install" "$work/log" || fail "apt installed something"
  grep -q "installed nothing" "$work/out" || fail "no word that nothing was installed"
  grep -q "remove them yourself" "$work/out" || fail "no advice"
}

run "all present" "$all" 0 ""
[ "$rc" -eq 0 ] && [ ! -s "$work/out" ] && [ ! -s "$work/log" ] || fail "not silent or apt was called"

run "plan only adds" "$(tail -n +3 <<<"$all")" 0 "Inst libfoo (1.0 Debian:12 [amd64])
Inst $(head -n 1 <<<"$all") (2.0 Debian:12 [amd64])
Inst libbar [1.0] (1.1 Debian:12 [amd64])"
[ "$rc" -eq 0 ] || fail "exit status $rc"
grep -qx "apt-get install -y -q --no-install-recommends --no-remove $missing" "$work/log" \
  || fail "the missing packages were not installed with --no-remove"

run "plan removes" "$(tail -n +3 <<<"$all")" 0 "Broken libboost1.81-dev:amd64 Conflicts on libboost1.74-dev:amd64 < none -> 1.74.0 @un puN >
Broken gnuradio-dev:amd64 Depends on libboost-dev:amd64 < 1.74.0.3 @ii R >
Broken libboost-regex1.81-dev:amd64 Depends on libboost1.81-dev:amd64 < 1.81.0-5 @ii R >
Broken libfoo:amd64 Breaks on libold:amd64 < 1.0 @ii R >
Remv gnuradio-dev [3.10.5.1-3]
Remv libold [1.0]
Remv libboost1.81-dev:amd64 [1.81.0-5]
Inst libboost1.74-dev (1.74.0 Debian:12 [amd64])"
refused
grep -q "would take away" "$work/out" || fail "no word of removal"
grep -qF "libboost1.81-dev would be removed (libboost1.81-dev conflicts with libboost1.74-dev)" "$work/out" \
  || fail "removed Boost or its reason not named"
grep -qF "gnuradio-dev would be removed (gnuradio-dev depends on libboost-dev)" "$work/out" \
  || fail "removed gnuradio-dev or its reason not named"
grep -qF "libold would be removed (libfoo breaks libold)" "$work/out" || fail "a package broken by another not named"

run "plan downgrades" "$(tail -n +3 <<<"$all")" 0 "Inst libfoo [2.0-1] (1.9-3 Debian:12 [amd64])
Inst libbar [1.0] (1.1 Debian:12 [amd64])"
refused
grep -qF "libfoo would be downgraded from 2.0-1 to 1.9-3 (apt names no reason)" "$work/out" || fail "downgrade not named"
! grep -q "libbar would" "$work/out" || fail "an upgrade was called a loss"

run "no plan" "$(tail -n +3 <<<"$all")" 100 " libboost1.81-dev : Conflicts: libboost1.74-dev but 1.74.0 is to be installed
E: Unable to correct problems, you have held broken packages."
refused
grep -qF "libboost1.81-dev : Conflicts: libboost1.74-dev" "$work/out" || fail "apt's reason not shown"
# A list named as an argument is installed instead of the main list, under the same rule.
cross="$(project_packages deps-packages-aarch64)"
run "named list" "$all" 0 "Inst $(head -n 1 <<<"$cross") (1.0 Debian:12 [amd64])" deps-packages-aarch64
[ "$rc" -eq 0 ] || fail "exit status $rc"
grep -qx "apt-get install -y -q --no-install-recommends --no-remove $(paste -sd ' ' - <<<"$cross")" "$work/log" \
  || fail "the named list's packages were not installed with --no-remove"
run "named list removes" "$all" 0 "Remv libold [1.0]" deps-packages-aarch64
refused

echo "install-deps: all cases behave"
