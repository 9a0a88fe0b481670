// Test support: a rendered picture (a screenshot or a texture read back) and the colour of its pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

#include "platform/core/math.h"
#include "platform/render/draw2d.h"

namespace testsupport {

struct Rgb {
    int r, g, b;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

using ColourTest = std::function<bool(const Rgb&)>;

// Points are pixels from the bottom-left, as screen points are; points off the picture read its edge.
class Picture {
public:
    explicit Picture(std::shared_ptr<platform::Texture> t) : t_(std::move(t)) {}
    // The pixel that holds the point (fractions are dropped).
    Rgb At(double x, double y) const {
        const int px = std::clamp(static_cast<int>(x), 0, t_->width - 1);
        const int py = std::clamp(static_cast<int>(y), 0, t_->height - 1);
        const std::uint8_t* p = &t_->rgba[(static_cast<std::size_t>(t_->height - 1 - py) * t_->width + px) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb At(platform::Vector2 p) const { return At(p.x, p.y); }
    Rgb At(const platform::Vector3& screenPoint) const { return At(screenPoint.x, screenPoint.y); }
    // Whether a pixel within `radius` of the point passes the test (edges and text make single pixels unsafe).
    ::testing::AssertionResult Shows(platform::Vector2 p, const ColourTest& test, int radius = 3) const {
        int x0 = static_cast<int>(p.x), y0 = static_cast<int>(p.y);
        if (x0 < 0 || y0 < 0 || x0 >= t_->width || y0 >= t_->height)
            return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") is off the picture";
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (test(At(x0 + dx, y0 + dy))) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at (" << x0 << ", " << y0 << ") the picture shows " << At(x0, y0);
    }
    // How many pixels of the rectangle pass `test`.
    int Count(const platform::ScreenRect& r, const ColourTest& test) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) n += test(At(x, y));
        return n;
    }
    int width() const { return t_->width; }
    int height() const { return t_->height; }

private:
    std::shared_ptr<platform::Texture> t_;
};

}  // namespace testsupport
