// A pass over every shape of a font (measuring, checking, a list of
// pictures) on every core, with the results of drawing the shapes one
// after another.
#pragma once

#include <functional>
#include <memory>

#include "Interpreter.h"

namespace shxfont {

// Threads a pass uses when asked for 0: every core.
int DefaultPassThreads();

// Calls ADraw(AIndex, ADrawing) once for every shape index of the font,
// each with a drawing of its own under one whole-font allowance, on up to
// AThreads threads (0: DefaultPassThreads()); each thread's drawings draw
// on a canvas made by AMakeCanvas, or measure when it is empty. ADraw
// writes only what belongs to its index, and may be called again for
// the same index: where the shapes' drawings would have met on the
// shared stack (one taking what another saved, a full stack) or the
// allowance ran out, the pass draws them all once more, one after another
// on AStack, so that every result is the one-thread result.
void DrawEveryShape(const TShxFont& AFont, TPositionStack& AStack, int AThreads,
                    const std::function<std::unique_ptr<TCanvas>()>& AMakeCanvas,
                    const std::function<void(int AIndex, TDrawing& ADrawing)>& ADraw);

}  // namespace shxfont
