#!/bin/sh
# The identify-only benchmark on the samples with the default configuration:
#   sh samples/bench.sh [BIN]
# makes the samples (samples/make-samples.sh), then times an identify-only
# run of tav over all of them against "file -b" on the same files, each the
# best of seven runs with warm caches. BIN is the directory of the built
# programs (default build/bin, a release build: make build).
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../build/bin}" && pwd) || exit 1
command -v file >/dev/null 2>&1 || { echo "bench: file is missing (make deps installs it)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tav-bench-samples.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
sh "$here/make-samples.sh" "$work" >/dev/null
cd "$work" || exit 1
files=$(find . -maxdepth 1 -type f | sort)
count=$(echo "$files" | wc -l)

now() { date +%s%N; }
best() {
  min=""
  n=0
  while [ $n -lt 7 ]; do
    t0=$(now); "$@" >/dev/null 2>&1; t1=$(now)
    us=$(( (t1 - t0) / 1000 ))
    if [ -z "$min" ] || [ $us -lt $min ]; then min=$us; fi
    n=$((n + 1))
  done
  echo $min
}
known=$("$bin/tav" '*.*' -i | sed -n 's/.*identfied \([0-9]*\) files.*/\1/p')
tav_us=$(best "$bin/tav" '*.*' -i)
file_us=$(best file -b $files)
echo "identify-only over the $count samples ($known identified):"
echo "  tav -i   $((tav_us / 1000)).$(( (tav_us % 1000) / 100 )) ms"
echo "  file -b  $((file_us / 1000)).$(( (file_us % 1000) / 100 )) ms"
awk -v a="$file_us" -v b="$tav_us" 'BEGIN { if (b == 0) b = 1; printf "  file -b / tav = %.1f\n", a / b }'
