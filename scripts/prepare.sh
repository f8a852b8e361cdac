# Sourced by run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds into build/ with two jobs.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

packages=(
    # building
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6 libgtest-dev libxcb1-dev
    # the recordings and the fonts the windows name
    espeak-ng fonts-liberation fonts-dejavu-core
)
test_packages=(
    # programs under a virtual display, screenshots and sound
    xvfb xdotool x11-utils imagemagick pulseaudio pulseaudio-utils sox
    # reading what we write with other people's tools
    unrtf liblnk-utils
    # assistive technology
    dbus at-spi2-core python3-gi gir1.2-atspi-2.0
    # sanitizers and fuzzing
    clang libclang-rt-14-dev
)

install_missing() {
    local missing=() p
    for p in "$@"; do
        # A package removed but not purged is still known to dpkg -s.
        [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

# configure_and_build <folder> [cmake options...]: configures once, then
# builds incrementally.
configure_and_build() {
    local folder=$1
    shift
    if [ ! -f "$folder/build.ninja" ]; then
        cmake -S "$top" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build "$folder" -j2
}
