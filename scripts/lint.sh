#!/usr/bin/env bash
# Usage: lint.sh BUILD_FOLDER
# Checks the formatting, the direction of the includes, and clang-tidy.
set -euo pipefail

git ls-files '*.h' '*.c' '*.cpp' | xargs clang-format --dry-run --Werror

# A folder may include itself and those on later lines.
layers=(
    "interface"
    "dump"
    "handle"
    "sync"
    "controller"
    "preproc postproc algorithm/alg1 algorithm/alg2 algorithm/alg2_full"
    "algorithm/common"
    "records"
    "diagnostics"
    "utility platform"
)
for level in "${!layers[@]}"; do
    for folder in ${layers[level]}; do
        allowed="$folder ${layers[*]:level+1} quelmar"
        if grep -rn '^#include "' "src/$folder" | grep -vE "\"(${allowed// /|})/[^/]+\""; then
            echo "src/$folder may include only: $allowed" >&2
            exit 1
        fi
    done
done

git ls-files 'src/*.cpp' 'standin/*.cpp' 'examples/*.cpp' 'bench/*.cpp' |
    xargs -P "$(nproc)" -n 2 clang-tidy -p "$1" --quiet 2>&1 | { grep -v ' generated\.$' || true; }
