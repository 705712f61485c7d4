#!/bin/sh
# The benchmark of TAV, in one command:
#
#   sh bench/run.sh
#
# It builds a release build in build-bench/ and the programs of this folder
# (floor.c, a static C program doing the least that identifying the files of
# a directory takes: one pass over the directory, then open, fstat, a read
# of the head and one of the tail, close, for each file, and with -l the
# same through a found-file list as tav keeps one; timer.cpp, which
# runs commands side by side; chain.cpp, a program that only starts another
# and waits for it),
# makes its files under $BENCH_DIR (default /tmp/tav-bench, about 1.1 GiB,
# kept for the next run) and measures, each figure the median of
# $BENCH_ROUNDS interleaved rounds (default 21; 5 for the 1 GiB search)
# with warm caches, tav with its default configuration against:
#
#   - the floor program and "file -b -f" on 512 files made by the real
#     archivers, on the samples of samples/make-samples.sh, and on 100,000
#     hard links to the 512 in one directory;
#   - "file -b" on one archive, with "7z l" and /bin/true beside it;
#   - the unarchiver's own command line, exactly as tav's script runs it,
#     for an extraction of a small zip, tar.gz and 7z archive, on the disk
#     and with TEMP and the target in memory, and of a zip of 200 MB in
#     20,000 files; unar, aunpack (Debian package atool), patool and dtrx
#     are measured beside it when they are installed, each with the
#     invocation that really extracts and its exit code and files checked;
#   - "grep -c -F" and the floor's memmem over 10,000-byte blocks for a
#     whole-file search of 1 GiB;
#   - for -H over a generated configuration of 512 types and 1024
#     identifiers, and for the loader of an identify run, the reads of the
#     configuration files (counted by strace).
#
# Each figure is one line with its ratio and target, ending with PASS or
# MISS; the last line sums them up.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
work="${BENCH_DIR:-/tmp/tav-bench}"
rounds="${BENCH_ROUNDS:-21}"

for tool in cmake g++ gcc file grep strace od zip unzip tar gzip 7z python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench: $tool is missing (make deps installs it)"; exit 1; }
done
case "$work" in
  *[!A-Za-z0-9/._-]*) echo "bench: BENCH_DIR may hold only letters, digits and / . _ -"; exit 1 ;;
esac

echo "building $build ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DTAV_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
mkdir -p "$build/bench"
gcc -O2 -static -o "$build/bench/floor" "$root/bench/floor.c"
g++ -O2 -std=c++20 -o "$build/bench/timer" "$root/bench/timer.cpp"
g++ -O2 -std=c++20 -static -o "$build/bench/chain" "$root/bench/chain.cpp"
bin="$build/bin"
tav="$bin/tav"
floor="$build/bench/floor"
timer="$build/bench/timer"
chain="$build/bench/chain"
# The scripts find tavcmd beside tav and the helpers on PATH.
PATH="$bin:$PATH"
export PATH
unset COMSPEC TAVENVBLOCK 2>/dev/null || true
mkdir -p "$work/no-user-configuration"
cd "$work"
# The default configuration beside tav, not one of the user's own.
XDG_CONFIG_HOME="$work/no-user-configuration"
export XDG_CONFIG_HOME

# --- the files ---------------------------------------------------------

# 512 archives made by the real archivers of Debian, of the types that the
# default configuration knows, each of its own small members.
have() { command -v "$1" >/dev/null 2>&1; }
if [ ! -f corpus.done ]; then
  echo "making 512 archives in $work/corpus ..."
  rm -rf corpus members && mkdir -p corpus members
  makers="zip tgz 7z tbz txz gz tar"
  for m in lha:jlha arj:arj bz2:bzip2 xz:xz zst:zstd lz:lzip.lzip cpio:cpio; do
    have "${m#*:}" && makers="$makers ${m%:*}"
  done
  set -- $makers
  kinds=$#
  i=0
  while [ $i -lt 512 ]; do
    k=$(( i % kinds + 1 ))
    eval "kind=\${$k}"
    d="members/m$i"
    mkdir -p "$d"
    yes "member text $i of the corpus" | head -c $(( (i * 7919) % 6000 + 300 )) > "$d/read$i.txt"
    head -c $(( i % 5 * 200 + 64 )) /dev/urandom > "$d/data$i.bin"
    f="$work/corpus/a$i"
    case $kind in
      zip)  (cd "$d" && zip -q -X "$f.zip" read$i.txt data$i.bin) ;;
      tgz)  tar -C "$d" -czf "$f.tar.gz" read$i.txt data$i.bin ;;
      7z)   (cd "$d" && 7z a -bd -bso0 "$f.7z" read$i.txt data$i.bin) ;;
      tbz)  tar -C "$d" -cjf "$f.tar.bz2" read$i.txt data$i.bin ;;
      txz)  tar -C "$d" -cJf "$f.tar.xz" read$i.txt data$i.bin ;;
      gz)   gzip -c "$d/read$i.txt" > "$f.gz" ;;
      tar)  tar -C "$d" -cf "$f.tar" read$i.txt data$i.bin ;;
      lha)  (cd "$d" && jlha a "$f.lzh" read$i.txt data$i.bin >/dev/null 2>&1) ;;
      arj)  (cd "$d" && arj a "$f.arj" read$i.txt data$i.bin >/dev/null 2>&1) ;;
      bz2)  bzip2 -c "$d/read$i.txt" > "$f.bz2" ;;
      xz)   xz -c "$d/read$i.txt" > "$f.xz" ;;
      zst)  zstd -q -c "$d/read$i.txt" > "$f.zst" ;;
      lz)   lzip.lzip -c "$d/read$i.txt" > "$f.lz" ;;
      cpio) (cd "$d" && printf 'read%s.txt\ndata%s.bin\n' $i $i | cpio -o -H newc --quiet > "$f.cpio") ;;
    esac
    i=$((i + 1))
  done
  rm -rf members
  [ "$(ls corpus | wc -l)" -eq 512 ] || { echo "bench: the corpus did not come out as 512 files"; exit 1; }
  touch corpus.done
fi
ls -d "$work"/corpus/* > corpus.list

if [ ! -f samples.done ]; then
  echo "making the samples in $work/samples ..."
  rm -rf samples
  sh "$root/samples/make-samples.sh" "$work/samples" >/dev/null
  rm -rf samples/members
  touch samples.done
fi
find "$work/samples" -maxdepth 1 -type f | sort > samples.list
sample_count=$(wc -l < samples.list)

big="$work/big.bin"
pattern="TAV-BENCH-MARKER"
if [ ! -f "$big" ] || [ "$(stat -c %s "$big")" -ne $((1073741824 + 16)) ]; then
  echo "making the 1 GiB file $big ..."
  { head -c 1073741824 /dev/urandom; printf "$pattern"; } > "$big"
fi
mkdir -p search
cp "$root/bench/SEARCH.DAT" search/
# Compiling ends with code 7 when it succeeds.
(cd search && "$tav" -c./SEARCH -q >/dev/null) || [ $? -eq 7 ]

# The configuration of -H: 512 types of two identifiers each.
mkdir -p listing
if [ ! -f listing/HGEN.ECX ]; then
  awk 'BEGIN {
    for (t = 1; t <= 512; t++) {
      printf "Generated type %d\nPROG%d\n0\n", t, t
      for (k = 0; k < 2; k++)
        printf "%d,%d,0:#%d#%d#%d ;== variant %d of type %d @STR(3,5)\n", k * 4, k + 1, 65 + t % 26, 48 + t % 10, t % 256, k + 1, t
      printf "#UNP x @OWR(-o,-n) #OFN #MSK\n#UNP t #OFN\n#UNP p #OFN #MSK\n#UNP l #OFN\n.G%02d\n", t % 100
    }
    print "; end of the generated configuration"
  }' > listing/HGEN.DAT
  (cd listing && "$tav" -c./HGEN -q >/dev/null) || [ $? -eq 7 ]
fi

# Three small archives of one tree, to extract.
mkdir -p extract/tree/sub extract/out
if [ ! -f extract/sample.7z ]; then
  yes "a line of the extracted text" | head -c 20000 > extract/tree/text.txt
  head -c 3000 /dev/urandom > extract/tree/sub/data.bin
  (cd extract/tree && zip -q -X -r ../sample.zip text.txt sub && tar -czf ../sample.tar.gz text.txt sub &&
   7z a -bd -bso0 ../sample.7z text.txt sub)
fi

# --- measuring ---------------------------------------------------------

passed=0
missed=0
# judge OK: v := PASS or MISS, counted (not in a subshell, so the counts stay).
judge() {
  if [ "$1" = 1 ]; then passed=$((passed + 1)); v=PASS; else missed=$((missed + 1)); v=MISS; fi
}
# ms MICROSECONDS: milliseconds with one decimal.
ms() { awk -v u="$1" 'BEGIN { printf "%.1f ms", u / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 1; printf "%.2f", a / b }'; }
# at_most A B LIMIT: 1 when A / B <= LIMIT.
at_most() { awk -v a="$1" -v b="$2" -v l="$3" 'BEGIN { if (b <= 0) b = 1; print (a / b <= l) ? 1 : 0 }'; }
# field NAME N: field N of the timer's line for NAME.
field() { awk -v n="$1" -v f="$2" '$1 == n { print $f }' "$work/times"; }

echo
echo "measuring, medians of $rounds rounds ..."
echo

# Identification of the corpus and of the samples.
"$timer" "$rounds" \
  tav "$tav" "$work/corpus/*.*" -i :: \
  floor "$floor" "$work/corpus" :: \
  lfloor "$floor" -l "$work/corpus" :: \
  file file -b -f "$work/corpus.list" :: \
  stav "$tav" "$work/samples/*.*" -i :: \
  sfloor "$floor" "$work/samples" :: \
  sfile file -b -f "$work/samples.list" > times
# identified COMMAND...: how many files the run says it identified.
identified() { "$@" 2>/dev/null | sed -n 's/.*identfied \([0-9]*\) files.*/\1/p' | tail -n 1; }
known=$(identified "$tav" "$work/corpus/*.*" -i)
t=$(field tav 2); f=$(field floor 2); g=$(field file 2); kb=$(field tav 3)
per512=$(awk -v t=$t 'BEGIN { printf "%.2f", t / 512 }')
judge $(at_most $t $f 1.5)
echo "identify 512 archives ($known identified): tav $(ms $t), floor $(ms $f): tav/floor $(ratio $t $f) (target at most 1.5) $v"
l=$(field lfloor 2)
echo "identify 512 archives: floor -l (the floor with a found-file list: a stat pass, the records written, read back, removed) $(ms $l): floor -l/floor $(ratio $l $f), tav/floor -l $(ratio $t $l) (for comparison, no target)"
judge $(at_most $t $g 0.04)
echo "identify 512 archives: file -b -f $(ms $g): file/tav $(ratio $g $t) (target at least 25) $v"
judge $(at_most $kb 10240 0.9999)
echo "identify 512 archives: peak memory of tav $(awk -v k=$kb 'BEGIN { printf "%.1f", k / 1024 }') MB (target under 10 MB) $v"
t=$(field stav 2); f=$(field sfloor 2); g=$(field sfile 2)
judge $(at_most $t $f 1.5)
echo "identify the $sample_count samples: tav $(ms $t), floor $(ms $f), file -b -f $(ms $g) (file/tav $(ratio $g $t)): tav/floor $(ratio $t $f) (target at most 1.5) $v"

# What the floor and tav ask of the system for the corpus (strace -c): the
# floor's calls are fixed, one getdents64 pass and five calls a file.
# syscalls COMMAND...: "name count" for the calls that a search and its
# reads make.
syscalls() {
  strace -f -c -o "$work/syscalls.log" "$@" >/dev/null 2>&1 || true
  awk '$NF ~ /^(getdents64|openat|open|newfstatat|fstat|statx|stat|lstat|read|pread64|lseek|close|write|writev|mkdir|rmdir|unlink|rename|renameat2|clone|clone3|fork|vfork|execve|wait4)$/ {
         n = ($4 ~ /^[0-9]+$/ && NF >= 6) ? $4 : $(NF - 1); if ($NF != "total") printf "%s %s, ", $NF, n }' "$work/syscalls.log" |
    sed 's/, $//'
}
echo "system calls for the 512 archives, floor: $(syscalls "$floor" "$work/corpus")"
echo "system calls for the 512 archives, tav: $(syscalls "$tav" "$work/corpus/*.*" -i)"

# 10,000 and 100,000 files in one directory: hard links cycling over the
# corpus, so that every file is a real archive and identification cannot
# stop early.
for n in 10000 100000; do
  if [ ! -f links$n.done ]; then
    echo "making $n links in $work/links$n ..."
    rm -rf links$n && mkdir links$n
    python3 - "$n" <<'EOF'
import os, re, sys
n = int(sys.argv[1])
names = sorted(os.listdir("corpus"))
for i in range(n):
    name = names[i % len(names)]
    os.link("corpus/" + name, "links%d/m%06d%s" % (n, i, re.sub(r"^a[0-9]+", "", name)))
EOF
    [ "$(ls links$n | wc -l)" -eq $n ] || { echo "bench: the $n links did not come out"; exit 1; }
    touch links$n.done
  fi
done
many_rounds=$(( rounds < 5 ? rounds : 5 ))
"$timer" "$many_rounds" tav "$tav" "$work/links100000/*.*" -i :: floor "$floor" "$work/links100000" :: \
  lfloor "$floor" -l "$work/links100000" :: \
  tav10 "$tav" "$work/links10000/*.*" -i :: floor10 "$floor" "$work/links10000" > times
counted=$(identified "$tav" "$work/links100000/*.*" -i)
t=$(field tav 2); f=$(field floor 2); kb=$(field tav 3); t10=$(field tav10 2); f10=$(field floor10 2)
judge $(awk -v c="${counted:-0}" -v t=$t -v f=$f 'BEGIN { print (c == 100000 && t / f <= 1.5) ? 1 : 0 }')
echo "identify 100,000 files in one directory (${counted:-none} identified): tav $(ms $t), floor $(ms $f): tav/floor $(ratio $t $f) (target at most 1.5, all 100,000 identified) $v"
l=$(field lfloor 2)
echo "identify 100,000 files: floor -l (with a found-file list) $(ms $l): floor -l/floor $(ratio $l $f), tav/floor -l $(ratio $t $l) (for comparison, no target)"
judge $(at_most $t10 $f10 1.5)
echo "identify 10,000 files in one directory: tav $(ms $t10), floor $(ms $f10): tav/floor $(ratio $t10 $f10) (target at most 1.5) $v"
judge $(at_most $kb 16384 1)
echo "identify 100,000 files: peak memory of tav $(awk -v k=$kb 'BEGIN { printf "%.1f", k / 1024 }') MB (target at most 16 MB) $v"
# Linear: what a file costs from 512 to 10,000 files and from 10,000 to
# 100,000, the start of the run taken out by the differences.
tav512=$(awk -v p=$per512 'BEGIN { print p * 512 }')
low=$(awk -v a=$tav512 -v b=$t10 'BEGIN { printf "%.2f", (b - a) / (10000 - 512) }')
high=$(awk -v a=$t10 -v b=$t 'BEGIN { printf "%.2f", (b - a) / (100000 - 10000) }')
judge $(at_most $high $low 1.25)
echo "identify: tav $low us a file from 512 to 10,000 files, $high us from 10,000 to 100,000 (target: linear, the second at most 1.25 times the first) $v"

# One archive, the whole process.
"$timer" "$rounds" \
  tav "$tav" "$work/extract/sample.zip" -i :: \
  file file -b "$work/extract/sample.zip" :: \
  7z 7z l "$work/extract/sample.zip" :: \
  true /bin/true > times
t=$(field tav 2); g=$(field file 2)
judge $(at_most $t $g 1.2)
echo "one archive, whole process: tav $(ms $t), file -b $(ms $g), 7z l $(ms $(field 7z 2)), /bin/true $(ms $(field true 2)): tav/file $(ratio $t $g) (target at most 1.2) $v"

# Extractions: the unarchiver's command line is taken from the script tav
# writes, through an interpreter that keeps a copy of it.
cat > extract/keep-script.sh <<EOF
#!/bin/sh
script=\${2#call }
cp "\$script" "$work/extract/script.bat"
exec "$bin/tavcmd" "\$@"
EOF
chmod +x extract/keep-script.sh

# unpack_line ARCHIVE OUT: sets line to the unarchiver's own command line in
# the script tav writes for "tav ARCHIVE -x -wOUT", and where to the cd= it
# runs with.
unpack_line() {
  rm -rf "$2"/* extract/script.bat
  COMSPEC="$work/extract/keep-script.sh" "$tav" "$1" -x -w"$2" >/dev/null 2>&1 || true
  [ -f extract/script.bat ] || { echo "bench: tav ran no script for $1 (is its unarchiver installed?)"; exit 1; }
  # The first program line that unpacks: a line that starts a program by
  # its path or through tavplace, leaving out a listing that only probes
  # the archive (-t, as a compressed tar not named as one asks bsdtar
  # first) and a test of the compressed stream before the unpacking (gzip
  # -t ahead of bsdtar, which checks no CRC): that test is part of tav's
  # extraction, and so of its overhead.
  line=$(tr -d '\r' < extract/script.bat | sed 's/^ *//' | grep -E '^(/|TAVPLACE )' | grep -v -E ' -t[a-z]*f | -t ' |
         head -1 | sed 's/ *<.*$//; s/ *$//')
  [ -n "$line" ] || { echo "bench: no command line in the script for $1"; exit 1; }
  # Under tavplace the unarchiver runs in a directory of the target: its
  # own command line is what follows "tavplace DIR" and tavplace's options
  # (a word each, but -o and -s, which may take the next word), up to a
  # second program of the chain ("--or"), run there.
  where=""
  case "$line" in
    "$bin/tavplace "*|"TAVPLACE "*)
      where="cd=$2"
      line=${line#"$bin/tavplace $2 "}
      line=${line#"TAVPLACE $2 "}
      line=${line%% --or *}
      while :; do
        case "$line" in
          "-o "*|"-s "*) line=${line#* }; line=${line#* } ;;
          -*) line=${line#* } ;;
          *) break ;;
        esac
      done ;;
  esac
}

# The peers, when installed, each with the invocation that really extracts
# into the target.
peers=""
for p in unar aunpack patool dtrx; do have $p && peers="$peers $p"; done
# peer_command NAME OUT ARCHIVE: its command for the timer.
peer_command() {
  case $1 in
    unar) echo "unar clean=$2 unar -q -f -o $2 $3" ;;
    aunpack) echo "aunpack clean=$2 aunpack -q -X $2 $3" ;;
    patool) echo "patool clean=$2 patool --non-interactive extract --outdir $2 $3" ;;
    dtrx) echo "dtrx clean=$2 cd=$2 dtrx -n -q $3" ;;
  esac
}
# placed OUT: 1 when the last run left text.txt somewhere below OUT.
placed() { [ -n "$(find "$1" -name text.txt -type f 2>/dev/null | head -n 1)" ] && echo 1 || echo 0; }

# extraction_figures LABEL TEMP OUT LIMIT: the zip, tar.gz and 7z
# extractions, tav (with TEMP for its run) against the bare unarchiver and,
# with no label, against the peers; LIMIT in microseconds.
extraction_figures() {
  label=$1; temp=$2; out=$3; limit=$4
  for kind in zip tar.gz 7z; do
    archive="$work/extract/sample.$kind"
    TEMP=$temp unpack_line "$archive" "$out"
    extra=""
    [ -n "$label" ] || for p in $peers; do extra="$extra :: $(peer_command $p "$out" "$archive")"; done
    set -f
    TEMP=$temp "$timer" "$rounds" tav clean="$out" "$tav" "$archive" -x -w"$out" :: bare clean="$out" $where $line $extra > times
    set +f
    t=$(field tav 2); b=$(field bare 2); code=$(field tav 4)
    over=$((t - b))
    others=""
    if [ -z "$label" ]; then
      for p in $peers; do
        # A peer counts only when its run ends with 0 and placed the files.
        set -f
        "$timer" 1 $(peer_command $p "$out" "$archive") > peer.times
        set +f
        if [ "$(awk '{ print $4 }' peer.times)" != 0 ] || [ "$(placed "$out")" != 1 ]; then
          others="$others, $p FAILED (exit $(awk '{ print $4 }' peer.times))"
        else
          others="$others, $p +$(ms $(( $(field $p 2) - b )))"
        fi
      done
      [ -n "$peers" ] || others=", no peer installed (unar, atool, patool, dtrx)"
    fi
    judge $(awk -v o=$over -v l=$limit -v c=$code 'BEGIN { print (o <= l && c <= 1) ? 1 : 0 }')
    echo "extract $kind$label: tav $(ms $t), the bare '${line%% *}' $(ms $b)$others: overhead +$(ms $over) (target at most $(ms $limit)) $v"
    if [ "$kind" = zip ] && [ -z "$label" ]; then zip_line=$line; zip_where=$where; fi
  done
  rm -rf "$out"/*
}
out="$work/extract/out"
extraction_figures "" "$work/extract" "$out" 2000
# What a chain of programs costs by itself on this machine: a program that
# only starts the next and waits for it (bench/chain.cpp, static), once and
# twice in front of the bare unzip. An extraction runs the unarchiver behind
# two programs at the least: tav and the command interpreter.
set -f
"$timer" "$rounds" bare clean="$out" $zip_where $zip_line :: one clean="$out" $zip_where "$chain" $zip_line :: \
  two clean="$out" $zip_where "$chain" "$chain" $zip_line > times
set +f
b=$(field bare 2)
echo "programs in front of the bare unzip, each only starting the next: one +$(ms $(( $(field one 2) - b ))), two +$(ms $(( $(field two 2) - b ))) (for comparison, no target)"
rm -rf "$out"/*
# The same extractions with the run's directory (TEMP) and the target on a
# file system in memory, where making and removing a directory or a file
# waits for no disk.
memory=/dev/shm
if [ -d "$memory" ] && [ -w "$memory" ]; then
  mem=$(mktemp -d "$memory/tav-bench.XXXXXX")
  mkdir "$mem/temp" "$mem/out"
  extraction_figures " with TEMP and the target in memory ($memory)" "$mem/temp" "$mem/out" 1500
  rm -rf "$mem"
else
  judge 0
  echo "extract with TEMP in memory: $memory cannot be written $v"
fi

# A large archive, 200 MB in 20,000 files, where tav's part has to vanish
# beside the unarchiver's: within 2% or 30 ms, the larger.
if [ ! -f large.done ]; then
  echo "making the 200 MB zip of 20,000 files in $work/large ..."
  rm -rf large && mkdir -p large/tree
  i=0
  while [ $i -lt 200 ]; do
    mkdir large/tree/d$i
    head -c 1000000 /dev/urandom | split -b 10000 -a 2 -d - large/tree/d$i/f
    i=$((i + 1))
  done
  (cd large/tree && zip -q -X -0 -r ../large.zip .)
  rm -rf large/tree
  [ "$(unzip -Z1 large/large.zip | grep -c -v '/$')" -eq 20000 ] || { echo "bench: the large zip did not come out"; exit 1; }
  touch large.done
fi
mkdir -p large/out
unpack_line "$work/large/large.zip" "$work/large/out"
large_rounds=$(( rounds < 5 ? rounds : 5 ))
set -f
"$timer" "$large_rounds" tav clean="$work/large/out" "$tav" "$work/large/large.zip" -x -w"$work/large/out" :: \
  bare clean="$work/large/out" $where $line > times
set +f
rm -rf large/out/*
t=$(field tav 2); b=$(field bare 2)
allowed=$(awk -v b=$b 'BEGIN { a = b * 0.02; print (a > 30000) ? int(a) : 30000 }')
judge $(awk -v t=$t -v b=$b -v a=$allowed 'BEGIN { print (t - b <= a) ? 1 : 0 }')
echo "extract a zip of 200 MB in 20,000 files: tav $(ms $t), the bare '${line%% *}' $(ms $b): +$(ms $((t - b))) (target at most $(ms $allowed): 2% or 30 ms) $v"

# The whole-file search.
big_rounds=$(( rounds < 5 ? rounds : 5 ))
"$timer" "$big_rounds" \
  tav "$tav" "$big" -i -u"$work/search/SEARCH" :: \
  grep grep -c -F "$pattern" "$big" :: \
  floor "$floor" -s "$pattern" "$big" > times
found=$("$tav" "$big" -i -u"$work/search/SEARCH" | sed -n 's/^file structure  : //p')
t=$(field tav 2); g=$(field grep 2); f=$(field floor 2)
judge $(at_most $t $g 1)
echo "search 1 GiB ($found): tav $(ms $t), grep -c -F $(ms $g), floor memmem over 10,000-byte blocks $(ms $f) (tav/floor $(ratio $t $f)): grep/tav $(ratio $g $t) (target at least 1.0) $v"

# Reads of the configuration files: strace names the file of each read.
# config_reads PREFIX COMMAND...: reads of PREFIX.EC? files by the command.
config_reads() {
  prefix=$1; shift
  strace -f -y -e trace=read,pread64,readv,preadv -o "$work/reads.log" "$@" >/dev/null 2>&1 || true
  grep -c -E "p?readv?(64)?\([0-9]+<$prefix\.EC[SRX]>" "$work/reads.log" || true
}
strings_of() { od -An -tu2 -N2 "$1" | tr -d ' '; }
"$timer" "$rounds" tav "$tav" -h -u"$work/listing/HGEN" > times
r=$(config_reads "$work/listing/HGEN" "$tav" -h -u"$work/listing/HGEN")
n=$(strings_of listing/HGEN.ECS)
judge $(awk -v r=$r -v n=$n 'BEGIN { print ((r - 3) * 1000 / n <= 2) ? 1 : 0 }')
echo "-H over 512 types / 1024 identifiers: $(ms $(field tav 2)), $r reads of the 3 files for $n strings: $(awk -v r=$r -v n=$n 'BEGIN { printf "%.2f", (r - 3) * 1000 / n }') reads per thousand strings beyond the file count (target at most 2) $v"
r=$(config_reads "$bin/TAV" "$tav" "$work/extract/sample.zip" -i)
n=$(strings_of "$bin/TAV.ECS")
judge $(awk -v r=$r -v n=$n 'BEGIN { print ((r - 3) * 1000 / n <= 2) ? 1 : 0 }')
echo "loader of the default configuration: $r reads of the 3 files for $n strings: $(awk -v r=$r -v n=$n 'BEGIN { printf "%.2f", (r - 3) * 1000 / n }') reads per thousand strings beyond the file count (target at most 2) $v"

echo
if [ $missed -eq 0 ]; then
  echo "bench: all $passed figures PASS"
else
  echo "bench: $missed of $((passed + missed)) figures MISS"
fi
