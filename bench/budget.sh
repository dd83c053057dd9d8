# The budget check of the benchmark scripts (sourced): `check NAME VALUE LIMIT
# UNIT` prints the figure against its budget and sets `fail=1` when it is over.
fail=0
check() {
  if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }'; then
    printf 'ok    %-64s %10.3f %s (budget %s)\n' "$1" "$2" "$4" "$3"
  else
    printf 'OVER  %-64s %10.3f %s (budget %s)\n' "$1" "$2" "$4" "$3"
    fail=1
  fi
}
