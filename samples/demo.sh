#!/bin/sh
# TAV's main job on the default configuration and the samples. $1 is the
# directory of the built programs (with the compiled TAV.EC? beside them).
#   1. makes one sample archive of every type with the real archivers,
#   2. identifies them all,
#   3. lists one,
#   4. extracts one with its paths into a fresh directory and shows it.
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-build/bin}" && pwd) || exit 1
tav="$bin/tav"
# The scripts find the helper programs (tavplace) on PATH.
PATH="$bin:$PATH"
export PATH
demo=$(mktemp -d "${TMPDIR:-/tmp}/tav-demo.XXXXXX") || exit 1
samples="$demo/samples"

echo "== making the samples in $samples"
sh "$here/make-samples.sh" "$samples"

echo
echo "== tav $samples/'*.*' : identify every sample"
# Quoted, so that tav's own search expands the mask.
"$tav" "$samples/*.*"
echo "(exit code $?)"

echo
echo "== tav sample.arj -l : list an ARJ archive"
"$tav" "$samples/sample.arj" -l
echo "(exit code $?)"

out="$demo/unpacked"
mkdir -p "$out"
echo
echo "== tav sample.zip -x -p -w$out : extract a ZIP archive with its paths"
"$tav" "$samples/sample.zip" -x -p "-w$out"
echo "(exit code $?)"
echo
echo "== what it unpacked:"
(cd "$out" && find . -type f | sort | while read -r f; do
  printf '%s (%s bytes)\n' "$f" "$(wc -c < "$f")"
done)
echo
echo "== $out/sub/deep.txt:"
cat "$out/sub/deep.txt"
echo
echo "The samples and the unpacked files stay in $demo."
exit 0
