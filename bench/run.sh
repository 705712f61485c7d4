#!/bin/sh
# The benchmark of TAV, in one command:
#
#   sh bench/run.sh
#
# It builds a release build in build-bench/ and the two programs of this
# folder (floor.cpp, the least that identifying files takes: open each file,
# read its head and its tail; timer.cpp, which runs commands side by side;
# chain.cpp, a program that only starts another and waits for it),
# makes its files under $BENCH_DIR (default /tmp/tav-bench, about 1.1 GiB,
# kept for the next run) and measures, each figure the median of
# $BENCH_ROUNDS interleaved rounds (default 21; 5 for the 1 GiB search)
# with warm caches, tav with its default configuration against:
#
#   - the floor program and "file -b -f" on 512 files made by the real
#     archivers, and on the samples of samples/make-samples.sh;
#   - "file -b" on one archive, with "7z l" and /bin/true beside it;
#   - the unarchiver's own command line, exactly as tav's script runs it,
#     for an extraction of a small zip, tar.gz and 7z archive; aunpack
#     (Debian package atool) and patool (package patool) are measured beside
#     it when they are installed, and are not needed otherwise;
#   - "grep -c -F" and the floor's memmem over 10,000-byte blocks for a
#     whole-file search of 1 GiB;
#   - the peak memory of an identify run over 100,000 files (hard links
#     cycling over twenty of the samples), found by one mask;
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

for tool in cmake g++ file grep strace od zip tar gzip 7z; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench: $tool is missing (make deps installs it)"; exit 1; }
done
case "$work" in
  *[!A-Za-z0-9/._-]*) echo "bench: BENCH_DIR may hold only letters, digits and / . _ -"; exit 1 ;;
esac

echo "building $build ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DTAV_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
mkdir -p "$build/bench"
g++ -O2 -std=c++20 -o "$build/bench/floor" "$root/bench/floor.cpp"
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

# 100,000 files for one mask: hard links that cycle over twenty different
# samples, so that every file is identified as a real archive is.
if [ ! -f many.done ]; then
  echo "making 100,000 links in $work/many ..."
  rm -rf many && mkdir many
  # perl (Debian's perl-base is essential) makes them in one process.
  head -20 samples.list | perl -e 'chomp(my @s = <STDIN>); for my $i (0 .. 99999) {
    my $f = $s[$i % @s]; (my $n = $f) =~ s{.*/}{};
    link($f, sprintf("%s/f%06d-%s", $ARGV[0], $i, $n)) or die "link: $!\n" }' "$work/many"
  [ "$(ls many | wc -l)" -eq 100000 ] || { echo "bench: the links did not come out as 100,000 files"; exit 1; }
  touch many.done
fi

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
  floor "$floor" -f "$work/corpus.list" :: \
  file file -b -f "$work/corpus.list" :: \
  stav "$tav" "$work/samples/*.*" -i :: \
  sfloor "$floor" -f "$work/samples.list" :: \
  sfile file -b -f "$work/samples.list" > times
known=$("$tav" "$work/corpus/*.*" -i | sed -n 's/.*identfied \([0-9]*\) files.*/\1/p')
t=$(field tav 2); f=$(field floor 2); g=$(field file 2); kb=$(field tav 3)
judge $(at_most $t $f 1.5)
echo "identify 512 archives ($known identified): tav $(ms $t), floor $(ms $f): tav/floor $(ratio $t $f) (target at most 1.5) $v"
judge $(at_most $t $g 0.04)
echo "identify 512 archives: file -b -f $(ms $g): file/tav $(ratio $g $t) (target at least 25) $v"
judge $(at_most $kb 10240 0.9999)
echo "identify 512 archives: peak memory of tav $(awk -v k=$kb 'BEGIN { printf "%.1f", k / 1024 }') MB (target under 10 MB) $v"
t=$(field stav 2); f=$(field sfloor 2); g=$(field sfile 2)
judge $(at_most $t $f 1.5)
echo "identify the $sample_count samples: tav $(ms $t), floor $(ms $f), file -b -f $(ms $g) (file/tav $(ratio $g $t)): tav/floor $(ratio $t $f) (target at most 1.5) $v"

# 100,000 files found by one mask: the list is written and read in pieces,
# so memory stays small however many files the search finds.
many_rounds=$(( rounds < 3 ? rounds : 3 ))
"$timer" "$many_rounds" tav "$tav" "$work/many/*" -i > times
known=$("$tav" "$work/many/*" -i | sed -n 's/.*checked \([0-9]*\) files, identfied \([0-9]*\) files.*/\1 checked, \2 identified/p')
kb=$(field tav 3)
judge $(at_most $kb 16384 1)
echo "identify 100,000 files of one mask ($known): tav $(ms $(field tav 2)), peak memory $(awk -v k=$kb 'BEGIN { printf "%.1f", k / 1024 }') MB (target at most 16 MB) $v"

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
out="$work/extract/out"
for kind in zip tar.gz 7z; do
  archive="$work/extract/sample.$kind"
  rm -rf "$out"/* extract/script.bat
  COMSPEC="$work/extract/keep-script.sh" "$tav" "$archive" -x -w"$out" >/dev/null 2>&1 || true
  [ -f extract/script.bat ] || { echo "bench: tav ran no script for $kind (is its unarchiver installed?)"; exit 1; }
  # The first program line that unpacks: a line that starts a program by
  # its path or through tavplace, leaving out a listing that only probes
  # the archive (-t, as a compressed tar not named as one asks bsdtar
  # first).
  line=$(tr -d '\r' < extract/script.bat | sed 's/^ *//' | grep -E '^(/|TAVPLACE )' | grep -v -E ' -t[a-z]*f ' |
         head -1 | sed 's/ *<.*$//; s/ *$//')
  [ -n "$line" ] || { echo "bench: no command line in the script for $kind"; exit 1; }
  # Under tavplace the unarchiver runs in a directory of the target: its
  # own command line is what follows "tavplace DIR [-k]", run there.
  where=""
  case "$line" in
    "$bin/tavplace "*|"TAVPLACE "*)
      where="cd=$out"
      line=${line#"$bin/tavplace $out "}
      line=${line#"TAVPLACE $out "}
      line=${line#"-k "}
      line=${line#"-i "} ;;
  esac
  extra=""
  have aunpack && extra="$extra :: aunpack clean=$out aunpack -q -X $out $archive"
  have patool && extra="$extra :: patool clean=$out patool -q extract --outdir $out $archive"
  set -f
  "$timer" "$rounds" tav clean="$out" "$tav" "$archive" -x -w"$out" :: bare clean="$out" $where $line $extra > times
  set +f
  t=$(field tav 2); b=$(field bare 2)
  over=$((t - b))
  others=""
  have aunpack && others="$others, aunpack +$(ms $(( $(field aunpack 2) - b )))"
  have patool && others="$others, patool +$(ms $(( $(field patool 2) - b )))"
  [ -n "$others" ] || others=", aunpack and patool not installed"
  judge $(at_most $over 3000 1)
  echo "extract $kind: tav $(ms $t), the bare '${line%% *}' $(ms $b)$others: overhead +$(ms $over) (target at most 3 ms) $v"
  [ "$kind" = zip ] && zip_line=$line && zip_where=$where
done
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
# The same zip extraction with the run's directory (TEMP) and the target on
# a file system in memory, where making and removing a directory or a file
# waits for no disk: what the disk under $work adds to the overhead.
memory=/dev/shm
if [ -d "$memory" ] && [ -w "$memory" ]; then
  mem=$(mktemp -d "$memory/tav-bench.XXXXXX")
  mkdir "$mem/temp" "$mem/out"
  mline=$zip_line
  set -f
  TEMP="$mem/temp" "$timer" "$rounds" tav clean="$mem/out" "$tav" "$work/extract/sample.zip" -x -w"$mem/out" :: \
    bare clean="$mem/out" cd="$mem/out" $mline > times
  set +f
  t=$(field tav 2); b=$(field bare 2)
  echo "extract zip with TEMP and the target in memory ($memory): tav $(ms $t), the bare '${zip_line%% *}' $(ms $b): overhead +$(ms $((t - b))) (for comparison, no target)"
  rm -rf "$mem"
fi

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
