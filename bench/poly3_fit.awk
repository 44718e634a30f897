# A cubic least-squares fit of column 2 on column 1, as a user would write
# it in awk: the sums of the normal equations in one pass (x^0..x^6 and
# x^0..x^3 times y, and y^2 for r), solved by elimination at the end.
# Prints "p0 p1 p2 p3 r n".
{
  x = $1; y = $2; x2 = x * x; x3 = x2 * x
  n++; s1 += x; s2 += x2; s3 += x3; s4 += x2 * x2; s5 += x2 * x3; s6 += x3 * x3
  t0 += y; t1 += x * y; t2 += x2 * y; t3 += x3 * y; yy += y * y
}
END {
  s0 = n
  for (i = 0; i < 4; i++) {
    for (j = 0; j < 4; j++) a[i, j] = (i + j == 0) ? s0 : (i + j == 1) ? s1 : (i + j == 2) ? s2 : \
                                     (i + j == 3) ? s3 : (i + j == 4) ? s4 : (i + j == 5) ? s5 : s6
    b[i] = (i == 0) ? t0 : (i == 1) ? t1 : (i == 2) ? t2 : t3
  }
  # Gaussian elimination with partial pivoting.
  for (k = 0; k < 4; k++) {
    p = k
    for (i = k + 1; i < 4; i++) if ((a[i, k] < 0 ? -a[i, k] : a[i, k]) > (a[p, k] < 0 ? -a[p, k] : a[p, k])) p = i
    for (j = 0; j < 4; j++) { t = a[k, j]; a[k, j] = a[p, j]; a[p, j] = t }
    t = b[k]; b[k] = b[p]; b[p] = t
    for (i = k + 1; i < 4; i++) {
      f = a[i, k] / a[k, k]
      for (j = k; j < 4; j++) a[i, j] -= f * a[k, j]
      b[i] -= f * b[k]
    }
  }
  for (i = 3; i >= 0; i--) {
    c[i] = b[i]
    for (j = i + 1; j < 4; j++) c[i] -= a[i, j] * c[j]
    c[i] /= a[i, i]
  }
  # r = sqrt(1 - SSres / SStot), SSres = yy - c.(X'y) for the normal equations.
  explained = c[0] * t0 + c[1] * t1 + c[2] * t2 + c[3] * t3
  ssres = yy - explained; sstot = yy - t0 * t0 / n
  r = 1 - ssres / sstot; r = r > 0 ? sqrt(r) : 0
  printf "%.15g %.15g %.15g %.15g %.15g %d\n", c[0], c[1], c[2], c[3], r, n
}
