// The glyph map's drawing thread: it reads a copy of the map's font of
// its own and draws the cells the grid asks for, newest request first, so
// that a font whose shapes cost seconds never holds up the window. Its
// results come back as signals on the thread that made it.
#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "GlyphFont.h"
#include "TextSample.h"

namespace viewer {

class TGlyphWorker : public QObject {
    Q_OBJECT

public:
    explicit TGlyphWorker(QObject* AParent = nullptr);
    ~TGlyphWorker() override;
    TGlyphWorker(const TGlyphWorker&) = delete;
    TGlyphWorker& operator=(const TGlyphWorker&) = delete;

    // Starts over on the font of the file (none for an empty path): the
    // drawings asked for before are dropped.
    void Open(const QString& APath);
    // Asks for the shape drawn in a square of ASize pixels; a shape
    // already asked for and not yet delivered is not asked for twice.
    void Request(int AShape, int ASize);
    // The same for the cells of one screen in reading order, drawn in
    // that order before anything asked for earlier.
    void RequestAll(const std::vector<quint64>& AKeys);
    // Asks for the text drawn with the worker's font, paired with the font
    // of APairPath where it is not empty; only the latest text is drawn.
    void DrawText(const QString& AText, const QString& APairPath, int AHeight);
    // Nothing asked for is still to be read, drawn or delivered.
    bool Idle() const;

    static quint64 Key(int AShape, int ASize) {
        return static_cast<quint64>(static_cast<uint32_t>(AShape)) << 16 | static_cast<quint64>(ASize & 0xFFFF);
    }

signals:
    // The worker's copy has been read (or has failed to read), with the
    // band of ink its cells are scaled by.
    void Opened(bool ARead, double ABandBottom, double ABandTop, double ABandWidth);
    void Drawn(int AShape, int ASize, const viewer::TGlyphPicture& APicture);
    void TextDrawn(const viewer::TTextPicture& APicture);

private:
    void Run();
    void Deliver(uint64_t AGeneration, quint64 AKey, const TGlyphPicture& APicture);
    // Draws the text asked for last; the lock is held on entry and on return.
    void DrawAskedText(std::unique_lock<std::mutex>& ALock, TGlyphFont& AFont);

    mutable std::mutex FLock;
    std::condition_variable FWake;
    bool FStop = false;
    bool FOpenWanted = false;
    bool FBusy = false;
    bool FFontReady = false;
    int FUndelivered = 0;
    bool FTextWanted = false;
    QString FText, FTextPair;
    int FTextHeight = 0;
    uint64_t FTextSerial = 0;                  // results posted to the window's thread, not yet taken
    QString FOpenPath;
    uint64_t FGeneration = 0;
    std::deque<quint64> FQueue;            // newest at the back
    std::unordered_set<quint64> FWanted;   // queued, in drawing or on the way back
    std::thread FThread;
};

}  // namespace viewer
