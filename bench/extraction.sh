#!/bin/sh
# What tav's extraction gives against the best tree any Debian program
# gives, per type, in one command (bench/coverage.sh runs it after the
# identification table):
#
#   sh bench/extraction.sh TAV WORK
#
# It makes archives under WORK/extraction with the real archivers (zip, 7z,
# tar, gzip, lz4, gcab, python's zipfile) from files of known content, and
# takes the RAR archives of ../shared/fixtures/rar (TAV_FIXTURES/rar) as
# they are. For each file it unpacks with tav (-x -p into a fresh
# directory) and with every Debian program that reads the type, each into a
# directory of its own, and compares the trees: names, sizes and sha256.
# The best tree is the known content where some program gives it; for the
# RAR archives, whose sources are not there, the tree most programs agree
# on. Per type it prints "tav equals the best: A of B", B counting the files
# where some program gives the best tree, and names every file where tav's
# tree is another one. A program that is missing is named and left out.
set -eu

tav=${1:?tav} work=${2:?work}
here=$(cd "$(dirname "$0")/.." && pwd)
base="$work/extraction"
rm -rf "$base"
mkdir -p "$base/src/sub" "$base/files" "$base/runs"
src="$base/src"
i=1
while [ $i -le 400 ]; do echo "Line $i of the text that the extraction corpus packs."; i=$((i + 1)); done > "$src/hello.txt"
echo "A member in a subdirectory." > "$src/sub/deep.txt"
LC_ALL=C awk 'BEGIN { srand(11); for (i = 0; i < 120000; i++) printf "%c", int(rand() * 256) }' > "$src/noise.bin"
have() { command -v "$1" >/dev/null 2>&1; }
for tool in zip 7z tar gzip lz4 python3 sha256sum; do have $tool || echo "extraction: $tool is missing" >&2; done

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

# "1 1" when the tree most programs under RUN agree on is tav's, "1 0"
# when it is another, "0 0" when no program gave any; between trees that as
# many agree on, the one that holds the most bytes (the others stopped
# short).
majority() {
  python3 - "$1" <<'PY'
import collections, glob, sys
run = sys.argv[1]
trees = [open(s, "rb").read() for s in sorted(glob.glob(run + "/p*.sig"))]
trees = [t for t in trees if t]
tav = open(run + "/tav.sig", "rb").read()
if not trees:
    print(0, 0)
else:
    count = collections.Counter(trees)
    size = lambda t: sum(int(l.split(b" ")[-2]) for l in t.splitlines() if b" -> " not in l)
    best = max(count, key=lambda t: (count[t], size(t)))
    print(1, int(tav == best))
PY
}

# The fixtures: one line each, "TYPE FILE KNOWN", KNOWN a directory whose
# tree is the content, or "-" where the programs' majority decides.
list="$base/list.txt"
: > "$list"
add() { echo "$1 $2 $3" >> "$list"; }
made() { [ -s "$2" ] && add "$1" "$2" "$3" || echo "extraction: not made: $2" >&2; }
f="$base/files"
(cd "$src" && zip -q -r "$f/default.zip" hello.txt sub noise.bin) && made ZIP "$f/default.zip" "$src"
(cd "$src" && zip -q -r -Z bzip2 "$f/bzip2.zip" hello.txt sub) && { mkdir -p "$base/k1/sub"; cp "$src/hello.txt" "$base/k1/"; cp "$src/sub/deep.txt" "$base/k1/sub/"; made ZIP "$f/bzip2.zip" "$base/k1"; }
for m in LZMA PPMd BZip2 Deflate64; do
  (cd "$src" && 7z a -tzip -mm=$m "$f/7z-$m.zip" hello.txt sub noise.bin >/dev/null) && made ZIP "$f/7z-$m.zip" "$src"
done
(cd "$src" && python3 -c "import zipfile; z = zipfile.ZipFile('$f/python-lzma.zip', 'w', zipfile.ZIP_LZMA); z.write('hello.txt'); z.write('sub/deep.txt'); z.write('noise.bin'); z.close()") && made ZIP "$f/python-lzma.zip" "$src"
(cd "$src" && zip -q -s 64k -r "$f/split.zip" hello.txt sub noise.bin) && made ZIP "$f/split.zip" "$src"
mkdir -p "$base/k866"
echo "Russian name." > "$base/k866/тест.txt"
(cd "$base/k866" && python3 -c "
import zipfile
z = zipfile.ZipFile('$f/cp866.zip', 'w')
for n in ['тест.txt']:
    z.writestr(n.encode('cp866').decode('cp437'), open(n, 'rb').read())
z.close()") && made ZIP "$f/cp866.zip" "$base/k866"
(cd "$src" && 7z a "$f/default.7z" hello.txt sub noise.bin >/dev/null) && made 7-Zip "$f/default.7z" "$src"
for fmt in gnu posix ustar v7; do (cd "$src" && tar --format=$fmt -cf "$f/$fmt.tar" hello.txt sub noise.bin) && made TAR "$f/$fmt.tar" "$src"; done
(cd "$src" && tar -czf "$f/tree.tar.gz" hello.txt sub noise.bin) && made TAR.GZ "$f/tree.tar.gz" "$src"
(cd "$src" && tar -cf - hello.txt sub noise.bin | xz -c > "$f/tree.txz") && made TAR.XZ "$f/tree.txz" "$src"
mkdir -p "$base/kdata" "$base/kdownload"
cp "$src/hello.txt" "$base/kdata/data" && gzip -c < "$src/hello.txt" > "$f/data.foo" && made gzip "$f/data.foo" "$base/kdata"
cp "$src/hello.txt" "$base/kdownload/download" && mkdir -p "$f/dl" && gzip -c < "$src/hello.txt" > "$f/dl/download" && made gzip "$f/dl/download" "$base/kdownload"
mkdir -p "$base/klz4"
cp "$src/hello.txt" "$base/klz4/hello.txt" && lz4 -q -c "$src/hello.txt" > "$f/hello.txt.lz4" && made LZ4 "$f/hello.txt.lz4" "$base/klz4"
printf '\120\052\115\030\004\000\000\000skip' > "$f/skip.txt.lz4" && lz4 -q -c "$src/hello.txt" >> "$f/skip.txt.lz4" && { mkdir -p "$base/kskip"; cp "$src/hello.txt" "$base/kskip/skip.txt"; made LZ4 "$f/skip.txt.lz4" "$base/kskip"; }
if have gcab; then (cd "$src" && gcab -c -z "$f/mszip.cab" hello.txt noise.bin) && { mkdir -p "$base/kcab"; cp "$src/hello.txt" "$src/noise.bin" "$base/kcab/"; made CAB "$f/mszip.cab" "$base/kcab"; }; fi
rar=${TAV_FIXTURES:-$here/../shared/fixtures}/rar
if [ -d "$rar" ]; then
  for r in "$rar"/*.rar; do
    case $r in *.part[2-9].rar|*psw*) continue;; esac
    add RAR "$r" -
  done
else
  echo "extraction: no RAR fixtures in $rar (set TAV_FIXTURES)" >&2
fi

# The Debian programs of each type, each unpacking FILE (last argument) into
# the current directory; NAME stands for the single file's name.
programs() {
  case $1 in
    ZIP) echo "unzip -q -o|7z x -y|bsdtar -xf|unar -q -D";;
    7-Zip) echo "7z x -y|unar -q -D";;
    TAR) echo "tar -xf|bsdtar -xf";;
    TAR.GZ|TAR.XZ) echo "tar -xf|bsdtar -xf";;
    gzip) echo "gzip -dc > NAME|bsdcat > NAME";;
    LZ4) echo "lz4 -dc > NAME|bsdcat > NAME";;
    CAB) echo "cabextract -q|7z x -y|bsdtar -xf|unar -q -D";;
    RAR) echo "unar -q -D|bsdtar -xf|7z x -y";;
  esac
}

results="$base/results.txt"
: > "$results"
n=0
while read -r type file known; do
  n=$((n + 1))
  run="$base/runs/$n"
  mkdir -p "$run/tav"
  (cd "$run" && "$tav" "$file" -x -p -Wtav --no-progress </dev/null >/dev/null 2>&1) || true
  signature "$run/tav" > "$run/tav.sig"
  tavsig=$(cat "$run/tav.sig")
  name=$(ls "$known" 2>/dev/null | head -n 1)
  k=0
  IFS='|'
  for p in $(programs "$type"); do
    IFS=' '
    k=$((k + 1))
    set -- $p
    have "$1" || { echo "extraction: $1 is missing" >&2; continue; }
    mkdir -p "$run/p$k"
    case $p in
      *NAME*) (cd "$run/p$k" && sh -c "${p%% >*} \"\$0\" > \"\$1\"" "$file" "$name" </dev/null >/dev/null 2>&1) || true;;
      *) (cd "$run/p$k" && "$@" "$file" </dev/null >/dev/null 2>&1) || true;;
    esac
    signature "$run/p$k" > "$run/p$k.sig"
    IFS='|'
  done
  IFS=' '
  if [ "$known" = - ]; then
    set -- $(majority "$run")
    some=$1 equal=$2
  else
    want=$(signature "$known")
    some=0
    for s in "$run"/p*.sig; do [ -f "$s" ] && [ "$(cat "$s")" = "$want" ] && some=1; done
    equal=0
    if [ "$tavsig" = "$want" ]; then equal=1; some=1; fi
  fi
  echo "$type $some $equal $file" >> "$results"
done < "$list"

echo
echo "extraction: tav's tree against the best tree of any Debian program"
awk '{ b[$1] += $2; a[$1] += ($2 && $3) } END { for (t in b) printf "%-8s tav equals the best: %d of %d\n", t, a[t], b[t] }' "$results" | LC_ALL=C sort
awk '$2 == 1 && $3 == 0 { print "  tav gives another tree: " $4 }' "$results"
awk '$2 == 0 { print "  no Debian program gives the best tree: " $4 }' "$results"
