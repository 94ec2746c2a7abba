/*
 * Runs one background thread that reads its own font and draws from it, with FLock guarding the
 * state shared with callers. Open, RequestAll and DrawText only record what is wanted and wake
 * Run, which serves a new font first, then a text, then glyphs. The lock is released while reading
 * or drawing, so callers do not wait for either. Results go back as queued calls, counted in
 * FUndelivered until they run; a generation or text serial that no longer matches marks a result
 * as out of date, and it is dropped.
 */
#include "GlyphWorker.h"

#include <exception>
#include <memory>

#include <QFile>
#include <QFileInfo>

#include "Font.h"

namespace viewer {

namespace {

// Requests kept at most: a few screens of the smallest cells. Older ones
// are dropped, and asked for again when their cells are painted again.
constexpr size_t kMaxQueued = 4096;

}  // namespace

TGlyphWorker::TGlyphWorker(QObject* AParent) : QObject(AParent) {
    qRegisterMetaType<viewer::TGlyphPicture>();
    qRegisterMetaType<viewer::TTextPicture>();
    // Started last, when the other members exist and the picture types are registered, since Run
    // uses the members at once.
    FThread = std::thread([this] { Run(); });
}

// The flag is set under the lock so that Run cannot miss it between testing its condition and
// going to sleep. The join waits for a drawing in progress to finish.
TGlyphWorker::~TGlyphWorker() {
    {
        const std::lock_guard<std::mutex> guard(FLock);
        FStop = true;
    }
    FWake.notify_all();
    FThread.join();
}

void TGlyphWorker::Open(const QString& APath) {
    {
        const std::lock_guard<std::mutex> guard(FLock);
        // Makes results still on their way from the previous font stale. Requests made from here
        // on wait in the queue until the new font is ready.
        ++FGeneration;
        FOpenWanted = true;
        FOpenPath = APath;
        FFontReady = false;
        FQueue.clear();
        FWanted.clear();
    }
    FWake.notify_all();
}

void TGlyphWorker::Request(int AShape, int ASize) {
    if (AShape < 0 || ASize <= 0) return;
    RequestAll({Key(AShape, ASize)});
}

// Keys A, B, C are pushed as C, B, A, and Run takes from the back, so A is drawn first. A key
// already in FWanted is skipped and keeps its earlier place in the queue.
void TGlyphWorker::RequestAll(const std::vector<quint64>& AKeys) {
    {
        const std::lock_guard<std::mutex> guard(FLock);
        // The newest are drawn first, from the back: the first key goes last.
        for (auto key = AKeys.rbegin(); key != AKeys.rend(); ++key) {
            if (!FWanted.insert(*key).second) continue;
            FQueue.push_back(*key);
        }
        while (FQueue.size() > kMaxQueued) {
            // A dropped key must leave FWanted too, or asking for it again would be ignored.
            FWanted.erase(FQueue.front());
            FQueue.pop_front();
        }
    }
    FWake.notify_all();
}

void TGlyphWorker::DrawText(const QString& AText, const QString& APairPath, int AHeight) {
    {
        const std::lock_guard<std::mutex> guard(FLock);
        FTextWanted = true;
        FText = AText;
        FTextPair = APairPath;
        FTextHeight = AHeight;
        ++FTextSerial;
    }
    FWake.notify_all();
}

bool TGlyphWorker::Idle() const {
    const std::lock_guard<std::mutex> guard(FLock);
    return !FOpenWanted && !FTextWanted && !FBusy && FWanted.empty() && FUndelivered == 0;
}

void TGlyphWorker::DrawAskedText(std::unique_lock<std::mutex>& ALock, TGlyphFont& AFont) {
    // Cleared before the lock is released: a DrawText that arrives during the drawing sets it
    // again, and Run then draws the newer text. The request is copied for the same reason.
    FTextWanted = false;
    FBusy = true;
    const QString text = FText, pairPath = FTextPair;
    const int height = FTextHeight;
    const uint64_t serial = FTextSerial;
    const bool ready = FFontReady;
    ALock.unlock();
    TTextPicture picture;
    if (!ready) {
        picture.Error = QStringLiteral("No font is shown.");
    } else if (!text.isEmpty()) {
        // The paired font is read here, by this thread, for this drawing.
        std::unique_ptr<shxfont::TShxFont> pair;
        try {
            if (!pairPath.isEmpty()) {
                pair = std::make_unique<shxfont::TShxFont>();
                pair->LoadFromFile(QFile::encodeName(pairPath).toStdString(), shxfont::TLoadOptions{true});
            }
            picture = DrawSampleText(AFont.Font(), pair.get(), text, height);
        } catch (const std::exception& error) {
            picture.Error = QStringLiteral("%1: %2").arg(QFileInfo(pairPath).fileName(), QString::fromUtf8(error.what()));
        }
    }
    ALock.lock();
    FBusy = false;
    // Raised in the same locked stretch that clears FBusy, so Idle cannot see a moment with the
    // result in neither.
    ++FUndelivered;
    QMetaObject::invokeMethod(
        this,
        [this, serial, picture] {
            {
                const std::lock_guard<std::mutex> guard(FLock);
                --FUndelivered;
                if (serial != FTextSerial) return;
            }
            // Emitted after the lock is released, because a slot that calls back into this object
            // would deadlock on the mutex.
            emit TextDrawn(picture);
        },
        Qt::QueuedConnection);
}

// Runs on the window's thread: a result of a font since left is dropped.
void TGlyphWorker::Deliver(uint64_t AGeneration, quint64 AKey, const TGlyphPicture& APicture) {
    {
        const std::lock_guard<std::mutex> guard(FLock);
        --FUndelivered;
        // A stale result leaves FWanted alone: Open has emptied it, and the same key may since
        // have been asked for with the new font.
        if (AGeneration != FGeneration) return;
        FWanted.erase(AKey);
    }
    // Undoes Key: shape 5 at 64 pixels is 5 * 65536 + 64 = 327744, which splits back into 5 and
    // 64.
    emit Drawn(static_cast<int>(AKey >> 16), static_cast<int>(AKey & 0xFFFF), APicture);
}

// Holds the lock except while reading or drawing. Queued glyphs wake it only when a font is ready,
// whereas a text is served without one too and gets an error as its answer.
void TGlyphWorker::Run() {
    // This thread's drawings keep their pen positions apart from the window's.
    const shxfont::TThreadPositionStack ownPositions;
    TGlyphFont font;
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
        FWake.wait(lock,
                   [this] { return FStop || FOpenWanted || FTextWanted || (FFontReady && !FQueue.empty()); });
        if (FStop) return;
        // Taken under the lock before work starts, so that an Open during the work shows up as a
        // difference.
        const uint64_t generation = FGeneration;
        if (FOpenWanted) {
            FOpenWanted = false;
            FBusy = true;
            const QString path = FOpenPath;
            lock.unlock();
            bool read = false;
            try {
                if (path.isEmpty()) {
                    font.Clear();
                } else {
                    font.Load(path);
                    read = true;
                }
            } catch (const std::exception&) {
                font.Clear();
            }
            double bottom = 0, top = 1, width = 0;
            font.GetBand(bottom, top, width);
            lock.lock();
            FBusy = false;
            // Another Open came during the read and has set FOpenWanted again; the next round
            // reads that file instead.
            if (generation != FGeneration) continue;
            FFontReady = read;
            if (!read) {
                // Without a font these requests would not be drawn, and keys left in FWanted would
                // keep Idle false.
                FQueue.clear();
                FWanted.clear();
            }
            ++FUndelivered;
            // Posted while the lock is held, so that it comes before any picture of the font.
            QMetaObject::invokeMethod(
                this,
                [this, generation, read, bottom, top, width] {
                    {
                        const std::lock_guard<std::mutex> guard(FLock);
                        --FUndelivered;
                        if (generation != FGeneration) return;
                    }
                    emit Opened(read, bottom, top, width);
                },
                Qt::QueuedConnection);
            continue;
        }
        if (FTextWanted) {
            DrawAskedText(lock, font);
            continue;
        }
        const quint64 key = FQueue.back();
        // The key stays in FWanted until Deliver, so a cell repainted during the drawing does not
        // queue it again.
        FQueue.pop_back();
        FBusy = true;
        lock.unlock();
        const int shape = static_cast<int>(key >> 16);
        TGlyphPicture picture;
        // A shape beyond the font's count still posts its picture, as constructed, so that Deliver
        // releases the key.
        if (shape < font.Count()) {
            try {
                picture = font.Picture(shape, static_cast<int>(key & 0xFFFF));
            } catch (const std::exception& error) {
                picture.Error = QString::fromUtf8(error.what());
            }
        }
        lock.lock();
        ++FUndelivered;
        FBusy = false;
        QMetaObject::invokeMethod(
            this, [this, generation, key, picture] { Deliver(generation, key, picture); }, Qt::QueuedConnection);
    }
}

}  // namespace viewer
