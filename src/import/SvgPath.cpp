/*
 * Turns SVG path text into contours in one pass from left to right. The parse loop picks a command
 * letter or repeats the last one, the command handler reads its numbers and appends pieces to the
 * newest contour, and arcs are cut into cubic curves on the way. Position, current point, subpath
 * start and last control point are shared state, so numbers have to be read in the order in which
 * they stand in the text. Faults leave as an EImportError carrying the byte position reached.
 */
#include "SvgPath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "ImportMessages.h"

namespace importer {

namespace {

// One parser serves one path: its state is set up only at construction, and Parse moves the result
// out.
class TPathParser {
public:
    explicit TPathParser(std::string_view AData) : FData(AData) {}
    std::vector<TSourceContour> Parse();

private:
    void SkipSpace();
    bool AtNumber();
    double Number();
    bool Flag();
    void Command(char ACommand);
    void Add(const TSegment& ASegment);
    void MoveTo(TPoint APoint);
    void Close();
    void Finish();
    void Arc(double ARx, double ARy, double AAngle, bool ALarge, bool ASweep, TPoint AEnd);
    [[noreturn]] void Fail(const char* AWhat) const;

    // A view, not a copy: the text has to outlive the parser.
    std::string_view FData;
    size_t FPos = 0;
    std::vector<TSourceContour> FContours;
    size_t FPieces = 0;
    // While this is true, the last contour is the subpath being drawn. After Z it is false, yet
    // FCurrent still holds the point where a further piece would begin.
    bool FOpen = false;
    TPoint FCurrent, FStart;
    TPoint FLastControl;  // the reflected control point of S and T
    char FLastCommand = 0;
};

void TPathParser::Fail(const char* AWhat) const {
    throw EImportError(FormatMessage(msg::PathFault, AWhat, static_cast<unsigned long>(FPos)));
}

void TPathParser::SkipSpace() {
    while (FPos < FData.size() && (FData[FPos] == ' ' || FData[FPos] == '\t' || FData[FPos] == '\n' ||
                                   FData[FPos] == '\r' || FData[FPos] == '\f' || FData[FPos] == ','))
        ++FPos;
}

bool TPathParser::AtNumber() {
    SkipSpace();
    if (FPos >= FData.size()) return false;
    const char c = FData[FPos];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// Reads as far as the number grammar goes, so no separator is needed: "10-5" gives 10 and -5,
// "1.5.5" gives 1.5 and .5. FPos moves only on success, so a fault names the start of the number.
double TPathParser::Number() {
    if (!AtNumber()) Fail("a number is missing");
    size_t pos = FPos;
    if (FData[pos] == '+') ++pos;  // from_chars takes no plus sign
    double value = 0;
    const auto [end, error] = std::from_chars(FData.data() + pos, FData.data() + FData.size(), value);
    if (error == std::errc::result_out_of_range || (error == std::errc() && !std::isfinite(value)))
        Fail("a number is out of range");
    if (error != std::errc() || end == FData.data() + pos) Fail("a number is malformed");
    FPos = static_cast<size_t>(end - FData.data());
    return value;
}

// The arc flags are one digit each and may stand without a separator.
bool TPathParser::Flag() {
    // In "0110 20" the flags are 0 and 1 and the next number is 10. Number() would have taken 0110
    // whole.
    SkipSpace();
    if (FPos >= FData.size() || (FData[FPos] != '0' && FData[FPos] != '1')) Fail("an arc flag is not 0 or 1");
    return FData[FPos++] == '1';
}

void TPathParser::Add(const TSegment& ASegment) {
    if (!FOpen) MoveTo(FCurrent);  // a drawing command after Z starts at the subpath's start
    if (++FPieces > kMaxSourcePoints) Fail("the path has too many pieces");
    FContours.back().Segments.push_back(ASegment);
    FCurrent = ASegment.End;
}

void TPathParser::MoveTo(TPoint APoint) {
    // MoveTo ends the previous subpath without closing it, so Closed stays false unless Z came
    // first.
    Finish();
    FContours.push_back({APoint, {}, false});
    FOpen = true;
    FCurrent = FStart = APoint;
}

void TPathParser::Close() {
    if (!FOpen) return;
    TSourceContour& contour = FContours.back();
    // Add runs while FOpen is still true. Otherwise it would start a new contour, and the
    // reference held here could dangle.
    if (!(FCurrent == FStart)) Add({TSegment::Line, {}, {}, FStart});
    contour.Closed = true;
    FOpen = false;
    FCurrent = FStart;
}

// A lone move draws nothing and is dropped.
void TPathParser::Finish() {
    // This also drops a move followed directly by Z, which Close has marked closed but which holds
    // no pieces.
    if (!FContours.empty() && FContours.back().Segments.empty()) FContours.pop_back();
    FOpen = false;
}

// The endpoint form of an elliptical arc turned into centre form, then
// into cubic pieces of at most a quarter turn each.
void TPathParser::Arc(double ARx, double ARy, double AAngle, bool ALarge, bool ASweep, TPoint AEnd) {
    const TPoint p0 = FCurrent;
    double rx = std::fabs(ARx), ry = std::fabs(ARy);
    // With a zero radius the arc is a straight line, and with equal ends it is nothing. Leaving
    // here also keeps the divisions by rx and ry below defined.
    if (rx == 0 || ry == 0 || p0 == AEnd) {
        if (!(p0 == AEnd)) Add({TSegment::Line, {}, {}, AEnd});
        return;
    }
    const double phi = AAngle * std::numbers::pi / 180, c = std::cos(phi), s = std::sin(phi);
    const double hx = (p0.X - AEnd.X) / 2, hy = (p0.Y - AEnd.Y) / 2;
    const double x1 = c * hx + s * hy, y1 = -s * hx + c * hy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Radii too small to span the ends grow by one common factor. From (0, 0) to (10, 0) with
    // radius 3, x1 is -5 and lambda 25/9, so the radius becomes 5 and the centre falls on the
    // midpoint.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After such scaling num is 0 in theory but may round to just below it, hence the clamp before
    // the root.
    double k = den > 0 ? std::sqrt(std::fmax(0.0, num / den)) : 0;
    if (ALarge == ASweep) k = -k;
    const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
    const double cx = c * cx1 - s * cy1 + (p0.X + AEnd.X) / 2, cy = s * cx1 + c * cy1 + (p0.Y + AEnd.Y) / 2;
    const double theta = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
    double delta = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - theta;
    // atan2 gives the angle only up to a full turn. The sweep flag fixes the sign: positive when
    // set, negative when not.
    if (ASweep && delta < 0) delta += 2 * std::numbers::pi;
    if (!ASweep && delta > 0) delta -= 2 * std::numbers::pi;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(delta)) Fail("an arc is out of range");
    // The small subtraction keeps a quarter turn that rounds slightly high from becoming two
    // pieces. A half turn gives 2 pieces, each with t about 0.5523.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / pieces, t = 4.0 / 3.0 * std::tan(step / 4);
    auto at = [&](double a) {
        const double ex = rx * std::cos(a), ey = ry * std::sin(a);
        return TPoint{cx + c * ex - s * ey, cy + s * ex + c * ey};
    };
    for (int i = 0; i < pieces; ++i) {
        const double a0 = theta + i * step, a1 = a0 + step;
        // The last piece takes AEnd itself, not a computed point, because Close compares points
        // exactly and a rounding error would add a tiny closing line.
        TSegment segment{TSegment::Cubic, {}, {}, i + 1 == pieces ? AEnd : at(a1)};
        // Control points along the tangents, in the ellipse's own frame.
        auto control = [&](double a, double sign) {
            const double ex = rx * (std::cos(a) - sign * t * std::sin(a));
            const double ey = ry * (std::sin(a) + sign * t * std::cos(a));
            return TPoint{cx + c * ex - s * ey, cy + s * ex + c * ey};
        };
        segment.C1 = control(a0, 1);
        segment.C2 = control(a1, -1);
        Add(segment);
    }
}

void TPathParser::Command(char ACommand) {
    const bool relative = ACommand >= 'a';
    const char upper = static_cast<char>(relative ? ACommand - 32 : ACommand);
    auto point = [&] {
        const double x = Number(), y = Number();
        return relative ? TPoint{FCurrent.X + x, FCurrent.Y + y} : TPoint{x, y};
    };
    // Mirrors the last control point about the current point if the previous command was of the
    // same curve family, else gives the current point. A cubic ending at (10, 0) with second
    // control (8, 3) yields (12, -3).
    auto reflected = [&](char AAfter1, char AAfter2) {
        const char last = static_cast<char>(FLastCommand >= 'a' ? FLastCommand - 32 : FLastCommand);
        if (last != AAfter1 && last != AAfter2) return FCurrent;
        return TPoint{2 * FCurrent.X - FLastControl.X, 2 * FCurrent.Y - FLastControl.Y};
    };
    switch (upper) {
        case 'M': MoveTo(point()); break;
        case 'L': Add({TSegment::Line, {}, {}, point()}); break;
        case 'H': {
            const double x = Number();
            Add({TSegment::Line, {}, {}, {relative ? FCurrent.X + x : x, FCurrent.Y}});
            break;
        }
        case 'V': {
            const double y = Number();
            Add({TSegment::Line, {}, {}, {FCurrent.X, relative ? FCurrent.Y + y : y}});
            break;
        }
        case 'C': case 'S': {
            const TPoint c1 = upper == 'C' ? point() : reflected('C', 'S');
            // Relative controls and end are all measured from the piece's start, which holds
            // because FCurrent changes only in Add.
            const TPoint c2 = point(), end = point();
            FLastControl = c2;
            Add({TSegment::Cubic, c1, c2, end});
            break;
        }
        case 'Q': case 'T': {
            const TPoint c1 = upper == 'Q' ? point() : reflected('Q', 'T');
            const TPoint end = point();
            // Stored for a reflected control too, so a run of T commands keeps mirroring from one
            // to the next.
            FLastControl = c1;
            Add({TSegment::Quad, c1, {}, end});
            break;
        }
        case 'A': {
            const double rx = Number(), ry = Number(), angle = Number();
            const bool large = Flag(), sweep = Flag();
            Arc(rx, ry, angle, large, sweep, point());
            break;
        }
        case 'Z': Close(); break;
        default: Fail("an unknown command");
    }
    FLastCommand = ACommand;
}

std::vector<TSourceContour> TPathParser::Parse() {
    char command = 0;
    for (;;) {
        SkipSpace();
        if (FPos >= FData.size()) break;
        const char c = FData[FPos];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            command = c;
            ++FPos;
        } else if (command == 0 || command == 'Z' || command == 'z') {
            // Z reads no numbers, so repeating it here would never move FPos. Other commands read
            // at least one number or fail, which makes the loop end.
            Fail("numbers stand without a command");
        } else if (command == 'M') {
            command = 'L';  // numbers after a move's first pair draw lines
        } else if (command == 'm') {
            command = 'l';
        }
        Command(command);
    }
    Finish();
    return std::move(FContours);
}

}  // namespace

std::vector<TSourceContour> ParseSvgPath(std::string_view AData) { return TPathParser(AData).Parse(); }

}  // namespace importer
