#!/usr/bin/env bash
# check_portable_sql.sh ROOT
# Fails, naming each line, when a source file under ROOT (build/ and tests/ left out, and the
# file engine db/fileengine.*, the one place for what only a file has) uses SQL that only the
# file engine takes, or writes a counter as an absolute value:
#   - rowid, julianday(), a unary plus in front of a column (a planner hint), substr() with
#     a negative start, "is :param";
#   - PRAGMA or the schema table sqlite_master;
#   - an update of a member's balance, points, spending or visits, or of a stock or
#     lessons-left count, to a bound value instead of by it ([卡内余额]=:knye rather than
#     [卡内余额]=[卡内余额]-:je). 有效次数 is left out: buying a card sets it to the type's count.
set -uo pipefail
root=${1:?source folder}
cd "$root" || exit 2

sources() {
    {
        find . \( -path ./build -o -path ./tests $1 \) -prune -o \
            -type f \( -name '*.cpp' -o -name '*.h' \) ! -path './db/fileengine.*' -print
    } | sort
}

status=0
rule() { # rule NAME REGEX [more pruned folders]
    local name=$1 regex=$2 prune=${3:-}
    local hits
    hits=$(sources "$prune" | xargs -r grep -nHiP "$regex" || true)
    if [ -n "$hits" ]; then
        echo "$name:"
        echo "$hits" | sed 's/^/  /'
        status=1
    fi
}

rule "rowid" '\browid\b'
rule "julianday" '\bjulianday\s*\('
rule "unary plus" '(\bwhere|\band|\bor|\bnot|\bon|[(,=<>])\s*\+\s*\['
rule "negative substr start" '\bsubstr\s*\([^)]*,\s*-\s*\d'
rule "is :param" '\bis\s+(not\s+)?:[a-z]'
rule "PRAGMA or sqlite_master" '(?<!#)\bpragma\s+(?!once\b)|\bsqlite_(temp_)?master\b'
rule "absolute counter write" \
    'update \[(会员信息|商品信息|购买私教副本)\] set .*\[(卡内余额|会员积分|消费总额|刷卡次数|数量|销售总数)\]\s*=\s*:'
[ $status -eq 0 ] && echo "portable SQL: no engine-only construct, no absolute counter write"
exit $status
