// A line of text drawn with the map's font, alone or paired with a second
// font: a big font with the shapes or Unicode font that draws its one-byte
// characters, as the command line's render --bigfont draws it.
#pragma once

#include <QImage>
#include <QMetaType>
#include <QString>

#include "Font.h"

namespace viewer {

struct TTextPicture {
    QImage Image;
    QString Error;
};

// The longest text drawn: a line, not a page.
inline constexpr int kMaxSampleText = 256;

// The text at AHeight pixels of text height on white, with a margin. With
// APair one of the two fonts must be a big font and the other not; the
// work of the drawing is bounded as a pass over each font is.
TTextPicture DrawSampleText(shxfont::TShxFont& AShown, shxfont::TShxFont* APair, const QString& AText, int AHeight);

}  // namespace viewer

Q_DECLARE_METATYPE(viewer::TTextPicture)
