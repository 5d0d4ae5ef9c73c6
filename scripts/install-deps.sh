#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds, tests, runs and benchmarks with; does nothing
# when all are present. `install-deps.sh fuzz` adds what the fuzz targets need.
set -euo pipefail

packages=(
    # compilers and build tools
    build-essential cmake pkg-config clang-format python3
    # window, input, GL loading and off-screen drawing: the GL vendor-neutral libraries
    # (libopengl-dev for CMake's OpenGL module), EGL and Mesa's software driver
    libsdl2-dev libepoxy-dev libegl-dev libgl-dev libopengl-dev libegl-mesa0 libgl1-mesa-dri
    # physics, navigation, sound, network
    libbullet-dev librecast-dev libopenal-dev libenet-dev
    # data files, maths, text and pictures, the font the interface draws with
    nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core
    # formatting, the command line, tests and benchmarks
    libfmt-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
    # a display of their own for the tests that play in real windows
    xvfb
)
for group in "$@"; do
    case "$group" in
        fuzz) packages+=(clang libclang-rt-14-dev) ;;
        *) echo "install-deps: unknown group '$group' (known: fuzz)" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${#missing[@]} Debian packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: not root and no sudo; install these as root: ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
# sudo drops exported variables, so the non-interactive front end goes on the command itself.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "install-deps: done"
