#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/prepare.sh"
install_missing "${packages[@]}" "${test_packages[@]}"
configure_and_build
ctest --test-dir "$build" --output-on-failure -j2
