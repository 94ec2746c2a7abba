// Polylines in flat arrays, and the canvas that collects a drawing's exact
// points into them. The interpreter knows this canvas: the points of its
// straight moves go into the arrays without a call through the canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace shxfont {

// Points holds x, y pairs; Starts the index (in points) where each
// polyline starts, then the count of points, so that polyline i is points
// Starts[i] .. Starts[i + 1] - 1.
struct TFlatLines {
    std::vector<double> Points;
    std::vector<uint32_t> Starts{0};
};

// A pen-down move after a pen-up one starts a polyline at the pen's
// position, as the vector writers have it; lone pen-up points leave no
// polyline. The points of one drawing are written into room of the
// collector's own and handed on in one copy by Finish, which closes the
// drawing's last polyline.
class TFlatCollector final : public TCanvas {
public:
    explicit TFlatCollector(TFlatLines& ALines)
        : FPoints(ALines.Points), FStarts(ALines.Starts), FCount(static_cast<uint32_t>(ALines.Points.size() / 2)) {
        FTakesExactPoints = true;
        FFlatCollector = this;
    }
    TFlatCollector(const TFlatCollector&) = delete;
    TFlatCollector& operator=(const TFlatCollector&) = delete;

    void PlotExact(double AX, double AY, bool APenDown) override { Plot(AX, AY, APenDown); }
    // The same, inline: a point costs two stores and the check of the room.
    void Plot(double AX, double AY, bool APenDown) {
        if (!APenDown) {
            FOpen = false;
        } else {
            if (FRoomEnd - FAt < 4) [[unlikely]] Grow();
            if (!FOpen) [[unlikely]] {
                if (FCount != FStarts.back()) FStarts.push_back(FCount);
                FAt[0] = FPenX;
                FAt[1] = FPenY;
                FAt += 2;
                ++FCount;
                FOpen = true;
            }
            FAt[0] = AX;
            FAt[1] = AY;
            FAt += 2;
            ++FCount;
        }
        FPenX = AX;
        FPenY = AY;
    }
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, TColor) override {}
    void FillRect(int32_t, int32_t, int32_t, int32_t) override {}

    void Finish() {
        FPoints.insert(FPoints.end(), FRoom.data(), FAt);
        FAt = FRoom.data();
        if (FCount != FStarts.back()) FStarts.push_back(FCount);
        FOpen = false;
        FPenX = FPenY = 0;
    }

private:
    void Grow() {
        const size_t used = static_cast<size_t>(FAt - FRoom.data());
        FRoom.resize(2 * FRoom.size());
        FAt = FRoom.data() + used;
        FRoomEnd = FRoom.data() + FRoom.size();
    }

    std::vector<double> FRoom = std::vector<double>(1024);
    double* FAt = FRoom.data();
    double* FRoomEnd = FRoom.data() + FRoom.size();
    std::vector<double>& FPoints;
    std::vector<uint32_t>& FStarts;
    uint32_t FCount;
    double FPenX = 0, FPenY = 0;
    bool FOpen = false;
};

}  // namespace shxfont
