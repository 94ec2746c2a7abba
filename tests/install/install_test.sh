#!/bin/bash
# Installs the build into a temporary DESTDIR and checks the installed
# copy with the tools a Debian desktop uses: the programs run, the desktop
# entry and the file types validate, the manual pages render without
# warnings and list every option of --help, the file types are recognised
# by name and by signature, and the completion offers the commands.
# Usage: install_test.sh BUILD_DIR WITH_VIEWER(ON|OFF)
set -euo pipefail
build=$1
with_viewer=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" > /dev/null || fail "$1 is missing (Debian package $2)"; }

DESTDIR=$root/dest cmake --install "$build" --prefix /usr > "$root/install.log"
usr=$root/dest/usr
samples=$usr/share/vellumark/samples
for f in bin/vellumark-cli share/bash-completion/completions/vellumark-cli share/mime/packages/vellumark.xml \
         share/man/man1/vellumark-cli.1.gz share/doc/vellumark/copyright share/doc/vellumark/changelog.gz \
         share/vellumark/samples/README.md; do
    [[ -f $usr/$f ]] || fail "not installed: /usr/$f"
done
for name in hershey-simplex hershey-symbols hershey-unicode bigfont/hershey-bigfont bigfont/hershey-extfont; do
    [[ -f $samples/$name.shx && -f $samples/$name.shp ]] || fail "sample $name not installed with its source"
done
# The window refuses big fonts: the samples folder it opens holds none.
for font in "$samples"/*.shx; do
    if "$usr/bin/vellumark-cli" info "$font" | grep -qx 'FontKind: Большой'; then
        fail "a big font in the samples folder the window opens: $font"
    fi
done

echo "== the installed vellumark-cli"
[[ $("$usr/bin/vellumark-cli" --version) == "vellumark-cli "* ]] || fail "vellumark-cli --version"
info=$("$usr/bin/vellumark-cli" info "$samples/hershey-simplex.shx")
grep -qx 'FontName: Hershey Simplex' <<<"$info" || fail "info on the installed sample: $info"
grep -q 'V\[ 86 0x0056\] ucv$' <<<"$info" || fail "info lists no shape 86"
# The commands that draw to files run from the module in the program's
# library folder, found from where the program is.
module=$(find "$usr/lib" -name vellumark-cli-draw.so)
[[ -n $module ]] || fail "the drawing module vellumark-cli-draw.so is not installed"
[[ $(dirname "$module") == "$usr"/lib*/vellumark ]] || fail "the drawing module is not in a vellumark library folder: $module"
"$usr/bin/vellumark-cli" render "$samples/hershey-simplex.shx" --shape 65 -o "$root/installed.png" ||
    fail "render from the installed copy"
[[ $(head -c 8 "$root/installed.png" | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] || fail "render wrote no PNG"

pages=(vellumark-cli)
if [[ $with_viewer == ON ]]; then
    pages+=(vellumark)
    for f in bin/vellumark share/applications/vellumark.desktop share/icons/hicolor/scalable/apps/vellumark.svg \
             share/man/man1/vellumark.1.gz; do
        [[ -f $usr/$f ]] || fail "not installed: /usr/$f"
    done
    echo "== the installed vellumark"
    [[ $(QT_QPA_PLATFORM=offscreen "$usr/bin/vellumark" --version 2>/dev/null) == "Vellumark "* ]] || fail "vellumark --version"
    echo "== desktop entry"
    need desktop-file-validate desktop-file-utils
    out=$(desktop-file-validate "$usr/share/applications/vellumark.desktop" 2>&1) || fail "desktop-file-validate: $out"
    [[ -z $out ]] || fail "desktop-file-validate: $out"
    grep -qx 'Icon=vellumark' "$usr/share/applications/vellumark.desktop" || fail "the entry names another icon"
    need xmllint libxml2-utils
    xmllint --noout "$usr/share/icons/hicolor/scalable/apps/vellumark.svg" || fail "the icon is no well-formed SVG"
fi

echo "== file types"
need xmllint libxml2-utils
mime=$usr/share/mime/packages/vellumark.xml
xmllint --noout "$mime" || fail "xmllint on the MIME file"
# The database's own document type, taken from the system's type list.
if [[ -f /usr/share/mime/packages/freedesktop.org.xml ]]; then
    sed -n '/<!DOCTYPE mime-info \[/,/^\]>/p' /usr/share/mime/packages/freedesktop.org.xml |
        sed '1s/.*//; $s/.*//' > "$root/mime-info.dtd"
    xmllint --noout --dtdvalid "$root/mime-info.dtd" "$mime" || fail "the MIME file does not follow the type list's DTD"
fi

echo "== manual pages"
need man man-db
for page in "${pages[@]}"; do
    file=$usr/share/man/man1/$page.1.gz
    text=$(MANWIDTH=80 man --warnings -l "$file" 2> "$root/man.err") || fail "man -l $page"
    [[ ! -s $root/man.err ]] || fail "man --warnings on $page: $(cat "$root/man.err")"
    # Every option of --help stands in the page.
    if [[ $page == vellumark ]]; then
        help=$(QT_QPA_PLATFORM=offscreen "$usr/bin/vellumark" --help 2>/dev/null)
    else
        help=$("$usr/bin/vellumark-cli" --help)
    fi
    # The page's source with roff's escapes undone, so that no line break
    # or hyphenation of the rendered text hides an option.
    flat=$(gzip -dc "$file" | sed -E 's/\\-/-/g; s/\\f[BIRP]//g; s/\\f\(..//g; s/\\[,\/]//g' | tr '\n' ' ')
    for option in $(grep -oE -- '(^| |\[|\()--?[a-zA-Z][a-zA-Z0-9-]*' <<<"$help" | tr -d ' [(' | sort -u); do
        grep -qF -- "$option" <<<"$flat" || fail "the manual of $page lacks $option"
    done
    for command in $(sed -nE 's/^  ([a-z][a-z0-9-]*)( .*)?$/\1/p' <<<"$help"); do
        grep -qE -- "(^| )$command " <<<"$flat" || fail "the manual of $page lacks the command $command"
    done
done
if [[ $with_viewer == ON ]]; then
    # What the viewer's page tells beyond --help: the glyph map and where
    # the settings live.
    page=$(gzip -dc "$usr/share/man/man1/vellumark.1.gz" | sed -E 's/\\-/-/g; s/\\f[BIRP]//g' | tr '\n' ' ')
    for words in "vellumark --map" "FILE.shx" "XDG_CONFIG_HOME" "\$XDG_CONFIG_HOME/vellumark/vellumark.ini" \
                 "~/.config/vellumark/vellumark.ini" "PATH"; do
        grep -qF -- "$words" <<<"$page" || fail "the manual of vellumark does not mention $words"
    done
fi

echo "== the file types as the desktop sees them"
if command -v update-mime-database > /dev/null && command -v xdg-mime > /dev/null && command -v gio > /dev/null; then
    export XDG_DATA_DIRS=$usr/share:/usr/share XDG_DATA_HOME=$root/data-home XDG_CURRENT_DESKTOP=GNOME
    update-mime-database "$usr/share/mime"
    cp "$samples/hershey-unicode.shx" "$root/no-extension"
    cp "$samples/hershey-simplex.shp" "$root/source.shp"
    printf '*UNIFONT,6,Test\n' > "$root/unicode-source"
    expect() {
        local got
        got=$(xdg-mime query filetype "$1")
        [[ $got == "$2" ]] || fail "xdg-mime query filetype $1 gave '$got', not $2"
    }
    expect "$samples/hershey-simplex.shx" application/x-shape-font
    expect "$root/no-extension" application/x-shape-font
    expect "$root/source.shp" text/x-shape-source
    expect "$root/unicode-source" text/x-shape-source
    if [[ $with_viewer == ON ]]; then
        command -v update-desktop-database > /dev/null && update-desktop-database "$usr/share/applications"
        [[ $(xdg-mime query default application/x-shape-font) == vellumark.desktop ]] ||
            fail "the desktop entry is not offered for compiled shape fonts"
    fi
    unset XDG_DATA_DIRS XDG_DATA_HOME XDG_CURRENT_DESKTOP
else
    echo "skipped: update-mime-database, xdg-mime or gio is missing"
fi

echo "== bash completion"
complete_words() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vellumark_cli; printf "%s\n" "${COMPREPLY[@]}"' \
        _ "$usr/share/bash-completion/completions/vellumark-cli" "$@"
}
PATH=$usr/bin:$PATH
[[ $(complete_words vellumark-cli re) == render ]] || fail "completion of 're'"
grep -qx compile <<<"$(complete_words vellumark-cli "")" || fail "completion offers no compile"
[[ $(complete_words vellumark-cli render --hei) == --height ]] || fail "completion of render's --hei"
[[ -z $(complete_words vellumark-cli render font.shx --dpi "") ]] || fail "a number was completed with files"
grep -qx "$samples/hershey-simplex.shx" <<<"$(complete_words vellumark-cli info "$samples/hershey-s")" ||
    fail "completion of a file name"
echo "installed copy checked"
