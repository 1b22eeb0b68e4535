/*
 * Plain value types for positions and areas, with rectangles held as origin and size. Right and
 * Bottom are exclusive, and the other tests and combinations build on that.
 */
#pragma once
// Whole-pixel geometry: origin top-left, x to the right, y downwards.
#include <algorithm>

namespace tk {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int w = 0;
  int h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  int Right() const { return x + w; }    // one past the last column
  int Bottom() const { return y + h; }   // one past the last row
  bool Empty() const { return w <= 0 || h <= 0; }
  bool Contains(Point p) const { return p.x >= x && p.y >= y && p.x < Right() && p.y < Bottom(); }
  Rect Offset(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
  // A negative `d` shrinks: {0, 0, 75, 25} by -4 gives {4, 4, 67, 17}.
  Rect Inflate(int d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }

  Rect Intersect(const Rect& o) const {
    int l = std::max(x, o.x), t = std::max(y, o.y);
    int r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
    // Rectangles that only touch share no pixel and give the empty one at the origin.
    return r > l && b > t ? Rect{l, t, r - l, b - t} : Rect{};
  }
  // The smallest rectangle around both, gaps included. Empty ones are left out first, or their
  // position would stretch the result.
  Rect Union(const Rect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    int l = std::min(x, o.x), t = std::min(y, o.y);
    int r = std::max(Right(), o.Right()), b = std::max(Bottom(), o.Bottom());
    return {l, t, r - l, b - t};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tk
