#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only the missing ones),
# then configures and builds into build/. Sourced by ./run and ./test.
set -euo pipefail

TF_PACKAGES=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
             qt6-base-dev qt6-webengine-dev qt6-svg-dev libpugixml-dev libzip-dev
             xvfb xauth python3
             fonts-liberation2
             python3-icalendar python3-jsonschema python3-html5lib tidy
             desktop-file-utils dpkg-dev file groff-base strace lintian
             libcurl4-openssl-dev libssh-dev libsecret-1-dev libssl-dev
             openssh-server openssh-client apache2 apache2-utils pure-ftpd
             dbus-daemon dbus-bin gnome-keyring libsecret-tools openssl curl
             qt6-translations-l10n
             at-spi2-core python3-pyatspi appstream)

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

tf_build() {
    local top="$1"
    cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$top/build" -j"$(nproc)"
}
