# Completion of the options of tav and tavfast in bash. Installed as
# PREFIX/share/bash-completion/completions/tav (and tavfast), which
# bash-completion loads by itself; without bash-completion, source it from
# ~/.bashrc.
# An option word takes its value joined to it (-W/out, -Gsecret), so after
# -W the directories are completed in the same word.
_tav_complete() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  # The letters in either case, as tav takes them.
  local words="-I -I+ -D -S -L -V -T -E -X -R -O -P -Q -Q+ -W -G -U"
  words="$words -i -i+ -d -s -l -v -t -e -x -r -o -p -q -q+ -w -g -u"
  case ${1##*/} in
    tavfast) ;;
    *) words="$words -F -H -M -C -f -h -m -c" ;;
  esac
  words="$words --help --version --formats --fresh --nested --no-progress --json --status"
  COMPREPLY=()
  case $cur in
    -[Ww]?*)
      mapfile -t COMPREPLY < <(compgen -d -P "${cur:0:2}" -- "${cur:2}")
      compopt -o nospace 2>/dev/null ;;
    -*)
      mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
      # These take their value in the same word.
      case ${COMPREPLY[*]} in -[WwGgUuCc]) compopt -o nospace 2>/dev/null ;; esac ;;
    *) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
  esac
}
complete -o filenames -F _tav_complete tav tavfast
