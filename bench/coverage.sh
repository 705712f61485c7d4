#!/bin/sh
# What tav identifies against what file(1) calls an archive, in one command:
#
#   sh bench/coverage.sh [DIR ...]
#
# It builds a release build in build-bench/ (JOBS jobs at once, default
# all processors) and makes a corpus under
# $COVERAGE_DIR (default: a fresh directory in TMPDIR or /tmp) with every
# archiver and compressor that packages/debian.txt installs, in their
# variants: levels, methods, volumes, encryption, old formats; and of each
# file a cut copy (its first half) and a damaged one (bytes in its middle
# overwritten). Then it prints, for each kind, the number of files and how
# many of them tav and file(1) identify, and every file that file(1) names
# as an archive or as compressed data while tav does not. The goal is that
# no such file is left. An archiver that is missing or fails is named on
# standard error and its files are left out. Each DIR given (a collection of
# real-world archives, say) is held to the same rule: every file below it
# counts, as a kind of its own named after the directory.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
work=${COVERAGE_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/tav-coverage.XXXXXX")}
mkdir -p "$work"
work=$(cd "$work" && pwd)
# The directories given, as absolute paths, one a line.
: > "$work/given.txt"
for dir in "$@"; do
  [ -d "$dir" ] || { echo "coverage: $dir is no directory"; exit 1; }
  (cd "$dir" && pwd) >> "$work/given.txt"
done

for tool in cmake file awk; do
  command -v "$tool" >/dev/null 2>&1 || { echo "coverage: $tool is missing (make deps installs it)"; exit 1; }
done
echo "building $build ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAV_TESTS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" >/dev/null
tav="$build/bin/tav"

# tav looks into the user's configuration directory first: give it an empty
# one, so that the default configuration beside the program is the one used.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME"

# The files to pack: text, a name in mixed case, a member in a directory,
# and 150 kB of bytes that do not compress (for volumes and splits).
src="$work/src"
corpus="$work/corpus"
rm -rf "$src" "$corpus"
mkdir -p "$src/sub" "$corpus"
i=1
while [ $i -le 200 ]; do echo "Line $i of the text that the coverage corpus packs."; i=$((i + 1)); done > "$src/hello.txt"
echo "A member in a subdirectory." > "$src/sub/deep.txt"
echo "Mixed case." > "$src/MixedCase.Txt"
LC_ALL=C awk 'BEGIN { srand(7); for (i = 0; i < 150000; i++) printf "%c", int(rand() * 256) }' > "$src/noise.bin"
cd "$src"

kind=""
begin() { kind=$1; mkdir -p "$corpus/$kind"; }
out() { echo "$corpus/$kind/$1"; }
# try COMMAND...: runs it; a failure is named and the run goes on.
try() { "$@" >/dev/null 2>&1 </dev/null || echo "coverage: not made ($kind): $*" >&2; }
have() { command -v "$1" >/dev/null 2>&1; }
tree="hello.txt MixedCase.Txt sub/deep.txt"

begin tar
for f in gnu oldgnu posix ustar v7; do try tar --format=$f -cf "$(out $f.tar)" $tree; done
try tar --format=gnu -V LABEL -cf "$(out label.tar)" $tree
(cd "$corpus/tar" && try tar -M -L 100 -cf "$src/../mv1.tar" -f "$src/../mv2.tar" -C "$src" noise.bin)
[ -f "$work/mv2.tar" ] && mv "$work/mv1.tar" "$work/mv2.tar" "$corpus/tar/"
if have bsdtar; then
  for f in pax ustar v7 gnutar; do try bsdtar --format=$f -cf "$(out bsd-$f.tar)" $tree; done
fi

begin compressed
for level in 1 9; do
  try sh -c "gzip -$level -c hello.txt > '$(out hello-$level.gz)'"
  try sh -c "bzip2 -$level -c hello.txt > '$(out hello-$level.bz2)'"
  try sh -c "xz -$level -c hello.txt > '$(out hello-$level.xz)'"
  try sh -c "lzma -$level -c hello.txt > '$(out hello-$level.lzma)'"
  try sh -c "lzip -$level -c hello.txt > '$(out hello-$level.lz)'"
  try sh -c "zstd -q -$level -c hello.txt > '$(out hello-$level.zst)'"
  try sh -c "lz4 -q -$level -c hello.txt > '$(out hello-$level.lz4)'"
  try sh -c "lzop -$level -c hello.txt > '$(out hello-$level.lzo)'"
done
try sh -c "gzip -n -c < hello.txt > '$(out piped.gz)'"
try sh -c "xz --check=none -c hello.txt > '$(out nocheck.xz)'"
try sh -c "xz --check=sha256 -c hello.txt > '$(out sha256.xz)'"
try sh -c "xz --format=lzma -e -c hello.txt > '$(out extreme.lzma)'"
try sh -c "zstd -q --no-check -c hello.txt > '$(out nocheck.zst)'"
try sh -c "zstd -q -19 --long -c noise.bin > '$(out long.zst)'"
try sh -c "lz4 -q -l -c hello.txt > '$(out legacy.lz4)'"
try sh -c "lz4 -q -BD -B4 -c noise.bin > '$(out linked.lz4)'"
try sh -c "compress -c hello.txt > '$(out hello.Z)'"
try sh -c "compress -b12 -c hello.txt > '$(out bits12.Z)'"
try sh -c "cat hello.txt | gzip -c > '$(out twice.gz)' && gzip -c hello.txt >> '$(out twice.gz)'"
if have lrzip; then
  for m in "" -l -g -b -n; do try lrzip -q $m -o "$(out hello$m.lrz)" hello.txt; done
fi
mkdir -p "$work/train"
i=1
while [ $i -le 60 ]; do seq $i $((i + 300)) | sed "s/^/record $i value /" > "$work/train/f$i"; i=$((i + 1)); done
try zstd -q --train "$work"/train/* --maxdict=4096 -o "$(out dictionary.zstd)"
try sh -c "zstd -q -D '$(out dictionary.zstd)' -c '$work/train/f1' > '$(out with-dictionary.zst)'"
if have pzstd; then try sh -c "pzstd -q -c hello.txt > '$(out pzstd.zst)'"; fi

begin compressed-tar
try tar -cf "$work/tree.tar" $tree
for c in "gzip gz" "bzip2 bz2" "xz xz" "lzma lzma" "lzip lz" "zstd zst" "compress Z" "lz4 lz4" "lzop lzo"; do
  set -- $c
  try sh -c "$1 -c < '$work/tree.tar' > '$(out tree.tar.$2)'"
done
have lrzip && try lrzip -q -o "$(out tree.tar.lrz)" "$work/tree.tar"
try tar -czf "$(out tree.tgz)" $tree

begin zip
try zip -q -r "$(out default.zip)" $tree
try zip -q -0 -r "$(out stored.zip)" $tree
try zip -q -9 -r "$(out best.zip)" $tree
try zip -q -Z bzip2 -r "$(out bzip2.zip)" $tree
try zip -q -P secret -r "$(out encrypted.zip)" $tree
try zip -q -z -r "$(out comment.zip)" $tree
(cd "$corpus/zip" && try zip -q -s 64k split.zip -j "$src/noise.bin")
try sh -c "{ head -c 1000 /dev/zero; cat '$(out default.zip)'; } > '$(out padded.zip)' && zip -q -A '$(out padded.zip)'"
if have unzipsfx; then try sh -c "cat \$(command -v unzipsfx) '$(out default.zip)' > '$(out sfx.bin)' && zip -q -A '$(out sfx.bin)'"; fi
try sh -c "zip -q - hello.txt < /dev/null > '$(out streamed.zip)'"
try sh -c "cat hello.txt | zip -q > '$(out stdin.zip)'"

begin 7z
try 7z a -bd "$(out default.7z)" $tree
try 7z a -bd -mx0 "$(out stored.7z)" $tree
try 7z a -bd -mx9 "$(out ultra.7z)" $tree
try 7z a -bd -m0=PPMd "$(out ppmd.7z)" $tree
try 7z a -bd -m0=BZip2 "$(out bzip2.7z)" $tree
try 7z a -bd -psecret "$(out encrypted.7z)" $tree
try 7z a -bd -psecret -mhe=on "$(out headers-encrypted.7z)" $tree
try 7z a -bd -v64k "$(out volumes.7z)" noise.bin
try 7z a -bd -sfx "$(out sfx.exe)" hello.txt
for t in zip gzip bzip2 xz tar wim; do try 7z a -bd -t$t "$(out 7z-made.$t)" hello.txt; done

begin arj
if have arj; then
  try arj a -y "$(out default.arj)" $tree
  try arj a -y -m0 "$(out stored.arj)" $tree
  try arj a -y -m4 "$(out fastest.arj)" $tree
  try arj a -y -gsecret "$(out garbled.arj)" $tree
  try arj a -y -v50k "$(out volumes.arj)" noise.bin
fi

begin lha
if have jlha; then
  try jlha a "$(out default.lzh)" $tree
  for o in 0 1 2; do try jlha a$o "$(out level$o.lzh)" hello.txt; done
  for o in 5 6 7; do try jlha ao$o "$(out lh$o.lzh)" hello.txt; done
  try jlha az "$(out stored.lzh)" hello.txt
fi

begin arc
if have arc; then
  mkdir -p "$work/arc" && cp hello.txt "$work/arc/"
  (cd "$work/arc" && try arc a "$corpus/arc/default.arc" hello.txt)
  (cd "$work/arc" && try arc as "$corpus/arc/stored.arc" hello.txt)
fi

begin cab
if have gcab; then
  try gcab -c -z "$(out mszip.cab)" $tree
  try gcab -c "$(out stored.cab)" $tree
fi

begin cpio
for f in newc crc odc bin ustar tar hpodc; do
  try sh -c "printf '%s\n' $tree | cpio -o --quiet -H $f > '$(out $f.cpio)'"
done
if have bsdtar; then
  for f in cpio newc odc bin; do try bsdtar --format=$f -cf "$(out bsd-$f.cpio)" $tree; done
fi

begin ar-deb
try ar rc "$(out plain.a)" hello.txt MixedCase.Txt
if have bsdtar; then
  try bsdtar --format=arbsd -cf "$(out bsd.a)" hello.txt
  try bsdtar --format=argnu -cf "$(out gnu.a)" hello.txt
fi
if have dpkg-deb; then
  mkdir -p "$work/pkg/DEBIAN" "$work/pkg/usr/share/doc/cov"
  cp hello.txt "$work/pkg/usr/share/doc/cov/"
  printf 'Package: cov\nVersion: 1\nArchitecture: all\nMaintainer: c <c@c>\nDescription: c\n' > "$work/pkg/DEBIAN/control"
  for z in gzip xz zstd none; do try dpkg-deb --root-owner-group -Z$z --build "$work/pkg" "$(out pkg-$z.deb)"; done
fi

begin images
if have genisoimage; then
  try genisoimage -quiet -o "$(out plain.iso)" .
  try genisoimage -quiet -R -J -V COVERAGE -o "$(out rockridge.iso)" .
fi
if have bsdtar; then try bsdtar --format=iso9660 -cf "$(out bsd.iso)" $tree; fi
if have mksquashfs; then
  for c in gzip xz lzo lz4 zstd; do try mksquashfs . "$(out $c.sqfs)" -comp $c -quiet -no-progress -all-root; done
fi

begin others
if have bsdtar; then
  try bsdtar --format=xar -cf "$(out default.xar)" $tree
  try bsdtar --format=warc -cf "$(out default.warc)" hello.txt
  try bsdtar --format=7zip -cf "$(out bsd.7z)" $tree
  try bsdtar --format=zip -cf "$(out bsd.zip)" $tree
  try bsdtar -cf "$(out warc.warc.gz)" --format=warc --gzip hello.txt
  try bsdtar --format=shar -cf "$(out default.shar)" $tree
  try bsdtar --format=mtree -cf "$(out default.mtree)" $tree
fi
if have mscompress; then
  cp hello.txt "$work/hello.txt" && (cd "$work" && try mscompress hello.txt)
  mv "$work/hello.txt_" "$corpus/others/hello.tx_" 2>/dev/null || echo "coverage: not made (others): mscompress" >&2
fi
if have rpmbuild; then
  mkdir -p "$work/rpm/SPECS"
  printf 'Name: cov\nVersion: 1\nRelease: 1\nSummary: c\nLicense: none\nBuildArch: noarch\n%%description\nc\n%%files\n' > "$work/rpm/SPECS/cov.spec"
  try rpmbuild -bb --quiet --define "_topdir $work/rpm" "$work/rpm/SPECS/cov.spec"
  cp "$work"/rpm/RPMS/noarch/*.rpm "$corpus/others/" 2>/dev/null || true
fi

# A cut and a damaged copy of every file made.
for f in "$corpus"/*/*; do
  size=$(wc -c < "$f")
  [ "$size" -ge 16 ] || continue
  head -c $((size / 2)) "$f" > "$f.cut"
  cp "$f" "$f.bad"
  printf 'DAMAGED-DAMAGED-' | dd of="$f.bad" bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null
done

# What file(1) calls an archive or compressed data.
archive_words='archive|Windows imaging|(^|[^n])compress|Zip|zip|cpio|\btar\b|squashfs|Squashfs|ISO 9660|Debian binary package|RPM|xar|WARC|lzop|LZ4|lrzip|Zstandard|Cabinet|LHa|LHarc|ARJ|7-zip|RAR|gzip|bzip2|XZ|LZMA|lzip|ZOO|StuffIt|ACE'

misses="$work/misses.txt"
: > "$misses"
# report KIND: one line of the table for the files named on standard input.
report() {
  files=0 bytav=0 byfile=0
  while IFS= read -r f; do
    files=$((files + 1))
    t=$(cd "$work" && "$tav" "$f" 2>/dev/null | sed -n 's/^file structure  : //p' | head -n 1)
    d=$(file -b "$f")
    known=0
    if [ -n "$t" ] && [ "$t" != unknown ]; then bytav=$((bytav + 1)); known=1; fi
    if echo "$d" | grep -Eq "$archive_words"; then
      byfile=$((byfile + 1))
      [ $known = 1 ] || printf '  %s: %s\n' "$f" "$d" >> "$misses"
    fi
  done
  printf '%-16s %6d %6d %8d\n' "$1" $files $bytav $byfile
}
printf '%-16s %6s %6s %8s\n' kind files tav 'file(1)'
for dir in "$corpus"/*/; do
  find "$dir" -type f | LC_ALL=C sort | report "$(basename "$dir")"
done
while IFS= read -r dir; do
  find "$dir" -type f | LC_ALL=C sort | report "$(basename "$dir")"
done < "$work/given.txt"
echo
if [ -s "$misses" ]; then
  echo "files that file(1) names as archives and tav does not:"
  cat "$misses"
else
  echo "every file that file(1) names as an archive is identified by tav."
fi
echo "corpus: $corpus"

# Extraction: per type, how often tav's tree is the best tree any Debian
# program gives (bench/extraction.sh).
sh "$root/bench/extraction.sh" "$tav" "$work"
