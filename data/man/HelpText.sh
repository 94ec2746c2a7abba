#!/bin/bash
# Runs PROGRAM OPTION for help2man: under the program's own name, so that
# the usage line reads "vellumark-cli" rather than the build folder's path,
# and with each command's summary indented far enough that the manual
# shows it as the command's tagged paragraph.
set -o pipefail
program=$1
shift
(exec -a "$(basename "$program")" "$program" "$@" 2>/dev/null) | sed -E 's/^      ([^ ])/                        \1/'
