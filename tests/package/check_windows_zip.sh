#!/bin/sh
# The Windows zip, made by `make windows-zip` from the cross build $1: it
# holds one folder with the Windows programs, their configuration and
# README-windows.txt in CR LF, and nothing else; the tav.exe unpacked from
# it identifies an archive under Wine with the configuration beside it.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: windows zip: $*"; failed=1; }
for tool in zip unzip wine; do
  command -v "$tool" >/dev/null || { echo "FAIL: windows zip: $tool is missing on this machine"; exit 1; }
done
(cd "$top" && make --no-print-directory windows-zip WINDOWS_BUILD="$build" ZIP_DIR="$scratch") > "$scratch/make.log" 2>&1 ||
  { cat "$scratch/make.log"; echo "FAIL: make windows-zip"; exit 1; }
version=$(sed -n 's/^project(TAV VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
zipfile=$scratch/tav-$version-win64.zip
[ -f "$zipfile" ] || { echo "FAIL: windows zip: no tav-$version-win64.zip"; exit 1; }

folder=tav-$version-win64
want=$(for f in tav.exe tavfast.exe tavwin.exe tavplace.exe morkeys.exe morcapt.exe tavtee.exe mktrosk.exe \
                untrosk.exe TAV.DAT TAV.ECS TAV.ECR TAV.ECX TAV.PKG ravaro.bat TAVENV.BLK README-windows.txt; do
         echo "$folder/$f"
       done; echo "$folder/")
got=$(unzip -Z1 "$zipfile")
[ "$(echo "$got" | sort)" = "$(echo "$want" | sort)" ] ||
  fail "entries differ from the programs, the configuration and the README:
$(printf '%s\n' "$got" | sort)"

unzip -q "$zipfile" -d "$scratch/unpacked" || exit 1
readme=$scratch/unpacked/$folder/README-windows.txt
# Every line of the README ends with CR LF.
[ -s "$readme" ] || fail "README-windows.txt is empty"
bare=$(awk '{ if (substr($0, length($0)) != "\r") n++ } END { print n + 0 }' "$readme")
[ "$bare" = 0 ] || fail "README-windows.txt has $bare lines without CR LF"

# tav.exe from the zip, with a prefix of its own.
mkdir -p "$scratch/work" "$scratch/prefix"
printf 'hello\n' > "$scratch/work/a.txt"
(cd "$scratch/work" && zip -q a.zip a.txt) || exit 1
out=$(cd "$scratch/work" && WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        wine "$scratch/unpacked/$folder/tav.exe" a.zip 2>&1)
code=$?
[ $code = 1 ] || fail "tav.exe a.zip exited $code: $out"
echo "$out" | grep -q ZIP || fail "tav.exe a.zip did not name ZIP: $out"
[ $failed = 0 ] && echo "ok      windows zip: $(echo "$got" | wc -l) entries, tav.exe identifies from it"
exit $failed
