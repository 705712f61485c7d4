#!/bin/sh
# check_no_compiler_symbols.sh NM PROGRAM LIBRARY NAME...
#
# Fails when PROGRAM defines any symbol that LIBRARY defines for its own
# (code or data; inline and template code that headers share is weak and
# does not count), or any of the named functions. The linker, not a flag,
# keeps the configuration compiler and the description code out of tavfast.
set -eu
nm_tool=$1 program=$2 library=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$nm_tool" --defined-only -g "$library" | awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u >"$scratch/defined"
# PE objects (mingw-w64) keep shared inline code and data in a section of
# their own named after the symbol (".text$NAME", ".rdata$NAME"): those are
# the weak ones of ELF.
"$nm_tool" --defined-only "$library" | awk 'NF == 3 && $3 ~ /^\.[a-z]+\$/ { sub(/^\.[a-z]+\$/, "", $3); print $3 }' |
  sort -u >"$scratch/shared-sections"
comm -23 "$scratch/defined" "$scratch/shared-sections" >"$scratch/library"
"$nm_tool" --defined-only "$program" | awk 'NF == 3 { print $3 }' | sort -u >"$scratch/program"
test -s "$scratch/library" || { echo "no symbols read from $library"; exit 1; }
test -s "$scratch/program" || { echo "no symbols read from $program"; exit 1; }
comm -12 "$scratch/library" "$scratch/program" >"$scratch/shared"
status=0
if test -s "$scratch/shared"; then
  echo "$program holds code of $library:"
  "$nm_tool" -C --defined-only "$program" | grep -F -f "$scratch/shared" || cat "$scratch/shared"
  status=1
fi
for name in "$@"; do
  if "$nm_tool" -C --defined-only "$program" | grep -q -F "tav::$name("; then
    echo "$program holds tav::$name"
    status=1
  fi
done
exit $status
