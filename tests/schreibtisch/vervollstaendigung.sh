#!/usr/bin/env bash
# The bash completion of tagesfunke: what it offers after each of the command lines below.
#   vervollstaendigung.sh resources/completion/tagesfunke
# Profile names come from a profile file in a temporary XDG_CONFIG_HOME, the years from a
# stand-in tagesfunke on PATH. Exit code 1 names every line that offered something else.
set -u
skript="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/config/Editor für Tagesfunke" "$tmp/bin"
printf '[gemeinde]\nprotokoll = sftp\n\n[Schule Nord]\nprotokoll = webdav\n' \
    > "$tmp/config/Editor für Tagesfunke/Profile.conf"
printf '#!/bin/sh\n[ "$*" = years ] || [ "$*" = "--data-dir /d years" ] && printf "2026\\n2027\\n"\n' \
    > "$tmp/bin/tagesfunke"
chmod +x "$tmp/bin/tagesfunke"
export XDG_CONFIG_HOME="$tmp/config" PATH="$tmp/bin:$PATH"

# shellcheck source=/dev/null
source "$skript"

fehler=0
# pruefe "COMMAND LINE (cursor at its end)" "expected offers, sorted, separated by |"
pruefe() {
    local zeile="$1" erwartet="$2"
    read -r -a COMP_WORDS <<< "$zeile"
    [[ "$zeile" == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tagesfunke
    local angebot
    angebot="$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | paste -sd '|')"
    if [ "$angebot" != "$erwartet" ]; then
        echo "„$zeile“: angeboten „$angebot“, erwartet „$erwartet“"
        fehler=1
    fi
}

pruefe "tagesfunke " "--data-dir|--help|--program-dir|--version|day|fetch|generate|import|next-year|preview|profile|publish|settings|years"
pruefe "tagesfunke pu" "publish"
pruefe "tagesfunke publish --" "--delete|--dry-run|--help|--profile|--retire|--trust-host"
pruefe "tagesfunke publish --d" "--delete|--dry-run"
pruefe "tagesfunke publish " "2026|2027"
pruefe "tagesfunke --data-dir /d publish --dry-run " "2026|2027"
pruefe "tagesfunke publish --profile " "Schule Nord|gemeinde"
pruefe "tagesfunke publish --profile ge" "gemeinde"
pruefe "tagesfunke generate " "2026|2027"
pruefe "tagesfunke generate 2026 --" "--help|--modern|--preset"
pruefe "tagesfunke settings " "reset|show"
pruefe "tagesfunke profile " "add|password|remove|rename|show|test"
pruefe "tagesfunke profile test " "Schule Nord|gemeinde"
pruefe "tagesfunke profile test gemeinde --" "--trust-host"
pruefe "tagesfunke profile add neu --" "--folder|--host|--key|--port|--protocol|--url|--user"
pruefe "tagesfunke profile add neu --protocol " "ftp|ftps|sftp|webdav"
pruefe "tagesfunke profile remove gemeinde " ""
pruefe "tagesfunke years " ""
pruefe "tagesfunke fetch " "$(( $(date +%Y) + 1 ))"
pruefe "tagesfunke fetch 2027 --" "--accept-terms|--help"
pruefe "tagesfunke next-year --" "--check|--help|--notify|--timer"
exit "$fehler"
