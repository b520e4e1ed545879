#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Lumivox need, and only
# those that are missing. Runs apt-get directly as root, through sudo otherwise.
#   scripts/install-deps.sh         what make build, make test and make bench need
#   scripts/install-deps.sh peer    also what make bench-peer needs
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config make
    juce-modules-source            # the framework, its CMake support and the -dev packages it needs
    libjack-jackd2-dev             # JACK support in the standalone app
    libgtest-dev libbenchmark-dev
    xvfb xdotool x11-utils imagemagick   # the app's window test and screenshots without a display
    jackd2                         # a real (dummy-backend) audio device for the app's test
    libx11-dev                     # lumivox-hostcheck prepares a bare X server for plug-in editors
    lv2-dev sordi                  # lv2_validate (and the sord_validate it runs) for the LV2 bundle's test
    clang libclang-rt-14-dev       # the fuzz targets: clang 14 with libFuzzer and the sanitizers
)

if [ "${1:-}" = "peer" ]; then
    packages+=(
        liblilv-dev                # the LV2 host of the comparison
        zynaddsubfx-lv2            # the synthesizer compared with
        valgrind                   # instruction counts
    )
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"

if [ "$(id -u)" -eq 0 ]; then
    run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    run=(sudo)
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
    run=(sudo)
else
    echo "error: these Debian packages are missing and cannot be installed without root: ${missing[*]}" >&2
    echo "       run 'sudo apt-get install ${missing[*]}' once, then try again." >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
