#!/bin/sh
# Alternates two builds of a benchmark on the same arguments, a process a round (which build goes
# first turns round), and prints each process's output under its build and round, then for each
# of its "RESULT <what> <clock> <processor>" lines the median clock and processor figure per
# build, with the ratio new/old as the median of the rounds' own ratios and their least and most:
# a load that changes during the run moves both builds of a round alike.
#
#   builds_vergelijken.sh <rounds> <old benchmark> <new benchmark> [arguments...]
#
# An argument "@ROUND@" is replaced by the round's number (bench_dagvoorraad books another week
# each round with it), e.g.
#   builds_vergelijken.sh 5 old/bench/bench_dagvoorraad build/bench/bench_dagvoorraad db.kdb @ROUND@
#   builds_vergelijken.sh 5 old/bench/bench_jaarovergang build/bench/bench_jaarovergang db.kdb 1
set -e
rounds=$1
old=$2
new=$3
shift 3
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run() { # side binary round arguments...
    side=$1
    bin=$2
    round=$3
    shift 3
    for a in "$@"; do
        [ "$a" = @ROUND@ ] && a=$round
        set -- "$@" "$a"
        shift
    done
    "$bin" "$@" 2>/dev/null | sed "s/^/$side $round /" >>"$log"
}
r=0
while [ "$r" -lt "$rounds" ]; do
    if [ $((r % 2)) -eq 0 ]; then
        run old "$old" "$r" "$@"
        run new "$new" "$r" "$@"
    else
        run new "$new" "$r" "$@"
        run old "$old" "$r" "$@"
    fi
    r=$((r + 1))
done
grep -v "^[a-z]* [0-9]* RESULT " "$log" || true
awk '$3 == "RESULT" {
    key = $1 SUBSEP $4 SUBSEP $2
    wall[key] += $5; cpu[key] += $6; n[key]++
    keys[$4] = 1; rounds[$2] = 1
}
function median(list,    m, v, i, j, t) {
    m = split(list, v, " ")
    for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    return m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
}
function least(list,    m, v, i, x) {
    m = split(list, v, " "); x = v[1]
    for (i = 2; i <= m; i++) if (v[i] + 0 < x + 0) x = v[i]
    return x
}
function most(list,    m, v, i, x) {
    m = split(list, v, " "); x = v[1]
    for (i = 2; i <= m; i++) if (v[i] + 0 > x + 0) x = v[i]
    return x
}
END {
    printf "%-12s %10s %10s %22s %10s %10s %22s\n", "", "old clock", "new clock", "clock new/old", "old cpu", "new cpu", "cpu new/old"
    for (k in keys) {
        ow = ""; nw = ""; oc = ""; nc = ""; rw = ""; rc = ""
        for (r in rounds) {
            o = "old" SUBSEP k SUBSEP r; w = "new" SUBSEP k SUBSEP r
            if (!(o in n) || !(w in n)) continue # a figure only one of the builds measures
            a = wall[o] / n[o]; b = wall[w] / n[w]; c = cpu[o] / n[o]; d = cpu[w] / n[w]
            ow = ow " " a; nw = nw " " b; oc = oc " " c; nc = nc " " d
            if (a > 0) rw = rw " " b / a
            if (c > 0) rc = rc " " d / c
        }
        if (ow == "") continue
        printf "%-12s %10.3f %10.3f %7.2f (%5.2f-%5.2f) %10.3f %10.3f %7.2f (%5.2f-%5.2f)\n", k, median(ow), median(nw), median(rw), least(rw), most(rw), median(oc), median(nc), median(rc), least(rc), most(rc)
    }
}' "$log"
