# The three coverage figures of tessellon-calc (minimum, average, maximum) for
# CSV rows density1,dotgain1,density2,dotgain2, in plain double arithmetic:
# the comparison program of bench/cli.sh.  A first row that starts with a
# letter is a header.
BEGIN {
    FS = ","
    pi = atan2(0, -1)
    pitch = 0.01
    d = pitch / sqrt(2)
    print "density1,dotgain1,density2,dotgain2,minimum,average,maximum"
}
function capped(density, gain) {
    if (density + gain > 78.5) return 78.5
    if (density == 0) return 0
    return density + gain
}
function radius(c) { return c < 0 ? 0 : sqrt(c / pi) * (pitch / 10) }
function acos(x) { return atan2(sqrt(1 - x * x), x) }
NR == 1 && $1 ~ /^[A-Za-z]/ { next }
{
    r1 = radius(capped($1 + 0, $2 + 0))
    r2 = radius(capped($3 + 0, $4 + 0))
    a1 = (d * d + r1 * r1 - r2 * r2) / (2 * d)
    a2 = (d * d + r2 * r2 - r1 * r1) / (2 * d)
    lens = 0
    if (r1 + r2 > d)
        lens = r1 * r1 * acos(a1 / r1) + r2 * r2 * acos(a2 / r2) - a1 * sqrt(r1 * r1 - a1 * a1) - a2 * sqrt(r2 * r2 - a2 * a2)
    c1 = pi * r1 * r1 / (pitch * pitch) * 100
    c2 = pi * r2 * r2 / (pitch * pitch) * 100
    max = (pi * r1 * r1 + pi * r2 * r2 - 4 * lens) / (pitch * pitch) * 100
    min = c2 > c1 ? c2 : c1
    printf "%s,%s,%s,%s,%.2f,%.2f,%.2f\n", $1, $2, $3, $4, min, (max + min) / 2, max
}
