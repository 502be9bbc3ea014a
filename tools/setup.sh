#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only the missing ones),
# then configures and builds into build/. Sourced by ./run and ./test.
set -euo pipefail

TF_PACKAGES=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
             qt6-base-dev qt6-webengine-dev qt6-svg-dev libpugixml-dev libzip-dev
             xvfb xauth python3
             fonts-liberation2
             python3-icalendar python3-jsonschema python3-html5lib tidy
             desktop-file-utils dpkg-dev file groff-base strace lintian systemd
             libcurl4-openssl-dev libssh-dev libsecret-1-dev libglib2.0-dev libssl-dev
             openssh-server openssh-client apache2 apache2-utils pure-ftpd
             dbus-daemon dbus-bin gnome-keyring libsecret-tools openssl curl
             qt6-translations-l10n
             nginx libnginx-mod-http-dav-ext lighttpd lighttpd-mod-webdav
             libwrap0 libcap2 libmemcached11 libmemcachedutil2 libhiredis0.14
             libpcre2-posix3 libsodium23
             at-spi2-core python3-pyatspi appstream)

# FTP servers the tests run besides the installed one. Their packages conflict with it (each
# provides ftp-server), so they are unpacked below the build tree instead of installed; their
# libraries are in TF_PACKAGES.
TF_FREMDE_PAKETE=(vsftpd proftpd-core proftpd-mod-crypto)

tf_install_packages() {
    local missing=()
    for p in "${TF_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installiere: ${missing[*]}" >&2
    # The tests start their own servers (sshd, Apache, the FTP server, a D-Bus session): the
    # packages' system services are neither needed nor wanted. Without a policy that forbids
    # starting services (containers have one), one is in force for this install only.
    local policy=/usr/sbin/policy-rc.d eigene_policy=0
    if [ ! -e "$policy" ]; then
        printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" >/dev/null
        $sudo chmod 755 "$policy"
        eigene_policy=1
    fi
    local status=0
    $sudo apt-get update -qq &&
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold \
            "${missing[@]}" || status=$?
    [ "$eigene_policy" -eq 1 ] && $sudo rm -f "$policy"
    return "$status"
}

# Unpacks TF_FREMDE_PAKETE into $1 (e.g. build/fremd), once per package version.
tf_unpack_foreign() {
    local ziel="$1" p version marke
    mkdir -p "$ziel"
    for p in "${TF_FREMDE_PAKETE[@]}"; do
        version="$(apt-cache policy "$p" | sed -n 's/^ *Candidate: //p')"
        marke="$ziel/.$p-$version"
        [ -n "$version" ] && [ -e "$marke" ] && continue
        local tmp
        tmp="$(mktemp -d)"
        (cd "$tmp" && apt-get download -q "$p" >/dev/null 2>&1 ||
            (apt-get update -qq && apt-get download -q "$p" >/dev/null)) || { rm -rf "$tmp"; return 1; }
        dpkg-deb -x "$tmp"/"$p"_*.deb "$ziel"
        rm -rf "$tmp"
        rm -f "$ziel/.$p-"*
        touch "$marke"
    done
}

tf_build() {
    local top="$1"
    tf_unpack_foreign "$top/build/fremd"
    cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$top/build" -j"$(nproc)"
}
