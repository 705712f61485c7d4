# tav for bash and zsh: leaves RAVARO in the calling shell.
#
# Source this file from ~/.bashrc or ~/.zshrc:
#     . /usr/local/share/tav/tav.sh
# Then every call of tav gets a fresh environment block (the file that
# TAVENVBLOCK names), and afterwards RAVARO holds the type that tav left
# there, or is unset. tav's exit code is kept:
#     tav x.arj; case $RAVARO in ARJ) ... ;; esac

tav() {
  local __tav_block __tav_status __tav_value
  # Without a block tav cannot leave its result: no earlier value stays.
  __tav_block=$(mktemp "${TMPDIR:-/tmp}/tavenv.XXXXXX") || { unset RAVARO; command tav "$@"; return; }
  # An empty block in the DOS layout: zero bytes, a multiple of 16 long.
  dd if=/dev/zero of="$__tav_block" bs=512 count=1 2>/dev/null
  TAVENVBLOCK=$__tav_block command tav "$@"
  __tav_status=$?
  # Entries end with a zero byte; the value is taken as text, never run.
  __tav_value=$(tr '\000' '\n' < "$__tav_block" | sed -n 's/^RAVARO=//p' | head -n 1)
  rm -f "$__tav_block"
  if [ -n "$__tav_value" ]; then
    export RAVARO="$__tav_value"
  else
    unset RAVARO
  fi
  return $__tav_status
}
