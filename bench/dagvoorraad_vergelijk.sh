#!/bin/sh
# Alternates two builds of bench_dagvoorraad on one database, a process a round, and prints
# the median clock and processor time of each figure per build, with the ratio new/old.
#
#   dagvoorraad_vergelijk.sh <old bench_dagvoorraad> <new bench_dagvoorraad> <database> [rounds]
set -e
old=$1
new=$2
db=$3
rounds=${4:-5}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
r=0
while [ "$r" -lt "$rounds" ]; do
    for side in old new; do
        if [ "$side" = old ]; then bin=$old; else bin=$new; fi
        "$bin" "$db" "$r" 2>/dev/null | sed "s/^/$side /" >>"$log"
    done
    r=$((r + 1))
done
grep -v RESULT "$log" | sort -u
awk '$2 == "RESULT" { key = $3; wall[$1, key] = wall[$1, key] " " $4; cpu[$1, key] = cpu[$1, key] " " $5; keys[key] = 1 }
function median(list,    n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
END {
    printf "%-12s %10s %10s %10s %10s %7s %7s\n", "", "old clock", "new clock", "old cpu", "new cpu", "clock", "cpu"
    for (k in keys) {
        if (wall["old", k] == "" || wall["new", k] == "") {
            continue # a figure only one of the builds measures
        }
        ow = median(wall["old", k]); nw = median(wall["new", k]); oc = median(cpu["old", k]); nc = median(cpu["new", k])
        printf "%-12s %10.3f %10.3f %10.3f %10.3f %7.2f %7.2f\n", k, ow, nw, oc, nc, nw / ow, nc / oc
    }
}' "$log"
