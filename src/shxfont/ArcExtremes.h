// The few vertices of an arc that can hold its box. Measuring needs only
// the box and the end point of an arc, not its thousands of segments: the
// vertices around every quarter turn the arc passes and its first and
// last ones give the least and greatest X and Y, the very same doubles
// that plotting every vertex gives.
#pragma once

namespace shxfont {

// Room for the vertices ArcExtremeVertices gives.
inline constexpr int kMaxArcExtremes = 64;

// An arc plotted as vertices 1 to ACount at the angles AAngle + i *
// ASweep / ACount (radians): the vertices, ascending and each once, that
// can hold the extreme cosine or sine of those angles. Each X = cx + r cos
// is a monotone function of the cosine, so they hold the extreme X and Y
// too, and a stretch from a fixed point keeps them. The last one is always
// ACount. Returns how many it wrote to AOut, or 0 when the arc is too
// short to gain anything or turns more often than it holds room for.
int ArcExtremeVertices(double AAngle, double ASweep, int ACount, int (&AOut)[kMaxArcExtremes]);

}  // namespace shxfont
