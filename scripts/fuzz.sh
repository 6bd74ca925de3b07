#!/usr/bin/env bash
# Usage: fuzz.sh FOLDER SECONDS
# Runs all fuzzers of FOLDER side by side from their seed corpora. New inputs, logs and findings stay in FOLDER.
set -uo pipefail
folder=$1
seconds=$2

declare -A jobs
for fuzzer in "$folder"/*_fuzzer; do
    name=$(basename "$fuzzer" _fuzzer)
    mkdir -p "$folder/corpus/$name"
    "$fuzzer" -max_total_time="$seconds" -max_len=2048 -len_control=0 -timeout=30 -artifact_prefix="$folder/$name-" \
        "$folder/corpus/$name" "fuzz/corpus/$name" >"$folder/$name.log" 2>&1 &
    jobs[$name]=$!
done

status=0
for name in "${!jobs[@]}"; do
    if wait "${jobs[$name]}"; then
        echo "$name: $(tail -n 1 "$folder/$name.log")"
    else
        echo "$name: FAILED"
        tail -n 60 "$folder/$name.log"
        status=1
    fi
done
exit $status
