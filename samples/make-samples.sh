#!/bin/sh
# Makes one small archive of every type that a Debian archiver can create,
# with the real archivers, into the directory $1 (default samples/out).
# Each archive that can hold several members holds the same tree:
#   hello.txt      compressible text
#   MixedCase.Txt  a name in mixed case
#   notes          a name without extension
#   sub/deep.txt   a member in a subdirectory
# Single-file compressors pack hello.txt. A type whose archiver is missing
# is skipped with a note, so the script works on a partly equipped machine
# (the tests then fail for the missing samples); the README's commands
# install every archiver it uses. An archiver that fails stops the script.
# The committed fixtures of samples/fixtures (types no Debian package can
# create) are copied in as well.
set -u
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/out}
mkdir -p "$out" || exit 1
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tav-samples.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
made=0
skipped=""

have() { command -v "$1" >/dev/null 2>&1; }
skip() { skipped="$skipped $1"; }
done_() { made=$((made + 1)); }
# An archiver that fails ends the script with an error: a sample left out
# would make its tests fail for a reason nobody sees.
die() {
  echo "make-samples.sh: $1 failed" >&2
  exit 1
}
# must COMMAND...: runs an archiver and counts its sample, or dies.
must() { "$@" || die "$1"; done_; }

# The member tree, with fixed times so that rebuilt samples are alike.
tree=$work/tree
mkdir -p "$tree/sub"
i=1
while [ $i -le 40 ]; do
  echo "Hello from the TAV samples, line $i of 40."
  i=$((i + 1))
done > "$tree/hello.txt"
echo "A member whose name is in mixed case." > "$tree/MixedCase.Txt"
echo "A member whose name has no extension." > "$tree/notes"
echo "A member in a subdirectory." > "$tree/sub/deep.txt"
find "$tree" -exec touch -t 202401020304.05 {} +
members="hello.txt MixedCase.Txt notes sub/deep.txt"
# The members themselves, to compare unpacked files with.
rm -rf "$out/members"
cp -pr "$tree" "$out/members"

# A minimal DOS program (header, one paragraph of code that ends with
# int 21h function 4Ch) used as the stub of the self-extractors made here.
dos_stub() {
  # MZ, last page 48 bytes, 1 page, no relocations, header 2 paragraphs,
  # CS:IP 0000:0000; code: mov ax,4C00h / int 21h.
  printf 'MZ\060\000\001\000\000\000\002\000\000\000\377\377\000\000'
  printf '\000\001\000\000\000\000\000\000\034\000\000\000\000\000\000\000'
  printf '\270\000\114\315\041\000\000\000\000\000\000\000\000\000\000\000'
}

cd "$tree" || exit 1

# ZIP, with and without a password, a JAR, and self-extractors.
if have zip; then
  rm -f "$out/sample.zip" "$out/secret.zip" "$out/sample.jar"
  zip -q -X -r "$out/sample.zip" $members || die zip; done_
  zip -q -X -P secret "$out/secret.zip" hello.txt sub/deep.txt || die zip; done_
  mkdir -p "$work/jar/META-INF"
  printf 'Manifest-Version: 1.0\r\nCreated-By: TAV samples\r\n\r\n' > "$work/jar/META-INF/MANIFEST.MF"
  cp hello.txt "$work/jar/"
  (cd "$work/jar" && zip -q -X "$out/sample.jar" META-INF/MANIFEST.MF hello.txt) || die zip; done_
  if have unzipsfx; then
    cat "$(command -v unzipsfx)" "$out/sample.zip" > "$out/zipsfx.bin"
    zip -q -A "$out/zipsfx.bin" || die zip; done_
  else skip unzipsfx; fi
  { dos_stub; cat "$out/sample.zip"; } > "$out/zipsfx.exe"
  zip -q -A "$out/zipsfx.exe" || die zip; done_
  # Data of no known kind before the archive, and the first part of an
  # archive split by zip -s (it begins with the spanning marker).
  { head -c 512 /dev/zero; cat "$out/sample.zip"; } > "$out/padded.zip"
  must zip -q -A "$out/padded.zip"
  mkdir -p "$work/split"
  LC_ALL=C awk 'BEGIN { srand(1); for (i = 0; i < 150000; i++) printf "%c", int(rand() * 256) }' > "$work/split/noise.bin"
  (cd "$work/split" && zip -q -s 64k split.zip noise.bin) || die "zip -s"
  must cp "$work/split/split.z01" "$out/split.z01"
else skip zip; fi

# 7-Zip, with and without a password.
if have 7z; then
  rm -f "$out/sample.7z" "$out/secret.7z"
  7z a -bd -bso0 "$out/sample.7z" $members || die 7z; done_
  7z a -bd -bso0 -psecret "$out/secret.7z" hello.txt sub/deep.txt || die 7z; done_
  # A Windows image (WIM), which 7z writes too.
  rm -f "$out/sample.wim"
  must 7z a -bd -bso0 -twim "$out/sample.wim" $members
else skip 7z; fi

# A compiled HTML Help file (CHM), from a project of the tree's files;
# chmcmd of Free Pascal's fp-utils writes it (its own binary: "chmcmd" is
# an alternatives link).
if have chmcmd-3.2.2; then
  mkdir -p "$work/chm"
  cp -pr hello.txt MixedCase.Txt notes sub "$work/chm/"
  printf '[OPTIONS]\nCompiled file=sample.chm\nDefault topic=hello.txt\nTitle=TAV sample\n\n[FILES]\n' > "$work/chm/s.hhp"
  for m in $members; do echo "$m"; done >> "$work/chm/s.hhp"
  (cd "$work/chm" && chmcmd-3.2.2 s.hhp >/dev/null 2>&1) || die chmcmd
  must mv "$work/chm/sample.chm" "$out/sample.chm"
else skip chmcmd-3.2.2; fi

# ARJ, with a password, and a self-extractor (DOS stub + ARJ archive).
if have arj; then
  rm -f "$out/sample.arj" "$out/secret.arj"
  arj a -r -y "$out/sample.arj" $members >/dev/null || die arj; done_
  arj a -y -gsecret "$out/secret.arj" hello.txt sub/deep.txt >/dev/null || die arj; done_
  { dos_stub; cat "$out/sample.arj"; } > "$out/arjsfx.exe" || die "arj self-extractor"; done_
else skip arj; fi

# LHA: -lh5- (default), -lh6-, -lh7-, -lh0- (stored) and header levels.
if have jlha; then
  rm -f "$out"/sample*.lzh
  jlha a "$out/sample.lzh" $members >/dev/null || die jlha; done_
  jlha ao6 "$out/sample-lh6.lzh" hello.txt >/dev/null || die jlha; done_
  jlha ao7 "$out/sample-lh7.lzh" hello.txt >/dev/null || die jlha; done_
  jlha az "$out/sample-lh0.lzh" hello.txt >/dev/null || die jlha; done_
  jlha a0 "$out/sample-level0.lzh" hello.txt >/dev/null || die jlha; done_
  jlha a1 "$out/sample-level1.lzh" hello.txt >/dev/null || die jlha; done_
  { dos_stub; cat "$out/sample.lzh"; } > "$out/lhasfx.exe" || die "lha self-extractor"; done_
else skip jlha; fi
# Header level 3, and LArc's -lz5- in the headers of levels 1 to 3, which
# no Debian archiver writes: make-fixtures.py packs the tree (-lz5- as
# literals alone, which every decoder of the method reads).
fixtures() { python3 "$here/fixtures/make-fixtures.py" "$@"; }
if have python3; then
  must fixtures lha 3 -lh0- "$out/sample-level3.lzh" $members
  for level in 1 2 3; do
    must fixtures lha $level -lz5- "$out/sample-lz5-level$level.lzh" $members
  done
  # Self-extractors whose makers marked them: DOS COM programs of LHarc and
  # LArc, and a Windows program longer than a DOS stub, each with an
  # archive behind it.
  if [ -f "$out/sample.lzh" ]; then
    for kind in lharc-com:lhasfx.com lharc2-com:lhasfx2.com lha-pe:lhasfxpe.exe; do
      fixtures sfx "${kind%%:*}" "$work/front" || die make-fixtures.py
      must cat "$work/front" "$out/sample.lzh" > "$out/${kind#*:}"
    done
  fi
  fixtures sfx larc-com "$work/front" && fixtures lha 0 -lz5- "$work/larc.lzs" hello.txt || die make-fixtures.py
  must cat "$work/front" "$work/larc.lzs" > "$out/larcsfx.com"
  # A dump of the tree, as dump(8) writes one from a file system.
  must fixtures dump "$out/sample.dump" $members
else skip python3; fi

# ARC holds DOS names without directories: the subdirectory member is left
# out and the mixed-case member gets a name of at most 12 characters (arc
# would ask whether to cut it).
if have arc; then
  rm -f "$out/sample.arc"
  mkdir -p "$work/arc"
  cp hello.txt notes "$work/arc/"
  cp MixedCase.Txt "$work/arc/MixCase.Txt"
  # arc fails for an archive path of more than about 70 characters: it
  # writes a short name in its own directory, and the archive moves after.
  (cd "$work/arc" && timeout 60 arc a sample.arc hello.txt MixCase.Txt notes </dev/null >/dev/null &&
    mv sample.arc "$out/sample.arc") || die arc; done_
else skip arc; fi

# CAB, compressed with MSZIP, and stored.
if have gcab; then
  rm -f "$out/sample.cab" "$out/stored.cab"
  gcab -c -z "$out/sample.cab" $members || die gcab; done_
  gcab -c "$out/stored.cab" hello.txt || die gcab; done_
else skip gcab; fi

# TAR in the GNU and POSIX layouts, the old V7 layout without magic, and
# a GNU archive that begins with a volume label.
if have tar; then
  must tar --format=gnu -cf "$out/sample.tar" $members
  must tar --format=posix -cf "$out/posix.tar" $members
  must tar --format=v7 -cf "$out/v7.tar" $members
  must tar --format=gnu -V TAVLABEL -cf "$out/label.tar" $members
  # A pax header with a size that is no number (tar lists the members and
  # complains).
  must tar --format=pax --pax-option=size=12x -cf "$out/paxsize.tar" hello.txt notes
else skip tar; fi
# The oldest tar headers, with blank-padded numbers: the tree, and one
# that begins with a hard link.
if have python3; then
  must fixtures oldtar "$out/old.tar" $members
  must fixtures oldtar "$out/oldlink.tar" link.txt=hello.txt hello.txt notes
else skip python3; fi
# xar and WARC, written by bsdtar (a WARC holds no directories).
if have bsdtar; then
  must bsdtar --format=xar -cf "$out/sample.xar" $members
  must bsdtar --format=warc -cf "$out/sample.warc" hello.txt MixedCase.Txt notes
else skip bsdtar; fi

# Single-file compressors, each packing hello.txt and the tar of the tree
# (sample.tar.EXT).
compress_one() {  # program, extension, command...
  prog=$1; ext=$2; shift 2
  if have "$prog"; then
    "$@" < hello.txt > "$out/hello.txt.$ext" || die "$prog"
    "$@" < "$out/sample.tar" > "$out/sample.tar.$ext" || die "$prog"
    made=$((made + 2))
  else skip "$prog"; fi
}
# gzip is given the file, so that its header holds the stored name; the
# .gz named "report.gz" holds the stored name ".bashrc", which must never be
# the name it unpacks to.
compress_one gzip gz gzip -n -c
if have gzip; then
  must gzip -9 -c hello.txt > "$out/hello.txt.gz"
  must gzip -9 -c "$out/sample.tar" > "$out/sample.tgz"
  cp hello.txt "$work/.bashrc"
  must gzip -c "$work/.bashrc" > "$out/report.gz"
fi
compress_one bzip2 bz2 bzip2 -9 -c
compress_one xz xz xz -c
# "lzma" and "lzip" are alternatives links that other packages may own:
# xz-utils's xz and the lzip package's lzip.lzip make these two.
compress_one xz lzma xz --format=lzma -c
compress_one lzip.lzip lz lzip.lzip -c
compress_one zstd zst zstd -q -c
compress_one compress Z compress -c
compress_one lz4 lz4 lz4 -q -c
compress_one lzop lzo lzop -c
# lrzip reads a file and writes beside it.
if have lrzip; then
  for f in hello.txt sample.tar; do
    [ $f = hello.txt ] && src=hello.txt || src=$out/sample.tar
    rm -f "$out/$f.lrz"
    must lrzip -q -o "$out/$f.lrz" "$src" >/dev/null 2>&1
  done
else skip lrzip; fi
# The legacy LZ4 format, and zstd's skippable frame in front of a frame
# (as pzstd writes them).
if have lz4; then
  must lz4 -q -l -c < hello.txt > "$out/legacy.lz4"
  { printf 'P*M\030\004\000\000\000TAV!'; lz4 -q -c < hello.txt; } > "$out/skippable.lz4" || die lz4
  done_
fi
if have zstd; then
  { printf 'P*M\030\004\000\000\000TAV!'; zstd -q -c < hello.txt; } > "$out/skippable.zst" || die zstd
  done_
fi

# ISO 9660 with Rock Ridge and Joliet.
if have genisoimage; then
  genisoimage -quiet -R -J -V TAVSAMPLE -o "$out/sample.iso" . || die genisoimage; done_
elif have xorriso; then
  xorriso -as mkisofs -quiet -R -J -V TAVSAMPLE -o "$out/sample.iso" . 2>/dev/null || die xorriso; done_
else skip genisoimage; fi

# cpio: new ASCII (newc), with CRC (crc), portable ASCII (odc), old binary,
# and the old tar layout that cpio -H tar writes (a tar without magic).
if have cpio; then
  for f in newc crc odc bin tar; do
    printf '%s\n' hello.txt MixedCase.Txt notes sub sub/deep.txt |
      cpio -o --quiet -H $f > "$out/sample-$f.cpio" || die cpio; done_
  done
else skip cpio; fi

# ar, and a Debian package (an ar archive with debian-binary first).
if have ar; then
  rm -f "$out/sample.a"
  ar rcD "$out/sample.a" hello.txt MixedCase.Txt notes || die ar; done_
else skip ar; fi
if have dpkg-deb; then
  pkg=$work/pkg
  mkdir -p "$pkg/DEBIAN" "$pkg/usr/share/doc/tav-sample"
  cp hello.txt notes "$pkg/usr/share/doc/tav-sample/"
  printf 'Package: tav-sample\nVersion: 1.0\nArchitecture: all\nMaintainer: TAV <tav@localhost>\nDescription: TAV sample package\n' > "$pkg/DEBIAN/control"
  dpkg-deb --root-owner-group -Zxz --build "$pkg" "$out/sample.deb" >/dev/null || die dpkg-deb; done_
else skip dpkg-deb; fi

# RPM, built by rpmbuild from a minimal package recipe.
if have rpmbuild; then
  rpmtop=$work/rpm
  mkdir -p "$rpmtop/SPECS"
  cat > "$rpmtop/SPECS/sample.spec" <<EOF
Name: tav-sample
Version: 1.0
Release: 1
Summary: TAV sample package
License: Public Domain
BuildArch: noarch
%description
A package that TAV lists and unpacks.
%install
mkdir -p %{buildroot}/usr/share/tav-sample/sub
cp $tree/hello.txt $tree/MixedCase.Txt $tree/notes %{buildroot}/usr/share/tav-sample/
cp $tree/sub/deep.txt %{buildroot}/usr/share/tav-sample/sub/
%files
/usr/share/tav-sample
EOF
  rpmbuild -bb --quiet --define "_topdir $rpmtop" --define "_build_id_links none" \
    "$rpmtop/SPECS/sample.spec" >/dev/null || die rpmbuild
  cp "$rpmtop"/RPMS/noarch/*.rpm "$out/sample.rpm" || die rpmbuild; done_
else skip rpmbuild; fi

# SZDD, the compressed files of the DOS EXPAND program.
if have mscompress; then
  cp hello.txt "$work/hello.txt"
  (cd "$work" && rm -f hello.txt_ && mscompress hello.txt && cp hello.txt_ "$out/hello.tx_") || die mscompress; done_
else skip mscompress; fi

# squashfs.
if have mksquashfs; then
  rm -f "$out/sample.sqfs"
  mksquashfs . "$out/sample.sqfs" -quiet -no-progress -all-root >/dev/null || die mksquashfs; done_
else skip mksquashfs; fi

# The hand-built fixtures.
if [ -d "$here/fixtures" ]; then
  for f in "$here"/fixtures/*; do
    case $f in *.py|*.md) continue ;; esac
    cp "$f" "$out/" || die "copy of $f"; done_
  done
fi

echo "made $made samples in $out"
[ -n "$skipped" ] && echo "skipped (archiver missing):$skipped"
exit 0
