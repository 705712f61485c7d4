#!/bin/sh
# The completion files of bash and zsh: what each offers for a few words
# typed, in a scratch directory of its own. $1 is the config directory.
set -u
config=$(cd "$1" && pwd) || exit 1
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/outdir" && : > "$scratch/a.zip"
failed=0
check() {  # shell, what it printed, what it should have
  if [ "$2" != "$3" ]; then
    printf '%s: got [%s], want [%s]\n' "$1" "$2" "$3"
    failed=1
  fi
}

bash_offers() {  # program, word
  (cd "$scratch" && bash -c '. "$1"; COMP_WORDS=("$2" "$3"); COMP_CWORD=1; _tav_complete "$2"; echo "${COMPREPLY[*]}"' \
     sh "$config/tav-completion.bash" "$1" "$2")
}
check bash "$(bash_offers tav --f)" "--formats --fresh"
check bash "$(bash_offers tav --j)" "--json"
check bash "$(bash_offers tav -H)" "-H"
check bash "$(bash_offers tav -x)" "-x"
check bash "$(bash_offers tav --s)" "--status"
check bash "$(bash_offers tavfast -H)" ""
check bash "$(bash_offers tav -Wout)" "-Woutdir"
check bash "$(bash_offers tav a.)" "a.zip"

zsh -n "$config/_tav" || failed=1
# The completion system's own functions stand in as recorders.
zsh_offers() {  # program, word
  (cd "$scratch" && zsh -f -c '
    compadd() { shift; print -r -- "$*"; }
    _files() { print -r -- "files $*"; }
    compset() { print -r -- "compset $*"; }
    complete_it() { local service=$2 PREFIX=$3; . "$1"; }
    complete_it "$@"' sh "$config/_tav" "$1" "$2" | tr '\n' ';')
}
check zsh "$(zsh_offers tav --fr)" "-I -I+ -D -S -L -V -T -E -X -R -O -P -Q -Q+ -W -G -U -i -i+ -d -s -l -v -t -e -x -r -o -p -q -q+ -w -g -u -F -H -M -C -f -h -m -c --help --version --formats --fresh --nested --no-progress --json --status;"
check zsh "$(zsh_offers tavfast -)" "-I -I+ -D -S -L -V -T -E -X -R -O -P -Q -Q+ -W -G -U -i -i+ -d -s -l -v -t -e -x -r -o -p -q -q+ -w -g -u --help --version --formats --fresh --nested --no-progress --json --status;"
check zsh "$(zsh_offers tav -Wout)" "compset -P -[Ww];files -/;"
check zsh "$(zsh_offers tav a)" "files ;"
exit $failed
