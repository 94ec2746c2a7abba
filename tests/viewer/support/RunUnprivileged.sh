#!/bin/bash
# Runs a test program as an unprivileged user, for tests whose meaning
# depends on file permissions that root overrides. As an ordinary user the
# ordinary test run already covers them, so this run is skipped (77), as
# it is when setpriv is missing.
# Usage: RunUnprivileged.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
program=$1
shift
if [[ $(id -u) != 0 ]]; then
    echo "not root: the ordinary run checks this"
    exit 77
fi
if ! command -v setpriv > /dev/null; then
    echo "setpriv is missing (Debian package util-linux)"
    exit 77
fi
# A copy the unprivileged user can reach, whatever the build folder's
# permissions; a suppressions file named in LSAN_OPTIONS is copied too.
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
chmod 755 "$place"
cp "$program" "$place/"
if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]+) ]]; then
    cp "${BASH_REMATCH[1]}" "$place/lsan.supp"
    LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$place/lsan.supp}
    export LSAN_OPTIONS
fi
chmod -R a+rX "$place"
mkdir -m 777 "$place/home"
cd "$place"
exec setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME="$place/home" TMPDIR="$place/home" XDG_RUNTIME_DIR= "$place/$(basename "$program")" "$@"
