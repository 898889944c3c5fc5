/*
 * Lets tests push a vector through an object's composite transform and compare the result with an
 * expected vector, each component to within 1e-5 because the matrix work is inexact.
 */
#pragma once

#include <gtest/gtest.h>

#include "m3g/Transform.h"
#include "m3g/Transformable.h"
#include "m3g/Vec4f.h"

namespace m3gtest {

// v through the composite transform of t.
inline m3g::Vec4f mapped(const m3g::Transformable& t, m3g::Vec4f v) {
    m3g::Transform c;
    t.getCompositeTransform(&c);
    c.transform(v);
    return v;
}

inline void expectVec(const m3g::Vec4f& expected, const m3g::Vec4f& v) {
    EXPECT_NEAR(expected.x, v.x, 1e-5);
    EXPECT_NEAR(expected.y, v.y, 1e-5);
    EXPECT_NEAR(expected.z, v.z, 1e-5);
    EXPECT_NEAR(expected.w, v.w, 1e-5);
}

}  // namespace m3gtest
