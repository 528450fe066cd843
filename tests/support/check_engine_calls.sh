#!/usr/bin/env bash
# check_engine_calls.sh NM ENGINE_OBJECT ARCHIVE...
# Fails, naming each object and symbol, when an object of an ARCHIVE other than the one
# named ENGINE_OBJECT (the file engine's) refers to a function of the engine library
# (sqlite3_…).
set -euo pipefail
nm=$1 engine=$2
shift 2
status=0
for archive in "$@"; do
    # `nm -A -P` lines: "archive[member]: name type …".
    bad=$("$nm" -A -P "$archive" 2>/dev/null |
        awk -v engine="$engine" '{
            member = $1; sub(/^.*\[/, "", member); sub(/\]:$/, "", member)
            if ($2 ~ /^sqlite3_/ && member != engine) print member ": " $2
        }' | sort -u)
    if [ -n "$bad" ]; then
        echo "$(basename "$archive") calls the engine library outside $engine:"
        echo "$bad" | sed 's/^/  /'
        status=1
    fi
done
[ $status -eq 0 ] && echo "only $engine calls the engine library in: ${*##*/}"
exit $status
