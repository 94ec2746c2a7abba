// Arc geometry of the shape codes 10 to 13: pure functions that turn the
// argument bytes into a circle, a start angle and a sweep. (The drawing of
// these arcs is the interpreter's, TShxShape's members in Arcs.cpp.) Angles are in
// degrees, counter-clockwise from +X. For a clockwise arc the start angle
// handed on is mirrored about the X axis (360 minus the true angle of the
// arc's first point); the drawing undoes the mirroring.
#pragma once

#include <cstdint>

namespace shxfont {

// The last argument byte of codes 10 and 11: bit 7 clockwise, bits 4 to 6
// the start octant, bits 0 to 2 the octant count (0 is a full turn).
struct TOctantSpec {
    int StartOctant;
    int OctantCount;
    bool Clockwise;
};

struct TArcGeometry {
    double CenterX;
    double CenterY;
    double StartAngle;
    double SweepAngle;
};

struct TBulgeArc {
    double CenterX;
    double CenterY;
    double Radius;
    bool Clockwise;
    double StartAngle;
    double SweepAngle;
};

TOctantSpec DecodeOctantSpec(uint8_t AOctantSpec);

// Code 10: whole octants; the angles are whole degrees.
TArcGeometry CalcOctantArc(int AStartOctant, int AOctantCount, bool AClockwise, double APenX, double APenY,
                           double ARadius);

// Code 11: offsets in units of 45/256 degree from the start octant and from
// the last octant. A counter-clockwise sweep is not wrapped and may be
// negative.
TArcGeometry CalcFractionalArc(int AStartOctant, int AOctantCount, uint8_t AStartOffset, double APenX, double APenY,
                               double ARadius, uint8_t AEndOffset, bool AClockwise);

// Codes 12 and 13: the arc from the pen to the pen + (ADx, ADy) with the
// signed bulge ABulge over ABulgeBase (a half circle at the base). A chord
// of length 0 gives a radius of 0.
TBulgeArc CalcBulgeArc(double APenX, double APenY, double ADx, double ADy, int ABulge, int ABulgeBase);

// The segment count of an arc of the given length (logical units) and
// sweep (degrees) at the arc smoothness: the length over at least three
// segments, more as the smoothness asks, with the quotients taken in
// extended precision and the segment length stored as a double.
int ArcSegmentCount(double ALength, double ASweepAngle, int ASmoothness);

struct TCosSin {
    long double Cos;
    long double Sin;
};

// The cosine and sine of an angle in radians, in extended precision: bit
// for bit std::cos and std::sin of the angle widened to long double. Arcs
// ask for the same angles again and again (every arc of one sweep and
// segment count steps through the same ones), so each thread keeps the
// latest results in a table of fixed size (4096 entries, 192 KiB), looked
// up by the angle's exact bits.
TCosSin CosSin(double AAngle);

}  // namespace shxfont
