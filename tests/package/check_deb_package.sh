#!/bin/sh
# The Debian package, built by `make deb` from a copy of the source tree
# ($1): lintian finds no error and no warning; its tav works from a scratch
# root (identification, an extraction, --formats with the packages of its
# installed table, every manual page); and it holds exactly the files that
# `make install` puts under the same prefix, but for the two every package
# holds. Each missing tool fails the test.
set -u
source=$(cd "$1" && pwd) || exit 1
jobs=${2:-4}
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
for tool in dpkg-buildpackage dh lintian dpkg-deb man zip make cmake; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing on this machine"; exit 1; }
done

# A copy without builds: the package and the install are made from nothing.
mkdir "$scratch/src"
(cd "$source" && tar -c --exclude='./build*' --exclude=./.git --exclude='./*.deb' --exclude='./*.zip' .) |
  tar -x -C "$scratch/src" || exit 1
(cd "$scratch/src" && make deb JOBS="$jobs") > "$scratch/deb.log" 2>&1 || { cat "$scratch/deb.log"; echo "FAIL: make deb"; exit 1; }
deb=$(ls "$scratch"/src/tav_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: make deb left no tav_*.deb"; exit 1; }
case $(basename "$deb") in
  tav_1.70_*.deb) ;;
  *) fail "package named $(basename "$deb")" ;;
esac

# lintian: overrides are allowed (each has its comment), errors and
# warnings are not.
lintian "$deb" > "$scratch/lintian.log" 2>&1
if grep -E '^(E|W): ' "$scratch/lintian.log"; then fail "lintian reports errors or warnings"; fi

root=$scratch/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }

# The package's own programs first; a home with no configuration of its own.
mkdir -p "$scratch/home" "$scratch/work" "$scratch/tmp"
run() {
  (cd "$scratch/work" && env -u XDG_CONFIG_HOME -u COMSPEC HOME="$scratch/home" TMPDIR="$scratch/tmp" \
     PATH="$root/usr/bin:/usr/bin:/bin" "$@")
}
printf 'hello from the package\n' > "$scratch/work/a.txt"
(cd "$scratch/work" && zip -q a.zip a.txt && rm a.txt) || exit 1

out=$(run tav a.zip 2>&1); code=$?
[ $code = 1 ] || fail "tav a.zip exited $code: $out"
echo "$out" | grep -q ZIP || fail "tav a.zip did not name ZIP: $out"

out=$(run tav a.zip -x -Wout 2>&1); code=$?
[ "$(cat "$scratch/work/out/a.txt" 2>/dev/null)" = "hello from the package" ] ||
  fail "tav a.zip -x -Wout (exit $code) did not give out/a.txt: $out"

out=$(run tav --formats 2>&1); code=$?
[ $code = 0 ] || fail "tav --formats exited $code"
# The packages come from the table in usr/share/tav.
echo "$out" | grep -q '(unzip)' || fail "tav --formats names no package from the installed table: $out"

for page in "$root"/usr/share/man/man1/*; do
  warnings=$(man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null) || fail "man -l $(basename "$page")"
  [ -z "$warnings" ] || fail "man -l $(basename "$page"): $warnings"
done
for program in "$root"/usr/bin/*; do
  [ -e "$root/usr/share/man/man1/$(basename "$program").1.gz" ] || fail "no manual page for $(basename "$program")"
done

# make install into a scratch root with the package's prefix.
inst=$scratch/inst
(cd "$scratch/src" && make install DESTDIR="$inst" PREFIX=/usr JOBS="$jobs") > "$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; echo "FAIL: make install"; exit 1; }
# What each holds, files and links, with the compression that the package
# tools add taken off.
listing() {
  (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
}
listing "$root" | grep -v -x -e usr/share/doc/tav/copyright -e usr/share/doc/tav/changelog.gz |
  while read -r f; do
    case $f in
      usr/share/man/*.gz|usr/share/doc/*.gz) [ -e "$inst/${f%.gz}" ] && f=${f%.gz} ;;
    esac
    echo "$f"
  done | sort > "$scratch/package.list"
listing "$inst" > "$scratch/install.list"
extra=$(comm -23 "$scratch/package.list" "$scratch/install.list")
[ -z "$extra" ] || fail "the package holds files make install does not install: $extra"
missing=$(comm -13 "$scratch/package.list" "$scratch/install.list")
[ -z "$missing" ] || fail "make install installs files the package lacks: $missing"
[ -s "$scratch/install.list" ] || fail "make install installed nothing"

# make uninstall takes all of it away again.
(cd "$scratch/src" && make uninstall DESTDIR="$inst") > "$scratch/uninstall.log" 2>&1 || { cat "$scratch/uninstall.log"; fail "make uninstall"; }
left=$(cd "$inst" && find . -type f -o -type l)
[ -z "$left" ] || fail "make uninstall left: $left"

exit $failed
