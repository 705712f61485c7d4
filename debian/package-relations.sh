#!/bin/sh
# package-relations.sh TAV.PKG: the package's Recommends and Suggests as
# substitution variables. Recommended are the packages of the programs that
# the common types run (zip, 7z, rar, tar and the compressed tars); every
# other package the table names is suggested. Essential packages (tar,
# gzip) are on every system and named nowhere.
set -eu
common="UNZIP 7Z UNAR BSDTAR TAR GZIP BZIP2 XZ ZSTD LZIP.LZIP"
essential="tar gzip"
recommends=""
suggests=""
add() {  # list, package: the list with the package once
  case " $1 " in *" $2 "*) echo "$1" ;; *) echo "$1 $2" ;; esac
}
while read -r program package rest; do
  case $program in ''|\;*) continue ;; esac
  [ -n "$package" ] || continue
  case " $essential " in *" $package "*) continue ;; esac
  upper=$(printf '%s' "$program" | tr '[:lower:]' '[:upper:]')
  case " $common " in
    *" $upper "*) recommends=$(add "$recommends" "$package") ;;
    *) suggests=$(add "$suggests" "$package") ;;
  esac
done < "$1"
# A package both recommended and suggested is only recommended.
kept=""
for p in $suggests; do
  case " $recommends " in *" $p "*) ;; *) kept="$kept $p" ;; esac
done
join() { echo "$*" | sed 's/^ *//; s/  */, /g'; }
echo "tav:Recommends=$(join $recommends)"
echo "tav:Suggests=$(join $kept)"
