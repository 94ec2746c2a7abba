// The nesting limit of subshapes, shared by the rules of every font kind.
#pragma once

namespace shxfont {

// Subshape levels allowed below the shape drawn; a cycle of subshapes
// reaches the limit and ends the drawing.
inline constexpr int kMaxSubshapeDepth = 64;

// Counts one subshape level for as long as the subshape draws, errors
// included.
struct TDepthGuard {
    int& Depth;
    explicit TDepthGuard(int& ADepth) : Depth(ADepth) { ++Depth; }
    ~TDepthGuard() { --Depth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
};

}  // namespace shxfont
