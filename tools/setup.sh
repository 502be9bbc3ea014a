#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only the missing ones),
# then configures and builds into build/. Sourced by ./run and ./test.
set -euo pipefail

TF_PACKAGES=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
             qt6-base-dev qt6-webengine-dev qt6-svg-dev libpugixml-dev libzip-dev
             xvfb xauth python3
             fonts-liberation2
             python3-icalendar python3-jsonschema python3-html5lib tidy
             desktop-file-utils dpkg-dev file groff-base
             libcurl4-openssl-dev libssh-dev libsecret-1-dev libssl-dev
             qt6-translations-l10n)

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
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

tf_build() {
    local top="$1"
    cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$top/build" -j"$(nproc)"
}
