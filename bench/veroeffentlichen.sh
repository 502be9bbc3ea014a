#!/usr/bin/env bash
# Timed command: publishing one generated year (classic and modern edition, about 740 files)
# to a web space across a slow link, against the established mirroring tools on the same link,
# measured side by side in one run:
#   - a full first publish into an empty remote folder over SFTP, over FTPS (explicit TLS) and
#     over plain FTP: `lftp -e "mirror -R --parallel=N"` and `rclone sync --transfers N`;
#   - a second publish with nothing changed: `rclone sync` again;
#   - FTPS and FTP: our own connection alone (build/gegenstelle_bench: the listings, the
#     folders and one batch of uploads with N connections, without the sync around it);
#   - our own `tagesfunke publish` over SFTP and FTPS, a first publish and one with nothing to do.
# Then, over SFTP and FTPS, a publish with nothing to do for one year and for six years online:
# `lftp mirror -R`, `rclone sync` and `tagesfunke publish` each once into a remote folder of
# its own (not timed), then again in turns (timed). The ratio of ours to the faster of the
# other two is printed with the aim: at most 0.5. rclone's folder starts as a copy of lftp's
# made on the server (`cp -a`, times kept), because its own first publish of six years over
# FTPS takes longer than a command may here; its untimed first run then makes the folder its
# own (it sends what it finds different).
#
# Six years: YEAR and the five years after it. BUILD_DIR/System holds demo data files of a few
# years only; the missing ones are made here with build/tools/demodaten_erzeugen from the same
# demo source (resources/demo/demolosungen.txt) that the build uses, so every year is demo
# data of the same shape and size, not real data.
#
#   bench/veroeffentlichen.sh [BUILD_DIR] [YEAR] [RUNS] [PARALLEL] [DELAY_MS]
#     BUILD_DIR  folder with tagesfunke, verzoegerer, testserver_starten and System/
#                (default: build)
#     YEAR       a year whose data file is in BUILD_DIR/System (default: 2026, demo data)
#     RUNS       runs of each command, taken in turns; the median counts (default: 3)
#     PARALLEL   transfers at once for every tool (default: 4)
#     DELAY_MS   delay of each direction of the link (default: 20, a 40 ms round trip)
#   TF_BENCH_PROTOKOLLE  the protocols to measure (default: "sftp ftps ftp")
#   TF_BENCH_TEILE       the parts: "voll" (the first publishes) and "nichts" (nothing to do,
#                        one and six years); default: both
#   TF_BENCH_UMFANG      the years online for "nichts": "1", "6" or "1 6" (default)
#
# The link: build/verzoegerer forwards 127.0.0.1 to the servers and holds every chunk of bytes
# for DELAY_MS in each direction. sshd listens on 127.0.0.1 behind a port of the forwarder's
# choice. The FTP server listens on 127.0.0.2 (control port and passive range) and announces
# 127.0.0.1 as its passive address; the forwarder listens on 127.0.0.1 on the same ports and
# forwards each to 127.0.0.2, so control and data connections both cross the slow link.
# The servers are the tests' own (build/testserver_starten), stopped when the script ends.
#
# Needs root (the FTP server switches to its virtual user's account). Installs the Debian
# packages lftp and rclone when they are missing; not part of the tests.
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
jahr="${2:-2026}"
laeufe="${3:-3}"
parallel="${4:-4}"
verzoegerung="${5:-20}"
exe="$build/tagesfunke"
frist=900 # seconds one command may take

protokolle="${TF_BENCH_PROTOKOLLE:-sftp ftps ftp}"
teile="${TF_BENCH_TEILE:-voll nichts}"

for programm in tagesfunke verzoegerer testserver_starten gegenstelle_bench; do
    [ -x "$build/$programm" ] || { echo "$programm not found in $build (build it first)" >&2; exit 2; }
done
[ "$(id -u)" -eq 0 ] || { echo "needs root (the FTP server of the tests does)" >&2; exit 2; }

# The tools to compare with: the benchmark's own packages, not the tests'.
fehlend=()
for paket in lftp rclone; do
    dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q "install ok installed" ||
        fehlend+=("$paket")
done
if [ ${#fehlend[@]} -gt 0 ]; then
    echo "installing ${fehlend[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
fi

arbeit="$(mktemp -d "${TMPDIR:-/tmp}/tf_bench_publish.XXXXXX")"
chmod 700 "$arbeit"
pids=()
aufraeumen() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        timeout 10 tail --pid="$pid" -f /dev/null 2>/dev/null || kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$arbeit"
}
trap aufraeumen EXIT

# The edition to publish: a fresh program folder with the demo data, one year with --modern.
prog="$arbeit/prog"
daten="$arbeit/daten"
mkdir -p "$prog"
cp -r "$build/System" "$prog/System"
rm -f "$prog/System/ilOptions3.dat"
[ -f "$prog/System/Tägliche Losungen $jahr 00.wwo" ] || { echo "no data file for $jahr" >&2; exit 2; }
"$exe" --program-dir "$prog" --data-dir "$daten" generate "$jahr" --modern >/dev/null \
    2>>"$arbeit/erstellen.log"
dateien=$(find "$daten" -type f | wc -l)
bytes=$(du -sb "$daten" | cut -f1)

# Six years for the publish with nothing to do (see the header for the demo data files).
daten6="$arbeit/daten6"
jahre6=()
if [[ " $teile " == *" nichts "* ]]; then
    for ((j = jahr; j < jahr + 6; j++)); do
        jahre6+=("$j")
        if [ ! -f "$prog/System/Tägliche Losungen $j 00.wwo" ]; then
            [ -x "$build/tools/demodaten_erzeugen" ] ||
                { echo "tools/demodaten_erzeugen not found in $build" >&2; exit 2; }
            "$build/tools/demodaten_erzeugen" "$top/resources/demo/demolosungen.txt" \
                "$prog/System" "$j" >>"$arbeit/erstellen.log" 2>&1
        fi
        "$exe" --program-dir "$prog" --data-dir "$daten6" generate "$j" --modern >/dev/null \
            2>>"$arbeit/erstellen.log"
    done
fi

# wait_for SECONDS COMMAND...: true once the command succeeds, false after SECONDS.
wait_for() {
    local ende=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$ende" ] || return 1
        sleep 0.1
    done
}

# The servers, and the slow link in front of them.
# Passive ports enough for every tool's connections at once (a port still closing is refused).
"$build/testserver_starten" --sftp --ftp --ftp-adresse 127.0.0.2 --ftp-passiv-adresse 127.0.0.1 \
    --ftp-passiv-ports 64 --angaben "$arbeit/angaben" --hoechstens 7200 2>"$arbeit/server.log" &
pids+=($!)
wait_for 60 test -s "$arbeit/angaben" || { cat "$arbeit/server.log" >&2; exit 2; }
# shellcheck disable=SC1091
source "$arbeit/angaben"
"$build/verzoegerer" --verzoegerung "$verzoegerung" --hoechstens 7200 \
    "0=127.0.0.1:$SFTP_PORT" "$FTP_PORT=$FTP_ADRESSE" \
    "$FTP_PASSIV_ERSTER-$FTP_PASSIV_LETZTER=$FTP_ADRESSE" >"$arbeit/verbindung.log" 2>&1 &
pids+=($!)
wait_for 10 grep -qx bereit "$arbeit/verbindung.log" || { cat "$arbeit/verbindung.log" >&2; exit 2; }
sftp_port=$(sed -n "s/^lauscht 127\.0\.0\.1:\([0-9]*\) -> 127\.0\.0\.1:$SFTP_PORT\$/\1/p" \
    "$arbeit/verbindung.log")
ftp_port="$FTP_PORT"

# Client settings, kept in files of mode 0600 below the work folder: no password on a command
# line.
umask 077
bekannte="$arbeit/known_hosts"
echo "[127.0.0.1]:$sftp_port ${SFTP_BEKANNTER_HOST#* }" >"$bekannte"
ssh_aufruf="ssh -a -x -F /dev/null -i $SFTP_SCHLUESSEL -o IdentitiesOnly=yes -o BatchMode=yes -o UserKnownHostsFile=$bekannte"

lftp_skript() { # PROTOCOL REMOTE_FOLDER [DATA_DIR]
    local datei="$arbeit/lftp-$1-${2//\//_}" quelle="${3:-$daten}"
    {
        echo "set net:max-retries 2"
        echo "set net:timeout 30"
        echo "set cmd:fail-exit yes"
        if [ "$1" = sftp ]; then
            echo "set sftp:connect-program \"$ssh_aufruf\""
            echo "open -u $SFTP_BENUTZER, sftp://127.0.0.1:$sftp_port"
        else
            if [ "$1" = ftps ]; then
                echo "set ftp:ssl-force true"
                echo "set ftp:ssl-protect-data true"
                echo "set ssl:ca-file $FTP_CA"
                echo "set ssl:verify-certificate true"
            else
                echo "set ftp:ssl-allow false"
            fi
            echo "set ftp:passive-mode true"
            echo "open -u $FTP_BENUTZER,$FTP_PASSWORT ftp://127.0.0.1:$ftp_port"
        fi
        echo "mirror -R --parallel=$parallel $quelle $2"
        echo "bye"
    } >"$datei"
    echo "$datei"
}

export RCLONE_CONFIG="$arbeit/rclone.conf"
{
    echo "[bench-sftp]"
    echo "type = sftp"
    echo "host = 127.0.0.1"
    echo "port = $sftp_port"
    echo "user = $SFTP_BENUTZER"
    echo "key_file = $SFTP_SCHLUESSEL"
    echo "known_hosts_file = $bekannte"
    # No shell commands on the server (md5sum per file): web spaces offer SFTP only.
    echo "disable_hashcheck = true"
    echo
    echo "[bench-ftps]"
    echo "type = ftp"
    echo "host = 127.0.0.1"
    echo "port = $ftp_port"
    echo "user = $FTP_BENUTZER"
    echo "pass = $(printf '%s' "$FTP_PASSWORT" | rclone obscure -)"
    echo "explicit_tls = true"
    # rclone's FTP backend takes no CA file; the server is the local test server.
    echo "no_check_certificate = true"
    echo
    echo "[bench-ftp]"
    echo "type = ftp"
    echo "host = 127.0.0.1"
    echo "port = $ftp_port"
    echo "user = $FTP_BENUTZER"
    echo "pass = $(printf '%s' "$FTP_PASSWORT" | rclone obscure -)"
} >"$RCLONE_CONFIG"
# Our own connection reads the password from a file.
printf '%s\n' "$FTP_PASSWORT" >"$arbeit/ftp-passwort"
umask 022

# Remote folders as the servers see them (the FTP user is locked into its home folder).
sftp_ziel="$SFTP_WURZEL/ziel"
ftp_ziel_server="$FTP_WURZEL/ziel"

# ---------------------------------------------------------------------------------------------
# OUR COMMAND. `tagesfunke publish` with a profile "bench" for each protocol, in a private
# configuration folder.
eigene_konfiguration="$arbeit/eigen"
eigen_vorhanden() { "$exe" publish --help >/dev/null 2>&1; }
eigen_einrichten() { # PROTOCOL [DATA_DIR [FOLDER [NAME]]]: FOLDER as the client names it
    local heim="$eigene_konfiguration/${4:-$1}" d="${2:-$daten}" ordner="${3:-}"
    rm -rf "$heim"
    mkdir -p "$heim/.ssh"
    cp "$bekannte" "$heim/.ssh/known_hosts"
    if [ "$1" = sftp ]; then
        HOME="$heim" XDG_CONFIG_HOME="$heim/.config" "$exe" --data-dir "$d" profile add bench \
            --protocol sftp --host 127.0.0.1 --port "$sftp_port" --user "$SFTP_BENUTZER" \
            --folder "${ordner:-$sftp_ziel}" --key "$SFTP_SCHLUESSEL" >/dev/null
    else
        # The password through ~/.netrc (mode 0600), as for unattended use.
        (umask 077 && echo "machine 127.0.0.1 login $FTP_BENUTZER password $FTP_PASSWORT" \
            >"$heim/.netrc")
        HOME="$heim" XDG_CONFIG_HOME="$heim/.config" "$exe" --data-dir "$d" profile add bench \
            --protocol ftps --host 127.0.0.1 --port "$ftp_port" --user "$FTP_BENUTZER" \
            --folder "${ordner:-/ziel}" >/dev/null
    fi
}
# PROTOCOL [DATA_DIR [NAME [YEAR...]]]: sets eigen_aufruf to the command line of one publish
eigen_befehl() {
    local heim="$eigene_konfiguration/${3:-$1}" d="${2:-$daten}"
    shift $(($# < 3 ? $# : 3))
    [ $# -gt 0 ] || set -- "$jahr"
    eigen_aufruf=(env "HOME=$heim" "XDG_CONFIG_HOME=$heim/.config"
        "$exe" --program-dir "$prog" --data-dir "$d" publish "$@" --profile bench)
}
# ---------------------------------------------------------------------------------------------

# Our connection alone (FTPS or FTP), with the same number of connections as the other tools.
verbindung_befehl() { # PROTOCOL: sets verbindung_aufruf
    verbindung_aufruf=("$build/gegenstelle_bench" --protokoll "$1" --host 127.0.0.1
        --port "$ftp_port" --benutzer "$FTP_BENUTZER" --passwortdatei "$arbeit/ftp-passwort"
        --ordner /ziel --quelle "$daten" --parallel "$parallel")
    [ "$1" = ftps ] && verbindung_aufruf+=(--ca "$FTP_CA")
    return 0
}

ns() { date +%s%N; }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
ms() { echo "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000)))"; }

# timed NAME COMMAND...: appends the command's wall time in microseconds to the array NAME;
# the command's output goes to the work folder's log. A failed command ends the script.
timed() {
    local -n zeiten="$1"
    shift
    local t0 t1
    t0=$(ns)
    if ! timeout "$frist" "$@" >>"$arbeit/befehle.log" 2>&1; then
        echo "failed: $*" >&2
        tail -n 20 "$arbeit/befehle.log" >&2
        exit 1
    fi
    t1=$(ns)
    zeiten+=($(((t1 - t0) / 1000)))
}

# The remote tree equals the local one (same files, same bytes).
gleich() { diff -r "$daten" "$1" >/dev/null || { echo "remote tree differs: $1" >&2; exit 1; }; }
gleich_mit() { # LOCAL REMOTE
    diff -r -x 'tagesfunke-sperre_*' "$1" "$2" >/dev/null ||
        { echo "remote tree differs: $2" >&2; exit 1; }
}

leeren() { rm -rf "$1"; }

zeile() { # LABEL TIMES...
    local label="$1"
    shift
    printf '  %-34s %10s ms\n' "$label" "$(ms "$(median "$@")")"
}
verhaeltnis() { # LABEL TIMES_A TIMES_B (as "a b c" strings): median of the pairwise ratios
    local label="$1" a=($2) b=($3) r=() i
    for i in "${!a[@]}"; do
        r+=("$(awk -v x="${a[$i]}" -v y="${b[$i]}" 'BEGIN {printf "%.3f", x / y}')")
    done
    printf '  %-34s %10s\n' "$label" "$(printf '%s\n' "${r[@]}" | sort -n |
        awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')"
}

eigen=0
if eigen_vorhanden; then
    eigen=1
else
    echo "note: 'tagesfunke publish' is missing: our own rows are skipped" >&2
fi

echo "year $jahr: $dateien files, $bytes bytes; link delay ${verzoegerung} ms each way;" \
    "$parallel transfers at once; median of $laeufe runs taken in turns"

[[ " $teile " == *" voll "* ]] || protokolle_voll=""
for protokoll in ${protokolle_voll-$protokolle}; do
    if [ "$protokoll" = sftp ]; then
        ziel_server="$sftp_ziel"
        ziel_client="$sftp_ziel"
        rclone_ziel="bench-sftp:$sftp_ziel"
    else
        ziel_server="$ftp_ziel_server"
        ziel_client="/ziel"
        rclone_ziel="bench-$protokoll:ziel"
    fi
    lftp_datei=$(lftp_skript "$protokoll" "$ziel_client")
    t_lftp=() t_rclone=() t_eigen=() t_rclone_nichts=() t_eigen_nichts=() t_verbindung=()
    verbindung=0
    [ "$protokoll" != sftp ] && verbindung=1 && verbindung_befehl "$protokoll"
    # The tagesfunke rows cover SFTP and FTPS.
    eigen_hier=$eigen
    [ "$protokoll" = ftp ] && eigen_hier=0
    [ "$eigen_hier" -eq 1 ] && eigen_einrichten "$protokoll"
    for ((i = 0; i < laeufe; i++)); do
        leeren "$ziel_server"
        timed t_lftp lftp -f "$lftp_datei"
        gleich "$ziel_server"
        leeren "$ziel_server"
        timed t_rclone rclone sync --transfers "$parallel" --checkers "$parallel" "$daten" "$rclone_ziel"
        gleich "$ziel_server"
        timed t_rclone_nichts rclone sync --transfers "$parallel" --checkers "$parallel" \
            "$daten" "$rclone_ziel"
        if [ "$verbindung" -eq 1 ]; then
            leeren "$ziel_server"
            timed t_verbindung "${verbindung_aufruf[@]}"
            gleich "$ziel_server"
        fi
        if [ "$eigen_hier" -eq 1 ]; then
            leeren "$ziel_server"
            eigen_befehl "$protokoll"
            timed t_eigen "${eigen_aufruf[@]}" --trust-host
            gleich "$ziel_server"
            timed t_eigen_nichts "${eigen_aufruf[@]}"
        fi
    done
    echo "$protokoll: full first publish"
    zeile "lftp mirror -R --parallel=$parallel" "${t_lftp[@]}"
    zeile "rclone sync --transfers $parallel" "${t_rclone[@]}"
    [ "$verbindung" -eq 1 ] && zeile "connection alone, $parallel at once" "${t_verbindung[@]}"
    [ "$eigen_hier" -eq 1 ] && zeile "tagesfunke publish" "${t_eigen[@]}"
    echo "$protokoll: second publish, nothing changed"
    zeile "rclone sync --transfers $parallel" "${t_rclone_nichts[@]}"
    [ "$eigen_hier" -eq 1 ] && zeile "tagesfunke publish" "${t_eigen_nichts[@]}"
    echo "$protokoll: ratios (median of the pairs of one turn)"
    verhaeltnis "rclone / lftp, full" "${t_rclone[*]}" "${t_lftp[*]}"
    if [ "$verbindung" -eq 1 ]; then
        verhaeltnis "connection / lftp, full" "${t_verbindung[*]}" "${t_lftp[*]}"
        verhaeltnis "connection / rclone, full" "${t_verbindung[*]}" "${t_rclone[*]}"
    fi
    if [ "$eigen_hier" -eq 1 ]; then
        verhaeltnis "tagesfunke / lftp, full" "${t_eigen[*]}" "${t_lftp[*]}"
        verhaeltnis "tagesfunke / rclone, full" "${t_eigen[*]}" "${t_rclone[*]}"
        verhaeltnis "tagesfunke / rclone, nothing changed" "${t_eigen_nichts[*]}" \
            "${t_rclone_nichts[*]}"
    fi
done

# ---------------------------------------------------------------------------------------------
# Nothing to do: one year and six years online, each tool in a remote folder of its own.
[[ " $teile " == *" nichts "* ]] || exit 0
[ "$eigen" -eq 1 ] || { echo "note: no rows for nothing to do without our own command" >&2; exit 0; }
dateien6=$(find "$daten6" -type f | wc -l)
echo "nothing to do: one year ($dateien files) and six years ${jahre6[0]}-${jahre6[5]}" \
    "($dateien6 files, demo data); aim: ours / the faster other tool <= 0.5"
for protokoll in $protokolle; do
    [ "$protokoll" = ftp ] && continue # our rows cover SFTP and FTPS
    for umfang in ${TF_BENCH_UMFANG:-1 6}; do
        if [ "$umfang" = 1 ]; then
            d="$daten" jahre=("$jahr")
        else
            d="$daten6" jahre=("${jahre6[@]}")
        fi
        wurzel_server="$SFTP_WURZEL" wurzel_client="$SFTP_WURZEL"
        [ "$protokoll" = sftp ] || wurzel_server="$FTP_WURZEL" wurzel_client=""
        name="nichts-$protokoll-$umfang"
        lftp_n=$(lftp_skript "$protokoll" "$wurzel_client/$name-lftp" "$d")
        if [ "$protokoll" = sftp ]; then
            rclone_n="bench-sftp:$SFTP_WURZEL/$name-rclone"
        else
            rclone_n="bench-$protokoll:$name-rclone"
        fi
        eigen_einrichten "$protokoll" "$d" "$wurzel_client/$name-eigen" "$name"
        eigen_befehl "$protokoll" "$d" "$name" "${jahre[@]}"
        for werkzeug in lftp rclone eigen; do
            leeren "$wurzel_server/$name-$werkzeug"
        done
        mkdir -p "$wurzel_server/$name-rclone"
        chown --reference="$wurzel_server" "$wurzel_server/$name-rclone"
        # The first publish of each, not timed.
        t_erst=()
        timed t_erst lftp -f "$lftp_n"
        cp -a "$wurzel_server/$name-lftp/." "$wurzel_server/$name-rclone/"
        timed t_erst rclone sync --transfers "$parallel" --checkers "$parallel" "$d" "$rclone_n"
        timed t_erst "${eigen_aufruf[@]}" --trust-host
        for werkzeug in lftp rclone eigen; do
            gleich_mit "$d" "$wurzel_server/$name-$werkzeug"
        done
        t_lftp=() t_rclone=() t_eigen=()
        for ((i = 0; i < laeufe; i++)); do
            timed t_lftp lftp -f "$lftp_n"
            timed t_rclone rclone sync --transfers "$parallel" --checkers "$parallel" "$d" "$rclone_n"
            timed t_eigen "${eigen_aufruf[@]}"
        done
        echo "$protokoll: nothing to do, $umfang year(s)"
        zeile "lftp mirror -R --parallel=$parallel" "${t_lftp[@]}"
        zeile "rclone sync --transfers $parallel" "${t_rclone[@]}"
        zeile "tagesfunke publish" "${t_eigen[@]}"
        # The faster of the other two per turn.
        schneller=()
        for i in "${!t_lftp[@]}"; do
            schneller+=($((t_lftp[i] < t_rclone[i] ? t_lftp[i] : t_rclone[i])))
        done
        verhaeltnis "tagesfunke / faster other (aim 0.5)" "${t_eigen[*]}" "${schneller[*]}"
    done
done
