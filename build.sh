#!/usr/bin/env bash
# Installs what is missing, builds, and then runs the program or the tests.
#   bash build.sh run    builds and starts Quavindo from the folder with the circuit pictures
#   bash build.sh test   builds and runs every test through CTest
#   bash build.sh bench  builds in release mode and prints the benchmark figures
# On a CI machine (CI=true) the test command also runs the sanitizer build's tests.
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build qt6-base-dev fonts-liberation2 fonts-dejavu-core libmseed-dev libeigen3-dev pkg-config)
test_packages=(xvfb xauth libx11-dev locales openbox)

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

configure_and_build() { # build-dir, extra cmake arguments...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
run)
    install_missing "${packages[@]}"
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cd build/bin && exec ./quavindo
    ;;
test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    werror=OFF
    [ "${CI:-}" = true ] && werror=ON
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUAVINDO_WERROR=$werror
    ctest --test-dir build --output-on-failure -j "$jobs"
    if [ "${CI:-}" = true ]; then
        configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DQUAVINDO_SANITIZE=ON -DQUAVINDO_WERROR=ON
        ctest --test-dir build-asan --output-on-failure -j "$jobs" -L sanitize
    fi
    ;;
bench)
    install_missing "${packages[@]}"
    configure_and_build build-release -DCMAKE_BUILD_TYPE=Release
    bash bench/run.sh build-release
    ;;
*)
    echo "usage: bash build.sh run | test | bench" >&2
    exit 2
    ;;
esac
