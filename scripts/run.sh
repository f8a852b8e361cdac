#!/usr/bin/env bash
# Installs what is missing, builds, stages the setup media and starts the
# tutor from the staged media, with its own folder as working folder.
source "$(dirname "${BASH_SOURCE[0]}")/prepare.sh"
install_missing "${packages[@]}"
configure_and_build "$build"
cd "$build/media/Files"
exec ./Quelvar.exe
