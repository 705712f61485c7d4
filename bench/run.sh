#!/bin/sh
# The benchmark of TAV's identification, in one command:
#
#   sh bench/run.sh
#
# It builds a release build in build-bench/, makes its sample files under
# $BENCH_DIR (default /tmp/tav-bench; about 1.1 GiB, kept for the next run)
# and measures, each best of several runs with warm caches:
#
#   1. an identify-only run of tav over 512 files against "file -b" on the
#      same 512 files in one process (target: tav at least 10 times faster,
#      peak memory of tav under 10 MB);
#   2. a whole-file search of tav through a 1 GiB file whose pattern stands
#      at its very end, against "grep -c -F" of the same pattern on the same
#      file (target: tav no slower).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
work="${BENCH_DIR:-/tmp/tav-bench}"

for tool in cmake file grep /usr/bin/time; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench: $tool is missing (make deps installs it)"; exit 1; }
done

echo "building $build ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAV_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
tav="$build/bin/tav"

mkdir -p "$work/files"
cp "$root/bench/BENCH.DAT" "$root/bench/SEARCH.DAT" "$work/"
# Compiling ends with code 7 when it succeeds.
for config in BENCH SEARCH; do
  code=0
  (cd "$work" && "$tav" -c./$config -q >/dev/null) || code=$?
  [ $code -eq 7 ] || { echo "bench: compiling $config.DAT ended with code $code"; exit 1; }
done

# 512 sample files: archive heads of the configured types with random
# bodies, text files, and random files that no identifier matches (those
# make tav try every identifier).
if [ "$(ls "$work/files" | wc -l)" -ne 512 ]; then
  echo "making 512 sample files in $work/files ..."
  rm -rf "$work/files" && mkdir -p "$work/files"
  heads='\140\352 -lh5- Rar!\032\007\000 7z\274\257\047\034\000\004 \037\213\010 BZh9 MSCF\000\000\000\000 \032\010 \375\067\172\130\132\000 \050\265\057\375 HLSQZ PK\003\004\024 PK\005\006'
  i=0
  while [ $i -lt 512 ]; do
    f="$work/files/sample$i"
    size=$(( (i * 7919) % 16384 + 512 ))
    case $(( i % 4 )) in
      0|1) h=$(echo $heads | cut -d' ' -f$(( i / 4 % 13 + 1 )))
           { printf "%s$h" ""; head -c $size /dev/urandom; } > "$f.arc" ;;
      2)   head -c $size /dev/urandom > "$f.bin" ;;
      3)   yes "plain text line number $i of the benchmark" | head -c $size > "$f.txt" ;;
    esac
    i=$((i + 1))
  done
fi

big="$work/big.bin"
pattern="TAV-BENCH-MARKER"
if [ ! -f "$big" ] || [ "$(stat -c %s "$big")" -ne $((1073741824 + 16)) ]; then
  echo "making the 1 GiB file $big ..."
  { head -c 1073741824 /dev/urandom; printf "$pattern"; } > "$big"
fi

now() { date +%s%N; }
# best RUNS COMMAND...: the shortest wall time of the runs, in microseconds.
best() {
  runs=$1; shift
  min=""
  n=0
  while [ $n -lt "$runs" ]; do
    t0=$(now); "$@" >/dev/null 2>&1 || true; t1=$(now)
    ms=$(( (t1 - t0) / 1000 ))
    if [ -z "$min" ] || [ $ms -lt $min ]; then min=$ms; fi
    n=$((n + 1))
  done
  echo $min
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) b = 1; printf "%.1f", a / b }'; }

cd "$work"
files=$(ls -d files/* | head -512)
found=$("$tav" files -i -u./BENCH | grep -c '^processing file')
known=$("$tav" files -i -u./BENCH | sed -n 's/.*identfied \([0-9]*\) files.*/\1/p')
tav_us=$(best 7 "$tav" files -i -u./BENCH)
file_us=$(best 7 file -b $files)
tav_kb=$(/usr/bin/time -f %M "$tav" files -i -u./BENCH 2>&1 >/dev/null | tail -1)

search_out=$("$tav" big.bin -i -u./SEARCH | grep '^file structure')
tav_search_us=$(best 3 "$tav" big.bin -i -u./SEARCH)
grep_us=$(best 3 grep -c -F "$pattern" big.bin)

echo
echo "identify-only, $found files ($known identified):"
echo "  tav -i      $((tav_us / 1000)).$(( (tav_us % 1000) / 100 )) ms, peak memory $((tav_kb / 1024)).$(( (tav_kb % 1024) * 10 / 1024 )) MB"
echo "  file -b     $((file_us / 1000)).$(( (file_us % 1000) / 100 )) ms"
echo "  file -b / tav = $(ratio "$file_us" "$tav_us")   (target: at least 10; memory under 10 MB)"
echo
echo "whole-file search of 1 GiB ($search_out):"
echo "  tav -i      $((tav_search_us / 1000)) ms"
echo "  grep -c -F  $((grep_us / 1000)) ms"
echo "  grep / tav = $(ratio "$grep_us" "$tav_search_us")   (target: at least 1.0)"
