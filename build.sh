#!/usr/bin/env bash
# Installs what is missing, builds, and then runs the program or the tests.
#   bash build.sh run    builds and starts Quavindo from the folder with the circuit pictures
#   bash build.sh test   builds and runs every test through CTest
#   bash build.sh bench  builds in release mode and prints the benchmark figures
# On a CI machine (CI=true) the test command uses the ci presets (warnings as errors) and
# then runs the sanitizer build's tests (asan-ci).
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libmseed-dev libeigen3-dev fonts-liberation2
          fonts-dejavu-core librsvg2-bin)
test_packages=(xvfb xauth libx11-dev locales openbox desktop-file-utils appstream dpkg-dev file)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

# Build folders, types and options are the presets' (CMakePresets.json); this script only
# chooses one and says how many jobs the machine takes.
configure_and_build() { # configure preset, build preset
    cmake --preset "$1"
    cmake --build --preset "$2" -j "$jobs"
}

case "${1:-}" in
run)
    install_missing "${packages[@]}"
    configure_and_build dev program
    cd build/bin && exec ./quavindo
    ;;
test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    if [ "${CI:-}" = true ]; then
        configure_and_build ci ci
        ctest --preset ci -j "$jobs"
        configure_and_build asan-ci asan-ci
        ctest --preset asan-ci -j "$jobs"
    else
        configure_and_build dev dev
        ctest --preset dev -j "$jobs"
    fi
    ;;
bench)
    install_missing "${packages[@]}"
    configure_and_build release release
    bash bench/run.sh build-release
    ;;
*)
    echo "usage: bash build.sh run | test | bench" >&2
    exit 2
    ;;
esac
