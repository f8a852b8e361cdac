#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite in
# build/, then the unit and widget tests under AddressSanitizer and
# UndefinedBehaviorSanitizer with a bounded libFuzzer run of every fuzz target
# in build-sanitize/.
source "$(dirname "${BASH_SOURCE[0]}")/prepare.sh"
install_missing "${packages[@]}" "${test_packages[@]}"
configure_and_build "$build"
CC=clang CXX=clang++ configure_and_build "$top/build-sanitize" \
    -DQUELVAR_SANITIZE=ON -DQUELVAR_STAGE_MEDIA=OFF

status=0
ctest --test-dir "$build" --output-on-failure -j2 || status=1
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$top/build-sanitize" --output-on-failure -j2 || status=1
exit $status
