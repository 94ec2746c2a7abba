#!/usr/bin/env bash
# Builds the Debian package from a build folder's install rules (cpack -G
# DEB), lists its files, checks that everything an installation needs is
# in it, and runs lintian on it, which must report no error.
# Usage: scripts/package.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[[ -f $build/CPackConfig.cmake ]] || { echo "no CPack configuration in $build: configure it with cmake first" >&2; exit 1; }

rm -rf "$build/package"
(cd "$build" && cpack -G DEB > /dev/null 2>&1) || { echo "cpack -G DEB failed" >&2; exit 1; }
deb=$(ls "$build"/package/vellumark_*.deb)
echo "== $deb"
dpkg-deb -f "$deb" Package Version Depends
dpkg-deb -c "$deb" | tee "$build/package/contents.txt"

missing=0
for f in usr/bin/vellumark usr/bin/vellumark-cli \
         usr/share/applications/vellumark.desktop usr/share/icons/hicolor/scalable/apps/vellumark.svg \
         usr/share/mime/packages/vellumark.xml usr/share/man/man1/vellumark.1.gz usr/share/man/man1/vellumark-cli.1.gz \
         usr/share/bash-completion/completions/vellumark-cli usr/share/doc/vellumark/copyright \
         usr/share/vellumark/samples/hershey-simplex.shx usr/share/vellumark/samples/hershey-simplex.shp \
         usr/share/vellumark/samples/hershey-unicode.shx usr/share/vellumark/samples/hershey-symbols.shx \
         usr/share/vellumark/samples/bigfont/hershey-bigfont.shx usr/share/vellumark/samples/bigfont/hershey-extfont.shx; do
    grep -q " \./$f\$" "$build/package/contents.txt" || { echo "missing from the package: /$f" >&2; missing=1; }
done
# vellumark-cli's drawing module, in its private library folder.
grep -qE ' \./usr/lib/([^/ ]+/)?vellumark/vellumark-cli-draw\.so$' "$build/package/contents.txt" ||
    { echo "missing from the package: vellumark-cli's drawing module vellumark-cli-draw.so" >&2; missing=1; }
[[ $missing == 0 ]]
# The samples folder the window opens holds no big font, which it refuses.
if grep -E ' \./usr/share/vellumark/samples/[^/]*(bigfont|extfont)[^/]*\.shx$' "$build/package/contents.txt"; then
    echo "a big font in the samples folder the window opens" >&2
    exit 1
fi
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "the computed dependencies lack Qt" >&2; exit 1; }

echo "== lintian"
status=0
lintian --fail-on error --info "$deb" > "$build/package/lintian.txt" 2>&1 || status=$?
grep -v '^running with root privileges' "$build/package/lintian.txt" || true
[[ $status == 0 ]] || { echo "lintian reports errors" >&2; exit 1; }
echo "package checked"
