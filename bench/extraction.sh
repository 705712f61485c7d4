#!/bin/sh
# What tav's extraction gives against the best tree any Debian program
# gives, per type, in one command (bench/coverage.sh runs it after the
# identification table):
#
#   sh bench/extraction.sh TAV WORK
#
# It makes archives under WORK/extraction with the real archivers from
# files of known content: every ZIP method a Debian program writes (and
# xz and zstd members, packed by xz and zstd, in a ZIP that python
# writes), ZIP names in cp437, cp866 and cp932 without the UTF-8 flag
# and with the Unicode path field, split ZIP, 7-Zip in its methods,
# encrypted and in volumes, LHA in every header level and method that jlha
# or samples/fixtures/make-fixtures.py writes (DOS names among them), ARC,
# ARJ, TAR in every layout (the oldest blank-padded headers, a hard link
# first, a pax header with a bad size, sparse files) and under every
# compressor, each single-file compressor under its own name and under odd
# ones ("data.foo", "download"), LZ4 behind a skippable frame, CAB, cpio,
# ISO 9660, xar, ar and Debian packages, CHM, squashfs, WIM and RPM. The
# RAR archives of ../shared/fixtures/rar (TAV_FIXTURES/rar) are taken as
# they are (the encrypted ones with their password, "password").
#
# For each file it unpacks with tav (-x -p into a fresh directory) and with
# every Debian program that reads the type, each into a directory of its
# own, and compares the trees: names, sizes and sha256 (a link: its
# target). The best tree is the known content; for the RAR archives, whose
# sources are not there, and for the three files below whose tree is not
# that of the files they were made from (a tar whose hard link comes before
# its target, the first part of a cut .Z, a CHM with its compiler's own
# files), the tree most programs agree on. Per type
# it prints "tav equals the best: A of B", B counting the files where some
# program gives the best tree, and names every file where tav's tree is
# another one (what tav gave, which programs gave the best), then the files
# no program gives the best tree of. A program that is missing is named
# and left out; every run has a time limit (bsdtar hangs on some xar).
set -eu

tav=${1:?tav} work=${2:?work}
here=$(cd "$(dirname "$0")/.." && pwd)
base="$work/extraction"
rm -rf "$base"
mkdir -p "$base/src/sub" "$base/files" "$base/runs" "$base/known"
src="$base/src" f="$base/files" k="$base/known"
have() { command -v "$1" >/dev/null 2>&1; }
for tool in python3 timeout; do have $tool || { echo "extraction: $tool is missing"; exit 1; }; done
limit="timeout -k 5 120"

i=1
while [ $i -le 400 ]; do echo "Line $i of the text that the extraction corpus packs."; i=$((i + 1)); done > "$src/hello.txt"
echo "A member in a subdirectory." > "$src/sub/deep.txt"
LC_ALL=C awk 'BEGIN { srand(11); for (i = 0; i < 120000; i++) printf "%c", int(rand() * 256) }' > "$src/noise.bin"

# known NAME PATH...: a directory of known content under $k holding the
# given files of $src (paths relative to it); it prints its path.
known() {
  name=$1
  shift
  mkdir -p "$k/$name"
  (cd "$src" && for p in "$@"; do mkdir -p "$k/$name/$(dirname "$p")" && cp "$p" "$k/$name/$p"; done)
  echo "$k/$name"
}
tree=$(known tree hello.txt sub/deep.txt noise.bin)
text=$(known text hello.txt sub/deep.txt)
one=$(known one hello.txt)

# The fixtures: one line each, "TYPE<tab>FILE<tab>KNOWN<tab>PASSWORD<tab>HOW",
# KNOWN a directory whose tree is the content, or "-" where the programs'
# majority decides; PASSWORD "-" for none.
list="$base/list.txt"
: > "$list"
tab=$(printf '\t')
add() { printf '%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5" >> "$list"; }
# fixture TYPE FILE KNOWN PASSWORD COMMAND: runs the shell COMMAND in KNOWN
# (in $src for "-"), so that the archive holds that tree, and lists FILE
# when it was made; $f is the directory of the files.
fixture() {
  dir=$3
  [ "$dir" = - ] && dir=$src
  if (cd "$dir" && f="$f" timeout -k 5 300 sh -c "$5" </dev/null >/dev/null 2>&1) && [ -s "$2" ]; then
    add "$1" "$2" "$3" "$4" "$5"
  else
    echo "extraction: not made: $2 ($5)" >&2
  fi
}
fixtures="python3 $here/samples/fixtures/make-fixtures.py"

# A ZIP that python writes member by member, with the data already packed
# by a real program: python3 $zipwrite OUT METHOD COMPRESSOR FILE...
# (COMPRESSOR a shell command from standard input to standard output).
# FILE@cp866 stores the name in cp866 without the UTF-8 flag, with the
# Unicode path field beside it, as Windows archivers write it.
zipwrite="$base/zipwrite.py"
cat > "$zipwrite" <<'PY'
import binascii, struct, subprocess, sys
out, method, packer = sys.argv[1], int(sys.argv[2]), sys.argv[3]
local, central = b"", b""
for arg in sys.argv[4:]:
    path, _, page = arg.partition("@")
    data = open(path, "rb").read()
    packed = subprocess.run(packer, shell=True, input=data, stdout=subprocess.PIPE, check=True).stdout
    name, extra = path.encode(), b""
    if page:
        name = path.encode(page)
        body = b"\x01" + struct.pack("<I", binascii.crc32(name)) + path.encode()
        extra = struct.pack("<HH", 0x7075, len(body)) + body
    version = 63 if method in (93, 95) else 20
    fields = struct.pack("<HHHHHIIIHH", version, 0, method, 0, 0x5821, binascii.crc32(data),
                         len(packed), len(data), len(name), len(extra))
    offset = len(local)
    local += b"PK\x03\x04" + fields + name + extra + packed
    central += b"PK\x01\x02" + struct.pack("<H", 0x0314) + fields + \
        struct.pack("<HHHII", 0, 0, 0, 0o100644 << 16, offset) + name + extra
count = len(sys.argv) - 4
end = b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, count, count, len(central), len(local), 0)
open(out, "wb").write(local + central + end)
PY
deflate="python3 -c 'import sys, zlib; c = zlib.compressobj(9, zlib.DEFLATED, -15); sys.stdout.buffer.write(c.compress(sys.stdin.buffer.read()) + c.flush())'"

# ZIP: the methods zip, 7z and python write, encryption, split volumes,
# and names in DOS and Windows code pages.
fixture ZIP "$f/default.zip" "$tree" - 'zip -q -r "$f/default.zip" hello.txt sub noise.bin'
fixture ZIP "$f/stored.zip" "$tree" - 'zip -q -0 -r "$f/stored.zip" hello.txt sub noise.bin'
fixture ZIP "$f/zip-bzip2.zip" "$text" - 'zip -q -r -Z bzip2 "$f/zip-bzip2.zip" hello.txt sub'
fixture ZIP "$f/zipcrypto.zip" "$tree" password 'zip -q -r -P password "$f/zipcrypto.zip" hello.txt sub noise.bin'
for m in Deflate Deflate64 BZip2 LZMA PPMd; do
  fixture ZIP "$f/7z-$m.zip" "$tree" - "7z a -tzip -mm=$m \"\$f/7z-$m.zip\" hello.txt sub noise.bin"
done
fixture ZIP "$f/7z-aes256.zip" "$tree" password '7z a -tzip -mem=AES256 -ppassword "$f/7z-aes256.zip" hello.txt sub noise.bin'
fixture ZIP "$f/7z-aes128-lzma.zip" "$text" password '7z a -tzip -mm=LZMA -mem=AES128 -ppassword "$f/7z-aes128-lzma.zip" hello.txt sub'
for m in LZMA BZIP2; do
  fixture ZIP "$f/python-$m.zip" "$tree" - "python3 -c \"import zipfile; z = zipfile.ZipFile('\$f/python-$m.zip', 'w', zipfile.ZIP_$m); [z.write(n) for n in ('hello.txt', 'sub/deep.txt', 'noise.bin')]; z.close()\""
done
fixture ZIP "$f/xz-method95.zip" "$text" - "python3 $zipwrite \"\$f/xz-method95.zip\" 95 'xz -c' hello.txt sub/deep.txt"
fixture ZIP "$f/zstd-method93.zip" "$text" - "python3 $zipwrite \"\$f/zstd-method93.zip\" 93 'zstd -q -c' hello.txt sub/deep.txt"
fixture ZIP "$f/padded.zip" "$tree" - 'head -c 3000 /dev/zero > "$f/padded.zip" && zip -q -r "$f/inner.zip" hello.txt sub noise.bin && cat "$f/inner.zip" >> "$f/padded.zip" && rm "$f/inner.zip" && zip -q -A "$f/padded.zip"'
fixture ZIP "$f/unzipsfx.bin" "$tree" - 'cat /usr/bin/unzipsfx > "$f/unzipsfx.bin" && zip -q -r "$f/inner.zip" hello.txt sub noise.bin && cat "$f/inner.zip" >> "$f/unzipsfx.bin" && rm "$f/inner.zip" && zip -q -A "$f/unzipsfx.bin"'
fixture ZIP "$f/split.zip" "$tree" - 'zip -q -s 64k -r "$f/split.zip" hello.txt sub noise.bin'
# Names as DOS and Windows programs of America and Western Europe, Russia
# and Japan write them: the code page's bytes, no UTF-8 flag (zip stores
# the names of the files as they are on the disk, so the files get those
# bytes as names).
mkdir -p "$k/cp437" "$k/cp866" "$k/cp932" "$k/unicode" "$base/raw437" "$base/raw866" "$base/raw932"
python3 - "$k" "$base" <<'PY'
import os, sys
known, base = sys.argv[1], sys.argv[2]
for page, names in (("437", ["Größe.txt", "Ärger über Öl.txt", "naïve café.txt"]),
                    ("866", ["тест.txt", "Привет мир.txt", "Документы.txt"]),
                    ("932", ["テスト.txt", "日本語のファイル.txt", "説明書.txt"])):
    for n in names:
        data = ("%s: %s\n" % (page, n)).encode()
        open(os.path.join(known, "cp" + page, n), "wb").write(data)
        open(os.path.join(base.encode(), b"raw" + page.encode(), n.encode("cp" + page)), "wb").write(data)
for n in ["тест.txt", "Привет мир.txt"]:
    open(os.path.join(known, "unicode", n), "wb").write(("unicode: %s\n" % n).encode())
PY
for page in 437 866 932; do
  fixture ZIP "$f/cp$page.zip" "$k/cp$page" - "cd \"$base/raw$page\" && zip -q \"\$f/cp$page.zip\" ./*"
done
fixture ZIP "$f/unicode-path.zip" "$k/unicode" - "python3 $zipwrite \"\$f/unicode-path.zip\" 8 \"$deflate\" 'тест.txt@cp866' 'Привет мир.txt@cp866'"
(cd "$k/unicode" && python3 -c "import zipfile; z = zipfile.ZipFile('$f/utf8-flag.zip', 'w', zipfile.ZIP_DEFLATED); [z.write(n) for n in ('тест.txt', 'Привет мир.txt')]; z.close()") &&
  add ZIP "$f/utf8-flag.zip" "$k/unicode" - "python zipfile: UTF-8 names with the flag" || echo "extraction: not made: utf8-flag.zip" >&2

# 7-Zip: its methods, encryption of data and of headers, volumes.
for m in LZMA2 LZMA PPMd BZip2 Deflate Copy; do
  fixture 7-Zip "$f/$m.7z" "$tree" - "7z a -m0=$m \"\$f/$m.7z\" hello.txt sub noise.bin"
done
fixture 7-Zip "$f/not-solid.7z" "$tree" - '7z a -ms=off "$f/not-solid.7z" hello.txt sub noise.bin'
fixture 7-Zip "$f/encrypted.7z" "$tree" password '7z a -ppassword "$f/encrypted.7z" hello.txt sub noise.bin'
fixture 7-Zip "$f/headers-encrypted.7z" "$tree" password '7z a -ppassword -mhe=on "$f/headers-encrypted.7z" hello.txt sub noise.bin'
fixture 7-Zip "$f/volumes.7z.001" "$tree" - '7z a -v50k "$f/volumes.7z" hello.txt sub noise.bin'
fixture 7-Zip "$f/bsdtar.7z" "$tree" - 'bsdtar --format=7zip -cf "$f/bsdtar.7z" hello.txt sub noise.bin'

# RAR: the shared real archives; the later volumes come with the first.
rar=${TAV_FIXTURES:-$here/../shared/fixtures}/rar
if [ -d "$rar" ]; then
  for r in "$rar"/*.rar; do
    case $r in *.part[2-9].rar) continue;; esac
    case $r in *psw*) add RAR "$r" - password "shared fixture";; *) add RAR "$r" - - "shared fixture";; esac
  done
else
  echo "extraction: no RAR fixtures in $rar (set TAV_FIXTURES)" >&2
fi

# LHA: jlha's methods and header levels (0 with a directory entry), and
# what make-fixtures.py writes: header level 3, -lz5- in levels 1 to 3,
# and DOS names (upper case, "\" between the parts) in levels 0 and 1.
fixture LHA "$f/jlha-lh5.lzh" "$tree" - 'jlha a "$f/jlha-lh5.lzh" hello.txt sub noise.bin'
for o in 0 1 2; do fixture LHA "$f/jlha-level$o.lzh" "$text" - "jlha a$o \"\$f/jlha-level$o.lzh\" hello.txt sub"; done
for o in 6 7; do fixture LHA "$f/jlha-lh$o.lzh" "$tree" - "jlha ao$o \"\$f/jlha-lh$o.lzh\" hello.txt sub noise.bin"; done
fixture LHA "$f/jlha-lh0.lzh" "$text" - 'jlha az "$f/jlha-lh0.lzh" hello.txt sub'
for level in 0 1 2 3; do
  fixture LHA "$f/lh0-level$level.lzh" "$text" - "$fixtures lha $level -lh0- \"\$f/lh0-level$level.lzh\" hello.txt sub/deep.txt"
  fixture LHA "$f/lz5-level$level.lzh" "$text" - "$fixtures lha $level -lz5- \"\$f/lz5-level$level.lzh\" hello.txt sub/deep.txt"
done
# Names in cp437 and cp932 bytes, as LHA for DOS and Windows wrote them.
fixture LHA "$f/cp437-level0.lzh" "$k/cp437" - "cd \"$base/raw437\" && $fixtures lha 0 -lh0- \"\$f/cp437-level0.lzh\" *"
for level in 1 2; do
  fixture LHA "$f/cp932-level$level.lzh" "$k/cp932" - "cd \"$base/raw932\" && $fixtures lha $level -lh0- \"\$f/cp932-level$level.lzh\" *"
done
# LHA behind the DOS COM and Windows fronts of self-extractors.
for kind in lharc-com:lhasfx.com lha-pe:lhasfx.exe; do
  fixture LHA "$f/${kind#*:}" "$tree" - "$fixtures sfx ${kind%%:*} \"\$f/front\" && cat \"\$f/front\" \"\$f/jlha-lh5.lzh\" > \"\$f/${kind#*:}\" && rm \"\$f/front\""
done
mkdir -p "$k/dos/SUB"
cp "$src/hello.txt" "$k/dos/HELLO.TXT" && cp "$src/sub/deep.txt" "$k/dos/SUB/DEEP.TXT"
for level in 0 1; do
  fixture LHA "$f/dos-level$level.lzh" "$k/dos" - "$fixtures lha $level -lh0- \"\$f/dos-level$level.lzh\" HELLO.TXT SUB/DEEP.TXT"
done

# ARC (no directories) and ARJ.
fixture ARC "$f/default.arc" "$(known arc hello.txt noise.bin)" - 'cp hello.txt noise.bin "$f/" && cd "$f" && arc a default.arc hello.txt noise.bin && rm hello.txt noise.bin'
fixture ARC "$f/stored.arc" "$one" - 'cp hello.txt "$f/" && cd "$f" && arc as stored.arc hello.txt && rm hello.txt'
fixture ARJ "$f/default.arj" "$tree" - 'arj a -r -y "$f/default.arj" hello.txt sub/deep.txt noise.bin'
for m in 0 4; do fixture ARJ "$f/method$m.arj" "$text" - "arj a -r -y -m$m \"\$f/method$m.arj\" hello.txt sub/deep.txt"; done
fixture ARJ "$f/garbled.arj" "$text" password 'arj a -r -y -gpassword "$f/garbled.arj" hello.txt sub/deep.txt'
fixture ARJ "$f/volumes.arj" "$tree" - 'arj a -r -y -v50k "$f/volumes.arj" hello.txt sub/deep.txt noise.bin'

# TAR: the layouts of GNU tar, bsdtar and python, the oldest blank-padded
# headers, hard links, a pax header whose size is no number, sparse files.
for fmt in gnu oldgnu posix ustar v7; do fixture TAR "$f/$fmt.tar" "$tree" - "tar --format=$fmt -cf \"\$f/$fmt.tar\" hello.txt sub noise.bin"; done
for fmt in pax ustar gnutar v7; do fixture TAR "$f/bsdtar-$fmt.tar" "$tree" - "bsdtar --format=$fmt -cf \"\$f/bsdtar-$fmt.tar\" hello.txt sub noise.bin"; done
for fmt in GNU PAX USTAR; do fixture TAR "$f/python-$fmt.tar" "$tree" - "python3 -c \"import tarfile; t = tarfile.open('\$f/python-$fmt.tar', 'w', format=tarfile.${fmt}_FORMAT); [t.add(n) for n in ('hello.txt', 'sub', 'noise.bin')]; t.close()\""; done
fixture TAR "$f/blank-padded.tar" "$text" - "$fixtures oldtar \"\$f/blank-padded.tar\" hello.txt sub/deep.txt"
mkdir -p "$k/links"
cp "$src/hello.txt" "$k/links/hello.txt" && ln "$k/links/hello.txt" "$k/links/link.txt"
fixture TAR "$f/hard-link.tar" "$k/links" - 'tar --format=gnu -cf "$f/hard-link.tar" hello.txt link.txt'
# The link comes before its target, so no program can make it: the tree
# most programs agree on is the best one.
fixture TAR "$f/hard-link-first.tar" - - "$fixtures oldtar \"\$f/hard-link-first.tar\" link.txt=hello.txt hello.txt sub/deep.txt"
fixture TAR "$f/pax-bad-size.tar" "$text" - 'tar --format=pax --pax-option=size=12x -cf "$f/pax-bad-size.tar" hello.txt sub/deep.txt'
mkdir -p "$k/sparse"
python3 -c "
f = open('$k/sparse/sparse.img', 'wb')
for at in (0, 300000, 1000000):
    f.seek(at); f.write(b'data at %d\n' % at * 50)
f.truncate(1500000)"
for fmt in gnu posix; do fixture TAR "$f/sparse-$fmt.tar" "$k/sparse" - "tar --format=$fmt -S -cf \"\$f/sparse-$fmt.tar\" sparse.img"; done
fixture TAR "$f/bsdtar-sparse.tar" "$k/sparse" - 'bsdtar --read-sparse --format=pax -cf "$f/bsdtar-sparse.tar" sparse.img'

# Compressed tars, under their long and their short names.
tar -cf "$base/tree.tar" -C "$tree" hello.txt sub noise.bin
for c in "gzip gz tgz" "bzip2 bz2 tbz" "xz xz txz" "lzma lzma tlz" "lzip lz -" "zstd zst tzst" "lzop lzo -" "lz4 lz4 -" "compress Z taz"; do
  set -- $c
  type=TAR.$(echo "$2" | tr a-z A-Z)
  fixture "$type" "$f/tree.tar.$2" "$tree" - "$1 -c \"$base/tree.tar\" > \"\$f/tree.tar.$2\""
  [ "$3" = - ] || fixture "$type" "$f/tree.$3" "$tree" - "$1 -c \"$base/tree.tar\" > \"\$f/tree.$3\""
done
fixture TAR.LRZ "$f/tree.tar.lrz" "$tree" - "lrzip -q -o \"\$f/tree.tar.lrz\" \"$base/tree.tar\""
fixture TAR.GZ "$f/gnu-z.tar.gz" "$tree" - 'tar -czf "$f/gnu-z.tar.gz" hello.txt sub noise.bin'

# Single-file compressors: under their own extension, as "data.foo" and as
# "download"; the file that comes out is named by tav's rule (the
# compressor's extension off, else the last one; "download" keeps its name
# in another directory, as -W gives).
mkdir -p "$f/odd"
for c in "gzip gz" "bzip2 bz2" "xz xz" "lzma lzma" "lzip lz" "zstd zst" "lz4 lz4" "lzop lzo" "compress Z"; do
  set -- $c
  fixture "$1" "$f/hello.txt.$2" "$one" - "$1 -c < hello.txt > \"\$f/hello.txt.$2\""
  mkdir -p "$k/$1-foo" "$k/$1-download" "$f/odd/$1"
  cp "$src/hello.txt" "$k/$1-foo/data" && cp "$src/hello.txt" "$k/$1-download/download"
  fixture "$1" "$f/odd/$1/data.foo" "$k/$1-foo" - "$1 -c < \"$src/hello.txt\" > \"\$f/odd/$1/data.foo\""
  fixture "$1" "$f/odd/$1/download" "$k/$1-download" - "$1 -c < \"$src/hello.txt\" > \"\$f/odd/$1/download\""
done
# A brotli stream begins with no magic number (file(1) calls it "data"),
# so only its name tells what it is: it is tried under its own name alone.
fixture brotli "$f/hello.txt.br" "$one" - 'brotli -c hello.txt > "$f/hello.txt.br"'
fixture lrzip "$f/hello.txt.lrz" "$one" - 'lrzip -q -o "$f/hello.txt.lrz" hello.txt'
mkdir -p "$k/twice"
cat "$src/hello.txt" "$src/hello.txt" > "$k/twice/twice.txt"
fixture gzip "$f/twice.txt.gz" "$k/twice" - "gzip -c \"$src/hello.txt\" > \"\$f/twice.txt.gz\" && gzip -c \"$src/hello.txt\" >> \"\$f/twice.txt.gz\""
mkdir -p "$k/skip" "$k/legacy"
cp "$src/hello.txt" "$k/skip/skip.txt" && cp "$src/hello.txt" "$k/legacy/legacy.txt"
fixture lz4 "$f/skip.txt.lz4" "$k/skip" - 'printf "\120\052\115\030\004\000\000\000skip" > "$f/skip.txt.lz4" && lz4 -q -c skip.txt >> "$f/skip.txt.lz4"'
fixture lz4 "$f/legacy.txt.lz4" "$k/legacy" - 'lz4 -q -l -c legacy.txt > "$f/legacy.txt.lz4"'
# The first part of a .Z stream cut into parts: no program can give the
# whole file, so the tree most programs agree on is the best.
fixture compress "$f/part1.Z" - - 'compress -c noise.bin > "$f/noise.Z" && head -c 60000 "$f/noise.Z" > "$f/part1.Z" && rm "$f/noise.Z"'

# CAB (gcab writes MSZIP and stored data; no Debian program writes LZX or
# Quantum), cpio, ISO 9660, xar, ar, Debian packages.
fixture CAB "$f/mszip.cab" "$(known cab hello.txt noise.bin)" - 'gcab -c -z "$f/mszip.cab" hello.txt noise.bin'
fixture CAB "$f/stored.cab" "$text" - 'gcab -c "$f/stored.cab" hello.txt sub/deep.txt'
for fmt in newc crc odc bin ustar hpodc; do
  fixture cpio "$f/$fmt.cpio" "$tree" - "printf '%s\n' hello.txt sub sub/deep.txt noise.bin | cpio -o --quiet -H $fmt > \"\$f/$fmt.cpio\""
done
for fmt in cpio newc; do fixture cpio "$f/bsdtar-$fmt.cpio" "$tree" - "bsdtar --format=$fmt -cf \"\$f/bsdtar-$fmt.cpio\" hello.txt sub noise.bin"; done
mkdir -p "$k/iso/SUB"
cp "$src/hello.txt" "$k/iso/HELLO.TXT" && cp "$src/sub/deep.txt" "$k/iso/SUB/DEEP.TXT" && cp "$src/noise.bin" "$k/iso/NOISE.BIN"
fixture ISO "$f/plain.iso" "$k/iso" - 'genisoimage -quiet -o "$f/plain.iso" .'
fixture ISO "$f/rockridge.iso" "$tree" - 'genisoimage -quiet -R -o "$f/rockridge.iso" .'
fixture ISO "$f/joliet.iso" "$tree" - 'genisoimage -quiet -J -o "$f/joliet.iso" .'
fixture ISO "$f/bsdtar.iso" "$tree" - 'bsdtar --format=iso9660 -cf "$f/bsdtar.iso" hello.txt sub noise.bin'
for c in gzip bzip2 xz none; do
  fixture XAR "$f/$c.xar" "$tree" - "bsdtar --format=xar --options xar:compression=$c -cf \"\$f/$c.xar\" hello.txt sub noise.bin"
done
fixture ar "$f/gnu-ar.a" "$(known ar hello.txt noise.bin)" - 'ar rc "$f/gnu-ar.a" hello.txt noise.bin'
fixture ar "$f/bsdtar-arbsd.a" "$k/ar" - 'bsdtar --format=arbsd -cf "$f/bsdtar-arbsd.a" hello.txt noise.bin'
fixture ar "$f/bsdtar-argnu.a" "$k/ar" - 'bsdtar --format=argnu -cf "$f/bsdtar-argnu.a" hello.txt noise.bin'
# A Debian package: with paths, tav gives its files with the control
# files in DEBIAN/, as dpkg-deb -R does.
mkdir -p "$k/deb/DEBIAN" "$k/deb/usr/share/doc/cov"
cp "$src/hello.txt" "$k/deb/usr/share/doc/cov/"
printf 'Package: cov\nVersion: 1\nArchitecture: all\nMaintainer: c <c@c>\nDescription: c\n' > "$k/deb/DEBIAN/control"
for z in gzip xz zstd none; do fixture deb "$f/pkg-$z.deb" "$k/deb" - "dpkg-deb --root-owner-group -Z$z --build \"$k/deb\" \"\$f/pkg-$z.deb\""; done

# CHM, squashfs, WIM, RPM. A CHM holds the compiler's own files (#SYSTEM,
# $OBJINST, ...) beside the pages, so the programs' majority decides.
mkdir -p "$base/chm"
cp -r "$text/." "$base/chm/"
printf '[OPTIONS]\nCompiled file=help.chm\nDefault topic=hello.txt\nTitle=T\n\n[FILES]\nhello.txt\nsub/deep.txt\n' > "$base/chm/help.hhp"
fixture CHM "$f/help.chm" - - "cd \"$base/chm\" && chmcmd-3.2.2 help.hhp && mv help.chm \"\$f/\""
for c in gzip xz zstd; do fixture squashfs "$f/$c.sqfs" "$tree" - "mksquashfs . \"\$f/$c.sqfs\" -comp $c -quiet -no-progress -all-root"; done
fixture WIM "$f/default.wim" "$tree" - '7z a -twim "$f/default.wim" hello.txt sub noise.bin'
mkdir -p "$base/rpm/SPECS" "$k/rpm/usr/share/cov"
cp "$src/hello.txt" "$k/rpm/usr/share/cov/"
printf 'Name: cov\nVersion: 1\nRelease: 1\nSummary: c\nLicense: none\nBuildArch: noarch\n%%description\nc\n%%install\nmkdir -p %%{buildroot}/usr/share/cov\ncp %s %%{buildroot}/usr/share/cov/\n%%files\n/usr/share/cov/hello.txt\n' "$src/hello.txt" > "$base/rpm/SPECS/cov.spec"
fixture RPM "$f/cov.rpm" "$k/rpm" - "rpmbuild -bb --quiet --define \"_topdir $base/rpm\" \"$base/rpm/SPECS/cov.spec\" && cp \"$base\"/rpm/RPMS/noarch/*.rpm \"\$f/cov.rpm\""

# The Debian programs of each type, one shell command a line, each
# unpacking "$F" into the current directory; "$P" is the password, given
# to every program that takes one (an unencrypted archive ignores it), and
# "$N" the name the file of a single-file compressor gets.
programs() {
  case $1 in
    ZIP) cat <<'EOF'
unzip -q -o -P "$P" "$F"
7z x -y -p"$P" "$F"
bsdtar --passphrase "$P" -xf "$F"
unar -q -D -p "$P" "$F"
EOF
    ;;
    7-Zip) cat <<'EOF'
7z x -y -p"$P" "$F"
unar -q -D -p "$P" "$F"
bsdtar --passphrase "$P" -xf "$F"
EOF
    ;;
    RAR) cat <<'EOF'
unar -q -D -p "$P" "$F"
bsdtar --passphrase "$P" -xf "$F"
7z x -y -p"$P" "$F"
EOF
    ;;
    LHA) cat <<'EOF'
lhasa x "$F"
unar -q -D "$F"
7z x -y "$F"
bsdtar -xf "$F"
jlha x "$F"
EOF
    ;;
    ARC) cat <<'EOF'
arc x "$F"
nomarch "$F"
unar -q -D "$F"
EOF
    ;;
    ARJ) cat <<'EOF'
arj x -y -v -g"$P" "$F"
7z x -y -p"$P" "$F"
unar -q -D -p "$P" "$F"
EOF
    ;;
    TAR) cat <<'EOF'
tar -xf "$F"
bsdtar -xf "$F"
7z x -y "$F"
unar -q -D "$F"
python3 -m tarfile -e "$F" .
EOF
    ;;
    TAR.*) cat <<'EOF'
tar -xf "$F"
bsdtar -xf "$F"
unar -q -D "$F"
python3 -m tarfile -e "$F" .
EOF
    ;;
    gzip|bzip2|xz|lzma|lzip|zstd|lz4|lzop|compress|brotli|lrzip)
      case $1 in
        lzma) echo 'xz --format=lzma -dc "$F" > "$N"';;
        lrzip) echo 'lrzcat "$F" > "$N"';;
        *) echo "$1 -dc \"\$F\" > \"\$N\"";;
      esac
      [ "$1" = compress ] && echo 'gzip -dc "$F" > "$N"'
      [ "$1" = brotli ] || echo 'bsdcat "$F" > "$N"'
      ;;
    CAB) cat <<'EOF'
cabextract -q "$F"
7z x -y "$F"
bsdtar -xf "$F"
unar -q -D "$F"
EOF
    ;;
    cpio) cat <<'EOF'
cpio -idm --quiet -F "$F"
bsdtar -xf "$F"
7z x -y "$F"
unar -q -D "$F"
EOF
    ;;
    ISO|XAR|WIM) cat <<'EOF'
7z x -y "$F"
bsdtar -xf "$F"
unar -q -D "$F"
EOF
    ;;
    ar) cat <<'EOF'
ar x "$F"
7z x -y "$F"
bsdtar -xf "$F"
unar -q -D "$F"
EOF
    ;;
    deb) echo 'dpkg-deb -R "$F" .';;
    CHM) cat <<'EOF'
7z x -y "$F"
extract_chmLib "$F" .
EOF
    ;;
    squashfs) cat <<'EOF'
unsquashfs -q -f -d . "$F"
7z x -y "$F"
EOF
    ;;
    RPM) cat <<'EOF'
rpm2cpio "$F" | cpio -idm --quiet
7z x -y "$F"
bsdtar -xf "$F"
EOF
    ;;
  esac
}

# The tree below a directory, one line a file: path, size, sha256 (a link:
# path and target). Names are any bytes, so python3 reads them.
signature() {
  python3 - "$1" <<'PY'
import hashlib, os, sys
top = sys.argv[1].encode()
rows = []
for d, dirs, files in os.walk(top):
    for n in files + [x for x in dirs if os.path.islink(os.path.join(d, x))]:
        p = os.path.join(d, n)
        r = os.path.relpath(p, top)
        if os.path.islink(p):
            rows.append(b"%s -> %s" % (r, os.readlink(p)))
        else:
            with open(p, "rb") as f:
                data = f.read()
            rows.append(b"%s %d %s" % (r, len(data), hashlib.sha256(data).hexdigest().encode()))
sys.stdout.buffer.write(b"".join(x.replace(b"\n", b"\\n") + b"\n" for x in sorted(rows)))
PY
}

# best RUN KNOWN: the best tree's signature into RUN/best.sig, and the
# programs that gave it, or "-" when none did. The best is KNOWN's tree,
# or for "-" the tree most programs agree on (between trees that as many
# agree on, the one holding the most bytes: the others stopped short). A
# tree that one program alone gives and ends with an error for counts for
# nothing (7z, without RAR's methods, makes empty files of RAR members).
best() {
  python3 - "$1" "$2" <<'PY'
import collections, glob, os, sys
run, known = sys.argv[1], sys.argv[2]
trees, levels = {}, {}
for s in sorted(glob.glob(run + "/p*.sig")):
    t = open(s, "rb").read()
    if t:
        trees[open(s[:-4] + ".name").read().strip()] = t
        levels[t] = levels.get(t, []) + [int(open(s[:-4] + ".rc").read())]
counted = [t for t in trees.values() if len(levels[t]) > 1 or levels[t][0] == 0]
if known != "-":
    best = open(run + "/known.sig", "rb").read()
elif counted:
    count = collections.Counter(counted)
    size = lambda t: sum(int(l.split(b" ")[-2]) for l in t.splitlines() if b" -> " not in l)
    best = max(count, key=lambda t: (count[t], size(t)))
else:
    best = b""
open(run + "/best.sig", "wb").write(best)
print(",".join(p for p, t in trees.items() if t == best) or "-")
PY
}

# describe SIG BEST: how the tree of SIG differs from BEST, in one line.
describe() {
  python3 - "$1" "$2" <<'PY'
import sys
def rows(path):
    out = {}
    for l in open(path, "rb").read().decode("utf-8", "backslashreplace").splitlines():
        if " -> " in l:
            name, _, target = l.partition(" -> ")
            out[name] = "-> " + target
        else:
            name, size, digest = l.rsplit(" ", 2)
            out[name] = size + " " + digest
    return out
got, want = rows(sys.argv[1]), rows(sys.argv[2])
if not got:
    print("nothing"); sys.exit()
def names(ns):
    ns = sorted(ns)
    return " ".join(ns[:4]) + (" ..." if len(ns) > 4 else "")
parts = []
missing = [n for n in want if n not in got]
extra = [n for n in got if n not in want]
other = [n for n in got if n in want and got[n] != want[n]]
if missing: parts.append("without " + names(missing))
if extra: parts.append("with " + names(extra))
if other: parts.append("other bytes in " + names(other))
print("; ".join(parts) or "the same tree")
PY
}

results="$base/results.txt"
: > "$results"
n=0
# EXTRACTION_ONLY=REGEX runs only the files whose path matches.
while IFS="$tab" read -r type file knowndir password how; do
  n=$((n + 1))
  echo "$file" | grep -Eq "${EXTRACTION_ONLY:-.}" || continue
  run="$base/runs/$n"
  mkdir -p "$run/tav"
  # An archive without a password ignores the one the programs get.
  G="" P=password
  [ "$password" = - ] || G="-G$password" P=$password
  (cd "$run" && $limit "$tav" "$file" -x -p -Wtav --no-progress $G </dev/null > "$run/tav.log" 2>&1) || true
  signature "$run/tav" > "$run/tav.sig"
  [ "$knowndir" = - ] || signature "$knowndir" > "$run/known.sig"
  if [ "$knowndir" = - ]; then N=$(basename "${file%.*}"); else N=$(ls "$knowndir" | head -n 1); fi
  p=0
  programs "$type" > "$run/programs"
  while IFS= read -r cmd; do
    p=$((p + 1))
    prog=${cmd%% *}
    if ! have "$prog"; then
      grep -qx "$prog" "$base/missing" 2>/dev/null || { echo "$prog" >> "$base/missing"; echo "extraction: $prog is missing" >&2; }
      continue
    fi
    mkdir -p "$run/p$p"
    echo "$prog" > "$run/p$p.name"
    rc=0
    (cd "$run/p$p" && F="$file" N="$N" P="$P" $limit sh -c "$cmd" </dev/null >/dev/null 2>&1) || rc=$?
    echo $rc > "$run/p$p.rc"
    signature "$run/p$p" > "$run/p$p.sig"
  done < "$run/programs"
  by=$(best "$run" "$knowndir")
  some=1 equal=0
  [ "$by" = - ] && some=0
  if [ -s "$run/best.sig" ] && cmp -s "$run/tav.sig" "$run/best.sig"; then equal=1 some=1; fi
  # Which programs gave the best tree: "NAME=1" or "NAME=0" each.
  tally=""
  for s in "$run"/p*.sig; do
    [ -f "$s" ] || continue
    hit=0
    [ -s "$run/best.sig" ] && cmp -s "$s" "$run/best.sig" && hit=1
    tally="$tally $(cat "${s%.sig}.name")=$hit"
  done
  gave=$(describe "$run/tav.sig" "$run/best.sig")
  said=$(grep -a -v '^$' "$run/tav.log" | tail -n 1)
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$type" $some $equal "$file" "$by" "$gave" "$said" "$how" "$tally" >> "$results"
done < "$list"

echo
echo "extraction: tav's tree against the best tree of any Debian program"
# Per type: tav's count, then each program's (of the same files).
awk -F "$tab" '{
  b[$1] += $2; a[$1] += ($2 && $3)
  n = split($9, p, " ")
  for (i = 1; i <= n; i++) {
    split(p[i], kv, "="); key = $1 SUBSEP kv[1]
    if (!(key in g)) { order[$1] = order[$1] " " kv[1]; g[key] = 0 }
    g[key] += ($2 && kv[2])
  }
} END {
  for (t in b) {
    line = ""
    m = split(order[t], names, " ")
    for (i = 1; i <= m; i++) line = line sprintf("%s %d, ", names[i], g[t, names[i]])
    printf "%-10s tav equals the best: %d of %d  (%s)\n", t, a[t], b[t], substr(line, 1, length(line) - 2)
  }
}' "$results" | LC_ALL=C sort
awk -F "$tab" '$2 == 1 && $3 == 0 { printf "  %s %s: tav gave %s (\"%s\"); the best by %s; made by: %s\n", $1, $4, $6, $7, $5, $8 }' "$results"
awk -F "$tab" '$2 == 0 { printf "  no Debian program gives the best tree: %s %s (made by: %s)\n", $1, $4, $8 }' "$results"
echo "runs: $base/runs (list: $list)"
