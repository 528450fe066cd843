#!/usr/bin/env bash
# check_rules_link.sh NM OBJDUMP ARCHIVE GUI_LIBRARY... -- PROGRAM...
# Fails, naming each one, when ARCHIVE leaves undefined a symbol that one of the GUI_LIBRARY
# files (static archives or shared libraries) defines, or when a PROGRAM loads Qt Widgets,
# Print Support or Charts.
set -euo pipefail
nm=$1 objdump=$2 archive=$3
shift 3
gui=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do gui+=("$1"); shift; done
[ $# -gt 0 ] && shift
programs=("$@")

# Symbols with `nm -P` lines "name type [value size]"; archive member headers end in ':'.
symbols() { awk 'NF >= 2 && $1 !~ /:$/ { print $1, $2 }'; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$nm" -P "$archive" | symbols >"$tmp/archive"
awk '$2 == "U" { print $1 }' "$tmp/archive" | sort -u >"$tmp/undefined"
awk '$2 != "U" { print $1 }' "$tmp/archive" | sort -u >"$tmp/own"
comm -23 "$tmp/undefined" "$tmp/own" >"$tmp/needed"
for lib in "${gui[@]}"; do
    case $lib in
    *.a) "$nm" -P --defined-only "$lib" ;;
    *) "$nm" -P -D --defined-only "$lib" ;;
    esac | symbols | awk '$2 ~ /^[TDBRVWiu]$/ { print $1 }'
done | sed 's/@.*//' | sort -u >"$tmp/gui"

status=0
comm -12 "$tmp/needed" "$tmp/gui" >"$tmp/bad"
if [ -s "$tmp/bad" ]; then
    echo "$(basename "$archive") needs symbols defined by the GUI side:"
    c++filt <"$tmp/bad" | sort | sed 's/^/  /'
    status=1
fi
for p in "${programs[@]}"; do
    loads=$("$objdump" -p "$p" | awk '$1 == "NEEDED" && $2 ~ /^libQt6(Widgets|PrintSupport|Charts)/ { print $2 }')
    for l in $loads; do
        echo "$(basename "$p") loads $l"
        status=1
    done
done
[ $status -eq 0 ] && echo "$(basename "$archive") needs nothing from: ${gui[*]##*/}"
exit $status
