#!/usr/bin/env bash
# Timed command: one whole `tagesfunke generate` of a year with print pages and Bible links on,
# into an empty folder, against `cp -r` of the finished output into an empty folder and against
# `rm -rf` of a full copy plus `cp -r` of the same tree, measured in the same run; first the
# classic edition alone, then together with the modern one (`--modern`) against copying both
# folders. The start of the program alone (`tagesfunke --version`, loading its libraries) is
# measured too and given as its share of the generate. Then a
# regenerate with the style unchanged (every file already holds its bytes, so none is written)
# against a first generate into an empty folder, both editions again; it must leave every
# file's inode and modification time as they were.
#
#   bench/jahr_erstellen.sh [BUILD_DIR] [YEAR] [RUNS]
#     BUILD_DIR  folder with the tagesfunke executable and its System/ (default: build)
#     YEAR       a year whose data file is in BUILD_DIR/System (default: 2026, demo data)
#     RUNS       runs of each command; the median counts (default: 7)
#
# Goal for both: generate takes at most 2x the wall time of `cp -r` and stays under 16 MB peak memory;
# the unchanged regenerate takes at most 0.7x the first generate's time.
# Exit 0 when every goal is met, 1 when one is missed, 2 when the bench cannot run.
# Not part of the tests; build with -DCMAKE_BUILD_TYPE=Release for meaningful numbers.
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
jahr="${2:-2026}"
laeufe="${3:-7}"
exe="$build/tagesfunke"
ziel_faktor=2
ziel_kib=$((16 * 1024))
ziel_unveraendert=0.7

[ -x "$exe" ] || { echo "tagesfunke not found in $build (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time missing (Debian package 'time')" >&2; exit 2; }
command -v python3 >/dev/null || { echo "python3 missing" >&2; exit 2; }

arbeit="$(mktemp -d "${TMPDIR:-/tmp}/tf_bench.XXXXXX")"
trap 'rm -rf "$arbeit"' EXIT
prog="$arbeit/prog"
daten="$arbeit/daten"
mkdir -p "$prog"
cp -r "$build/System" "$prog/System"
rm -f "$prog/System/ilOptions3.dat"
[ -f "$prog/System/Tägliche Losungen $jahr 00.wwo" ] || { echo "no data file for $jahr" >&2; exit 2; }

tf() { tf_in "$daten" "$@"; }
tf_in() {
    local d="$1"
    shift
    "$exe" --program-dir "$prog" --data-dir "$d" "$@" 2>>"$arbeit/meldungen"
}

# Style: the first-start settings file, with print pages, both title rows and Bible links
# (both offered translations) switched on in the current record, no preset selected.
tf settings reset
python3 - "$prog/System/ilOptions3.dat" <<'EOF'
import struct, sys
path = sys.argv[1]
d = bytearray(open(path, "rb").read())
pos = 4
fields = []  # (kind, value) of the current record in file order

def take_str():
    global pos
    (n,) = struct.unpack_from("<H", d, pos)
    v = bytes(d[pos + 2:pos + 2 + n]); pos += 2 + n
    fields.append(("s", v))

def take_int():
    global pos
    (v,) = struct.unpack_from("<h", d, pos); pos += 2
    fields.append(("i", v))

take_str()                       # Name
take_int(); take_int()           # BibLink, BibAusricht
take_str()                       # BibQuelle
take_int()                       # BibFenster
take_str()                       # BibUebers
for _ in range(29): take_int()   # Frei1 .. StartseiteLink
take_str()                       # Startseite
take_int(); take_int()           # StartseiteFenster, FramesetNachladen
take_str()                       # Frameset
first_int = 6                    # index of Frei1 in `fields`
fields[1] = ("i", 1)                                 # BibLink
fields[5] = ("s", b"UE/LB/")                         # BibUebers
for offset in (20, 21, 22):                          # ZeileKalender, ZeileTagZurueck, Druckformat
    fields[first_int + offset] = ("i", 1)
rec = bytearray()
for kind, v in fields:
    rec += struct.pack("<H", len(v)) + v if kind == "s" else struct.pack("<h", v)
# No list selection: a selected preset would replace the current record when loading.
struct.pack_into("<i", d, pos, -1)
out = d[:4] + rec + d[pos:]
struct.pack_into("<i", out, 0, len(out))
open(path, "wb").write(out)
EOF
stil="$(tf settings show)"
for zeile in "BibLink = 1" "BibUebers = UE/LB/" "Druckformat = 1"; do
    grep -qxF "$zeile" <<<"$stil" || { echo "style not set: $zeile" >&2; exit 2; }
done

jahrordner="$daten/$jahr"
modernordner="$daten/modern/$jahr"
kopie="$arbeit/kopie"
ns() { date +%s%N; }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
ms() { echo "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000)))"; }
# zeit COMMAND...: runs it (its output discarded) and sets `wand` to its wall time and `cpu` to
# its CPU time (user + system, its children included), both in microseconds. On a machine that
# others share too, the CPU time is the steadier of the two.
zeit() {
    local TIMEFORMAT='%3R %3U %3S'
    { time "$@" >/dev/null 2>>"$arbeit/meldungen"; } 2>"$arbeit/zeit"
    read -r wand cpu <<<"$(awk '{printf "%d %d", $1 * 1000000 + 0.5, ($2 + $3) * 1000000 + 0.5}' "$arbeit/zeit")"
}
# kopieren ZIEL FOLDER...: `cp -r` of the output folders into ZIEL, each edition's folder into
# its own place (the modern one below ZIEL/modern, as both are named after the year).
kopieren() {
    local ziel="$1"
    shift
    mkdir -p "$ziel"
    cp -r "$1" "$ziel/"
    if [ "$#" -gt 1 ]; then
        mkdir -p "$ziel/modern"
        cp -r "$2" "$ziel/modern/"
    fi
}
# neu_kopieren ZIEL FOLDER...: what a script refreshing the tree does: `rm -rf`, then kopieren.
neu_kopieren() {
    rm -rf "$1"
    kopieren "$@"
}
# verhaeltnis A B: A / B with two decimals.
verhaeltnis() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
erfuellt=1

# messen NAME [--modern]: one warm-up run leaves the finished output that the copy runs copy;
# then RUNS alternating copies and generations, the medians, and the peak memory.
messen() {
    local name="$1"
    shift
    local ordner=("$jahrordner")
    [ "$#" -gt 0 ] && ordner+=("$modernordner")
    rm -rf "$jahrordner" "$daten/modern" "$daten/heute.html"
    tf generate "$jahr" "$@" >/dev/null
    [ -f "$jahrordner/d0101.html" ] && grep -q "Bibeltextanzeige" "$jahrordner/0101.html" ||
        { echo "the edition lacks print pages or Bible links" >&2; exit 2; }
    if [ "$#" -gt 0 ]; then
        [ -f "$modernordner/losungen-$jahr.ics" ] && grep -q "bibellinks" "$modernordner/0101.html" ||
            { echo "the modern edition is incomplete" >&2; exit 2; }
    fi
    local dateien bytes
    dateien=$(find "${ordner[@]}" -type f | wc -l)
    bytes=$(du -scb "${ordner[@]}" | tail -n 1 | cut -f1)

    # Wall and CPU times of each: generate into an empty folder, cp -r into an empty folder,
    # rm -rf of the full copy and cp -r again.
    local erstellen=() kopiert=() ersetzt=() c_erstellen=() c_kopiert=() c_ersetzt=() i
    for ((i = 0; i < laeufe; i++)); do
        rm -rf "$kopie"
        zeit kopieren "$kopie" "${ordner[@]}"
        kopiert+=("$wand"); c_kopiert+=("$cpu")
        zeit neu_kopieren "$kopie" "${ordner[@]}"
        ersetzt+=("$wand"); c_ersetzt+=("$cpu")
        rm -rf "$jahrordner" "$daten/modern" "$daten/heute.html"
        zeit tf generate "$jahr" "$@"
        erstellen+=("$wand"); c_erstellen+=("$cpu")
    done
    local t_erstellen t_kopieren t_ersetzen
    t_erstellen=$(median "${erstellen[@]}")
    t_kopieren=$(median "${kopiert[@]}")
    t_ersetzen=$(median "${ersetzt[@]}")
    local z_erstellen z_kopieren z_ersetzen
    z_erstellen=$(median "${c_erstellen[@]}")
    z_kopieren=$(median "${c_kopiert[@]}")
    z_ersetzen=$(median "${c_ersetzt[@]}")

    rm -rf "$jahrordner" "$daten/modern"
    /usr/bin/time -f "%M" -o "$arbeit/rss" "$exe" --program-dir "$prog" --data-dir "$daten" \
        generate "$jahr" "$@" >/dev/null 2>>"$arbeit/meldungen"
    local rss_kib faktor ok
    rss_kib=$(tail -n 1 "$arbeit/rss")
    faktor=$(verhaeltnis "$t_erstellen" "$t_kopieren")
    echo "$name, year $jahr: $dateien files, $bytes bytes; median of $laeufe runs"
    echo "                                  wall ms     CPU ms"
    printf '  %-30s %9s  %9s\n' "generate into an empty folder" "$(ms "$t_erstellen")" "$(ms "$z_erstellen")" \
        "cp -r into an empty folder" "$(ms "$t_kopieren")" "$(ms "$z_kopieren")" \
        "rm -rf + cp -r of the tree" "$(ms "$t_ersetzen")" "$(ms "$z_ersetzen")" \
        "program start (--version)" "$(ms "$t_start")" "$(ms "$z_start")"
    printf '  %-30s %9s  %9s\n' "ratio to cp -r" "$faktor" "$(verhaeltnis "$z_erstellen" "$z_kopieren")" \
        "ratio to rm -rf + cp -r" "$(verhaeltnis "$t_erstellen" "$t_ersetzen")" \
        "$(verhaeltnis "$z_erstellen" "$z_ersetzen")" \
        "share of the program start" "$(verhaeltnis "$t_start" "$t_erstellen")" \
        "$(verhaeltnis "$z_start" "$z_erstellen")"
    echo "  goal: wall ratio to cp -r <= $ziel_faktor"
    echo "  peak RSS: $rss_kib KiB (goal < $ziel_kib KiB)"
    ok=$(awk -v f="$faktor" -v z="$ziel_faktor" 'BEGIN {print (f <= z) ? 1 : 0}')
    [ "$ok" -eq 1 ] && [ "$rss_kib" -lt "$ziel_kib" ] || erfuellt=0
}

# unveraendert NAME [--modern]: RUNS alternating regenerates over the finished output and first
# generates into an empty folder; the medians; then whether the regenerates replaced a file.
unveraendert() {
    local name="$1"
    shift
    local leer="$arbeit/leer"
    rm -rf "$jahrordner" "$daten/modern" "$daten/heute.html"
    tf generate "$jahr" "$@" >/dev/null
    local stand_vorher stand_nachher
    stand_vorher=$(find "$daten" -type f -printf '%i %T@ %p\n' | sort)
    local erneut=() erst=() t0 t1 i
    for ((i = 0; i < laeufe; i++)); do
        t0=$(ns); tf generate "$jahr" "$@" >/dev/null; t1=$(ns)
        erneut+=($(((t1 - t0) / 1000)))
        rm -rf "$leer"
        t0=$(ns); tf_in "$leer" generate "$jahr" "$@" >/dev/null; t1=$(ns)
        erst+=($(((t1 - t0) / 1000)))
    done
    stand_nachher=$(find "$daten" -type f -printf '%i %T@ %p\n' | sort)
    local t_erneut t_erst faktor ok
    t_erneut=$(median "${erneut[@]}")
    t_erst=$(median "${erst[@]}")
    faktor=$(awk -v a="$t_erneut" -v b="$t_erst" 'BEGIN {printf "%.2f", a / b}')
    echo "$name, regenerate with the style unchanged; median of $laeufe runs"
    echo "  regenerate:      $(ms "$t_erneut") ms"
    echo "  first generate:  $(ms "$t_erst") ms"
    echo "  ratio:           $faktor (goal <= $ziel_unveraendert)"
    if [ "$stand_vorher" = "$stand_nachher" ]; then
        echo "  files replaced:  none"
    else
        echo "  files replaced:  $(diff <(echo "$stand_vorher") <(echo "$stand_nachher") | grep -c '^>')"
        erfuellt=0
    fi
    ok=$(awk -v f="$faktor" -v z="$ziel_unveraendert" 'BEGIN {print (f <= z) ? 1 : 0}')
    [ "$ok" -eq 1 ] || erfuellt=0
}

# The start of the program alone: loading it and its libraries, no folder touched.
starts=()
c_starts=()
for ((i = 0; i < laeufe; i++)); do
    zeit "$exe" --version
    starts+=("$wand"); c_starts+=("$cpu")
done
t_start=$(median "${starts[@]}")
z_start=$(median "${c_starts[@]}")

messen "classic"
messen "classic + modern" --modern
unveraendert "classic"
unveraendert "classic + modern" --modern

if [ "$erfuellt" -eq 1 ]; then
    echo "goals met"
else
    echo "goal missed"
    exit 1
fi
