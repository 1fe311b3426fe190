# Reading apt's plan for an install before anything is installed: which packages already on the
# machine it would remove or downgrade, and why. Sourced by install-deps, check-coinstall
# and aarch64-sysroot (for the package lists).

# The names in the package lists of scripts/ named by the arguments (deps-packages when none),
# comments and blank lines left out.
project_packages() {
  local lists=("${@:-deps-packages}")
  (cd "$(dirname "${BASH_SOURCE[0]}")" && sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "${lists[@]}")
}

# The names in deps-packages marked "# target": the libraries a cross build takes for its target.
target_packages() {
  sed -n -e 's/^[[:space:]]*\([^#[:space:]]\+\)[[:space:]]*#[[:space:]]*target\b.*/\1/p' \
    "$(dirname "${BASH_SOURCE[0]}")/deps-packages"
}

# Prints the packages of the arguments that are not installed, one a line.
missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# Prints apt's simulated plan for installing the arguments; fails as apt does when it finds none.
apt_plan() {
  LC_ALL=C apt-get -s install --no-install-recommends "$@" 2>&1
}

# Prints "name<TAB>removed" or "name<TAB>downgraded from A to B" for every package the plan on
# stdin takes away or downgrades.
plan_losses() {
  local verb name old new _
  while read -r verb name old new _; do
    case "$verb" in
      Remv) printf '%s\tremoved\n' "${name%%:*}" ;;
      Inst)
        [[ "$old" == \[*\] && "$new" == \(* ]] || continue
        old="${old#[}"; old="${old%]}"; new="${new#(}"
        if dpkg --compare-versions "$new" lt "$old"; then
          printf '%s\tdowngraded from %s to %s\n' "${name%%:*}" "$old" "$new"
        fi ;;
    esac
  done
}

# The reasons apt's resolver gives for the plan of installing the arguments, one relation a line:
# "libboost1.81-dev conflicts with libboost1.74-dev".
plan_reasons() {
  LC_ALL=C apt-get -s -o Debug::pkgProblemResolver=1 install --no-install-recommends "$@" 2>&1 |
    awk '$1 == "Broken" && $4 == "on" {
           kind = $3 == "Conflicts" ? "conflicts with" : $3 == "Breaks" ? "breaks" : tolower($3) " on"
           a = $2; sub(/:.*/, "", a); b = $5; sub(/:.*/, "", b)
           print a, kind, b }' | sort -u
}

# Reads a plan on stdin, installing the arguments. Prints each package it would remove or
# downgrade with apt's reasons (its own relations, and the conflicts and breaks of others that
# name it) and returns 1, or prints nothing and returns 0.
report_losses() {
  local losses reasons name what why
  losses="$(plan_losses)"
  [ -n "$losses" ] || return 0
  reasons="$(plan_reasons "$@")"
  while IFS=$'\t' read -r name what; do
    why="$(awk -v p="$name" '$1 == p || ($NF == p && $2 != "depends" && $2 != "predepends")' <<<"$reasons" | paste -sd ';' - | sed 's/;/; /g')"
    echo "  $name would be $what (${why:-apt names no reason})"
  done <<<"$losses"
  return 1
}
