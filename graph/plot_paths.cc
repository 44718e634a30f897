#include "graph/plot_paths.h"

#include <algorithm>
#include <cmath>

namespace graph {
namespace {

constexpr int kSamples = 8;  // curve pieces between two points

Pixel Lerp(const Pixel& a, const Pixel& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Catmull-Rom through p1 and p2, with p0 and p3 beside them.
void CatmullRom(const Pixel& p0, const Pixel& p1, const Pixel& p2, const Pixel& p3, Path& out) {
  for (int i = 1; i <= kSamples; ++i) {
    const double t = static_cast<double>(i) / kSamples, t2 = t * t, t3 = t2 * t;
    auto f = [&](double a, double b, double c, double d) {
      return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
    };
    out.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)});
  }
}

// One uniform cubic B-spline piece of the four control points.
void BSplinePiece(const Pixel& p0, const Pixel& p1, const Pixel& p2, const Pixel& p3, Path& out, bool withStart) {
  for (int i = withStart ? 0 : 1; i <= kSamples; ++i) {
    const double t = static_cast<double>(i) / kSamples, u = 1 - t;
    const double b0 = u * u * u / 6, b1 = (3 * t * t * t - 6 * t * t + 4) / 6,
                 b2 = (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6, b3 = t * t * t / 6;
    out.push_back({b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y});
  }
}

Path Spline(const Path& p, bool closed) {
  const size_t n = p.size();
  if (n < 3) return closed && n == 2 ? Path{p[0], p[1], p[0]} : p;
  Path out{p[0]};
  auto at = [&](long i) -> const Pixel& {
    if (closed) return p[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
    return p[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(n) - 1))];
  };
  const long pieces = static_cast<long>(closed ? n : n - 1);
  for (long i = 0; i < pieces; ++i) CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), out);
  return out;
}

// Monotone cubic (Fritsch-Carlson) through the points sorted by x.
Path FunctionSpline(Path p) {
  std::stable_sort(p.begin(), p.end(), [](const Pixel& a, const Pixel& b) { return a.x < b.x; });
  const size_t n = p.size();
  if (n < 3) return p;
  std::vector<double> d(n - 1), m(n);
  for (size_t i = 0; i + 1 < n; ++i) {
    const double h = p[i + 1].x - p[i].x;
    d[i] = h > 0 ? (p[i + 1].y - p[i].y) / h : 0;
  }
  m[0] = d[0], m[n - 1] = d[n - 2];
  for (size_t i = 1; i + 1 < n; ++i) m[i] = d[i - 1] * d[i] <= 0 ? 0 : (d[i - 1] + d[i]) / 2;
  for (size_t i = 0; i + 1 < n; ++i) {
    if (d[i] == 0) {
      m[i] = m[i + 1] = 0;
      continue;
    }
    const double a = m[i] / d[i], b = m[i + 1] / d[i], s = a * a + b * b;
    if (s > 9) {
      const double t = 3 / std::sqrt(s);
      m[i] = t * a * d[i], m[i + 1] = t * b * d[i];
    }
  }
  Path out{p[0]};
  for (size_t i = 0; i + 1 < n; ++i) {
    const double h = p[i + 1].x - p[i].x;
    for (int k = 1; k <= kSamples; ++k) {
      const double t = static_cast<double>(k) / kSamples, t2 = t * t, t3 = t2 * t;
      const double y = (2 * t3 - 3 * t2 + 1) * p[i].y + (t3 - 2 * t2 + t) * h * m[i] + (-2 * t3 + 3 * t2) * p[i + 1].y +
                       (t3 - t2) * h * m[i + 1];
      out.push_back({p[i].x + h * t, y});
    }
  }
  return out;
}

Path BSpline(const Path& p, bool closed) {
  const size_t n = p.size();
  if (n < 3) return closed && n == 2 ? Path{p[0], p[1], p[0]} : p;
  Path out;
  if (closed) {
    for (size_t i = 0; i < n; ++i) {
      BSplinePiece(p[i], p[(i + 1) % n], p[(i + 2) % n], p[(i + 3) % n], out, i == 0);
    }
    return out;
  }
  // The end points taken three times, so the curve starts and ends on them.
  Path c;
  c.push_back(p.front());
  c.push_back(p.front());
  c.insert(c.end(), p.begin(), p.end());
  c.push_back(p.back());
  c.push_back(p.back());
  for (size_t i = 0; i + 3 < c.size(); ++i) BSplinePiece(c[i], c[i + 1], c[i + 2], c[i + 3], out, i == 0);
  return out;
}

Path Steps(const Path& p, bool verticalFirst) {
  Path out;
  for (size_t i = 0; i < p.size(); ++i) {
    if (i > 0) out.push_back(verticalFirst ? Pixel{p[i - 1].x, p[i].y} : Pixel{p[i].x, p[i - 1].y});
    out.push_back(p[i]);
  }
  return out;
}

Path Shaped(Shape shape, const Path& run, size_t denseFrom) {
  const bool dense = run.size() > denseFrom;
  switch (shape) {
    case Shape::kPolygon: {
      Path closed = run;
      if (run.size() > 2) closed.push_back(run.front());
      return closed;
    }
    case Shape::kSpline: return dense ? run : Spline(run, false);
    case Shape::kClosedSpline: return dense ? Shaped(Shape::kPolygon, run, denseFrom) : Spline(run, true);
    case Shape::kFunctionSpline: return dense ? run : FunctionSpline(run);
    case Shape::kBSpline: return dense ? run : BSpline(run, false);
    case Shape::kClosedBSpline: return dense ? Shaped(Shape::kPolygon, run, denseFrom) : BSpline(run, true);
    case Shape::kVerticalStep: return Steps(run, true);
    case Shape::kHorizontalStep: return Steps(run, false);
    default: return run;
  }
}

// Liang-Barsky: the part of a to b inside the box, or false.
bool Clip(Pixel& a, Pixel& b, const Box& box) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const Pixel from = a, to = b;
  if (t0 > 0) a = Lerp(from, to, t0);
  if (t1 < 1) b = Lerp(from, to, t1);
  return true;
}

}  // namespace

std::vector<Path> LinePaths(Shape shape, const std::vector<std::optional<Pixel>>& points, size_t denseFrom) {
  std::vector<Path> out;
  Path run;
  auto flush = [&] {
    if (!run.empty()) out.push_back(Shaped(shape, run, denseFrom));
    run.clear();
  };
  for (const std::optional<Pixel>& p : points) {
    if (!p) {
      flush();
      continue;
    }
    run.push_back(*p);
  }
  flush();
  return out;
}

std::vector<Path> ClipPaths(const std::vector<Path>& paths, const Box& box) {
  std::vector<Path> out;
  auto inside = [&](const Pixel& p) {
    return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
  };
  for (const Path& path : paths) {
    Path current;
    auto flush = [&] {
      if (!current.empty()) out.push_back(std::move(current));
      current.clear();
    };
    if (path.size() == 1) {
      if (inside(path[0])) out.push_back(path);
      continue;
    }
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      Pixel a = path[i], b = path[i + 1];
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
          !Clip(a, b, box)) {
        flush();
        continue;
      }
      if (current.empty() || !(current.back() == a)) {
        flush();
        current.push_back(a);
      }
      current.push_back(b);
    }
    flush();
  }
  return out;
}

}  // namespace graph
