#!/bin/sh
# Formats each manual page of $2... in directory $1 with man's warnings on;
# any warning, or a page that does not format, fails.
set -u
dir=$1
shift
failed=0
for page in "$@"; do
  warnings=$(man --warnings -E UTF-8 -l -Tutf8 "$dir/$page" 2>&1 >/dev/null) || { echo "$page: man failed"; failed=1; }
  if [ -n "$warnings" ]; then
    printf '%s:\n%s\n' "$page" "$warnings"
    failed=1
  fi
  name=${page%.1}
  grep -q "^$name \\\\- " "$dir/$page" || { echo "$page: no NAME line for $name"; failed=1; }
done
exit $failed
