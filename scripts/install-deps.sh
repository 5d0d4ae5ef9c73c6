#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with; does nothing when all are present.
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang-format python3
    libsdl2-dev libepoxy-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
    libbullet-dev librecast-dev libopenal-dev libenet-dev
    nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core
    libfmt-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
