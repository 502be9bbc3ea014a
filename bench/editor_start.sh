#!/usr/bin/env bash
# Timed command: from the start of `tagesfunke-editor` to its window shown with the preview
# loaded, under Xvfb. The editor is started with TF_STARTZEIT_MELDEN=1: when the preview of the
# shown window has finished loading it prints "vorschau-geladen <ns since the epoch>" and quits.
#
#   bench/editor_start.sh [BUILD_DIR] [RUNS]
#     BUILD_DIR  folder with tagesfunke-editor and its System/ (default: build)
#     RUNS       starts measured after one warm-up start; the median counts (default: 9)
#
# Each start is a first start of a new user: fresh program folder copy, data folder and home.
# Goal: median under 1000 ms. Exit 0 when met, 1 when missed, 2 when the bench cannot run.
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
laeufe="${2:-9}"
exe="$build/tagesfunke-editor"
ziel_ms=1000

[ -x "$exe" ] || { echo "tagesfunke-editor not found in $build (build it first)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb missing (Debian package 'xvfb')" >&2; exit 2; }

arbeit="$(mktemp -d "${TMPDIR:-/tmp}/tf_start.XXXXXX")"
xvfb_pid=""
aufraeumen() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$arbeit"
}
trap aufraeumen EXIT

# A display of our own for all starts.
for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$arbeit/xvfb.log" 2>&1 &
    xvfb_pid=$!
    sleep 0.5
    if kill -0 "$xvfb_pid" 2>/dev/null; then
        export DISPLAY=":$n"
        break
    fi
    xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "no free display for Xvfb" >&2; exit 2; }
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

# One start; prints its milliseconds.
starten() {
    local lauf="$arbeit/lauf"
    rm -rf "$lauf"
    mkdir -p "$lauf/prog" "$lauf/heim"
    cp -r "$build/System" "$lauf/prog/System"
    [ -d "$build/Hilfe" ] && cp -r "$build/Hilfe" "$lauf/prog/Hilfe"
    rm -f "$lauf/prog/System/ilOptions3.dat" "$lauf/prog/System/temp.html" \
        "$lauf/prog/System/tempk.html"
    local t0 t1
    t0=$(date +%s%N)
    t1=$(HOME="$lauf/heim" XDG_DATA_HOME="$lauf/heim/share" XDG_CONFIG_HOME="$lauf/heim/config" \
        XDG_CACHE_HOME="$lauf/heim/cache" TF_STARTZEIT_MELDEN=1 \
        timeout 60 "$exe" --program-dir "$lauf/prog" --data-dir "$lauf/daten" 2>>"$arbeit/stderr" |
        awk '$1 == "vorschau-geladen" {print $2}')
    [ -n "$t1" ] || { echo "the editor did not report its start (see stderr below)" >&2;
                      tail -n 20 "$arbeit/stderr" >&2; exit 2; }
    echo $(((t1 - t0) / 1000000))
}

starten >/dev/null
zeiten=()
for ((i = 0; i < laeufe; i++)); do
    zeiten+=("$(starten)")
done
median=$(printf '%s\n' "${zeiten[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
echo "start to preview loaded, $laeufe starts (ms): ${zeiten[*]}"
echo "median: $median ms (goal < $ziel_ms ms)"
if [ "$median" -lt "$ziel_ms" ]; then
    echo "goal met"
else
    echo "goal missed"
    exit 1
fi
