#!/bin/sh
# TAV's main job on the bundled configuration and samples. $1 is the
# directory of the built programs.
bin=${1:-build/bin}
echo "== tav without arguments: the usage text"
"$bin/tav"
echo "(exit code $?)"
exit 0
