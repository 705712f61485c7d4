#!/bin/sh
# Runs one Windows program under Wine in the test run's prefix (WINEPREFIX,
# made by tests/wine/run-tests.sh); the exit code is the program's.
exec wine-stable "$@"
