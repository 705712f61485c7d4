#!/bin/sh
# Runs every harness of a fuzz build for SECONDS each, from seed corpora
# made from the samples, the configurations and the batch fixtures; what a
# run finds new stays in BUILD/fuzz-corpus for the next one, and a crash
# input lands in BUILD/fuzz-crashes (it then belongs in the unit tests).
#   fuzz/run.sh BUILD SECONDS
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: fuzz/run.sh BUILD SECONDS}" && pwd)
seconds=${2:-60}
bin=$build/fuzz
seeds=$build/fuzz-seeds
corpus=$build/fuzz-corpus
crashes=$build/fuzz-crashes
configs="$here/config/TAV.DAT $here/tests/fixtures/small_config/TAV.DAT $(ls "$here"/tests/configs/*.DAT)"

rm -rf "$seeds"
mkdir -p "$seeds/compiler" "$seeds/identify" "$seeds/tavcmd" "$crashes" || exit 1
"$bin/make_seeds" "$seeds" $configs > /dev/null || exit 1
for c in $configs; do cp "$c" "$seeds/compiler/$(echo "$c" | tr / _)"; done
# The identification seeds: one archive of every type a Debian archiver
# makes, and the committed fixtures of the others.
if [ ! -d "$build/fuzz-samples" ]; then
  sh "$here/samples/make-samples.sh" "$build/fuzz-samples" > /dev/null 2>&1
fi
cp "$build"/fuzz-samples/* "$here"/samples/fixtures/* "$seeds/identify/" 2>/dev/null
rm -f "$seeds/identify/make-fixtures.py"
cp "$here"/tests/tavcmd/*.bat "$seeds/tavcmd/"
# The JSON texts: names as archives carry them, UTF-8 and not.
mkdir -p "$seeds/json_text"
printf 'q"uote\\back 50%% off.zip' > "$seeds/json_text/ascii"
printf 'lat\351in ok\303\251 \360\237\230\200 \355\240\200' > "$seeds/json_text/bytes"

# The unarchivers' output: names being unpacked, a question, colours.
mkdir -p "$seeds/progress"
printf ' extracting: big.bin   OK\n  45%%\r' > "$seeds/progress/lines"
printf '\033[31mred\033[0m replace? [y]es: ' > "$seeds/progress/escapes"

# Whatever a harness leaves in its current directory stays in the build.
mkdir -p "$build/fuzz-work" && cd "$build/fuzz-work" || exit 1
failed=""
for name in compiler loader identify script tavcmd untrosk json_text progress; do
  mkdir -p "$corpus/$name"
  echo "fuzz: $name for $seconds s"
  # Inputs past 64 KiB teach nothing new: identification reads a file's
  # head and tail, and no configuration or batch file is that long.
  if ! "$bin/${name}_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=25 -rss_limit_mb=4096 \
       -print_final_stats=1 -artifact_prefix="$crashes/$name-" \
       "$corpus/$name" "$seeds/$name" < /dev/null > "$build/fuzz-$name.log" 2>&1; then
    failed="$failed $name"
    tail -n 40 "$build/fuzz-$name.log"
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz-$name.log" | tr '\n' ' '
  echo
done
if [ -n "$failed" ]; then
  echo "fuzz: failed:$failed (inputs in $crashes)"
  exit 1
fi
echo "fuzz: no crash"
