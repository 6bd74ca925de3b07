#!/usr/bin/env bash
# Installs the Debian 12 packages of the named groups, as far as they are missing.
set -euo pipefail

declare -A groups=(
    [build]="g++ cmake ninja-build"
    [test]="libgtest-dev libgmock-dev libsqlite3-dev liblz4-dev"
    [bench]="libbenchmark-dev"
    [arm]="g++-aarch64-linux-gnu qemu-user googletest"
    [clang]="clang libclang-rt-14-dev llvm"
    [lint]="clang-format clang-tidy git"
)

if ! command -v dpkg-query >/dev/null; then
    for group in "$@"; do echo "Not Debian; make sure that you have: ${groups[$group]}" >&2; done
    exit 0
fi

missing=()
for group in "$@"; do
    for package in ${groups[$group]}; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
done
((${#missing[@]})) || exit 0

as_root=()
((EUID == 0)) || as_root=(sudo)
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
