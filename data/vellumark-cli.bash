# Completion for vellumark-cli: its commands, each command's options, and
# file names. Commands and options are read from the program's own --help,
# so they follow the program as it gains new ones.

_vellumark_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local program=${COMP_WORDS[0]}
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        local commands
        commands=$("$program" --help 2>/dev/null | sed -nE 's/^  ([a-z][a-z0-9-]*)( .*)?$/\1/p')
        mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$cur")
        return
    fi

    local usage
    usage=$("$program" "${COMP_WORDS[1]}" --help 2>/dev/null | sed -n 's/^Usage: //p')
    if [[ $cur == -* ]]; then
        local options
        options=$(grep -oE -- '(^| |\[|\()--?[a-zA-Z][a-zA-Z0-9-]*' <<<"$usage" | tr -d ' [(')
        mapfile -t COMPREPLY < <(compgen -W "$options --help" -- "$cur")
        return
    fi

    # An option's value: a number or a text takes no completion, a file
    # name (FILE, OUT.png, ...) does.
    if [[ $prev == -* ]]; then
        local value
        value=$(grep -oE -- "(^| |\[|\()$prev [^] |)]+" <<<"$usage" | head -n 1)
        value=${value##* }
        case $value in
            *.* | FILE* | PATH* | OUT* | IN*) ;;
            ?*) return ;;
        esac
    fi
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -F _vellumark_cli vellumark-cli
