/*
 * Keeps a font's shapes in list order, finds them by number, and holds the pen-position stacks
 * that drawings use. A loaded list is read straight from its block; the first edit turns it into a
 * list of pointers, so every edit calls ListShapes before touching FShapes. Edits and number
 * changes also drop the cached order, which the next lookup rebuilds. A thread can put its own
 * position stack in front of the process-wide one for as long as a guard object lives.
 */
#include "Font.h"

#include <algorithm>

#include "Errors.h"
#include "Messages.h"

namespace shxfont {

// ---- TPositionStack ----

const TPosition& TPositionStack::Push(const TPosition& APosition) {
    // The returned reference holds only until the stack next changes, as growth may move the
    // items.
    FItems.push_back(APosition);
    return FItems.back();
}

TPosition TPositionStack::Pop() {
    if (FItems.empty()) RaiseListIndexError(-1);
    TPosition top = FItems.back();
    FItems.pop_back();
    return top;
}

const TPosition& TPositionStack::Peek() const {
    if (FItems.empty()) RaiseListIndexError(-1);
    return FItems.back();
}

// ---- TShxShape ----

const std::u16string TShapeName::kNone;

static_assert(sizeof(void*) != 8 || sizeof(TShxShape) == 32, "a loaded shape takes 32 bytes");

void TShxShape::GetBounds(double& AXmin, double& AXmax, double& AYmin, double& AYmax) const {
    TBox box;
    // A shape without a font, or one with no recorded box, reports the zeros a new TBox starts
    // with.
    if (FFont) {
        const auto drawn = FFont->FShapeBoxes.find(this);
        if (drawn != FFont->FShapeBoxes.end()) box = drawn->second;
    }
    box.Get(AXmin, AXmax, AYmin, AYmax);
}

void TShxShape::SetNumber(uint16_t AValue) {
    // The cached order was built from the old number, so a lookup after this must check the list
    // again.
    FNumber = AValue;
    if (FFont) FFont->InvalidateOrder();
}

// ---- TShxFont ----

// Every default is the member's initialiser.
TShxFont::TShxFont() = default;

void TShxFont::RaiseIndexError(int AIndex) { RaiseListIndexError(AIndex); }

void TShxFont::ListShapes() {
    if (!FStoreList) return;
    // The extra place lets the single Add or Insert that usually follows go in without a second
    // allocation.
    FShapes.reserve(FStore.size() - FStoreFirst + 1);
    // These pointers aim into FStore, so it must not grow or shrink while FShapes refers to it.
    for (size_t i = FStoreFirst; i < FStore.size(); ++i) FShapes.push_back(&FStore[i]);
    FStoreList = false;
}

int TShxFont::Add(std::unique_ptr<TShxShape> AShape) {
    ListShapes();
    FShapes.push_back(Adopt(std::move(AShape)));
    InvalidateOrder();
    return Count() - 1;
}

void TShxFont::Insert(int AIndex, std::unique_ptr<TShxShape> ASample) {
    // AIndex equal to Count is allowed and appends; Delete and SetShape refuse it.
    if (AIndex < 0 || AIndex > Count()) RaiseListIndexError(AIndex);
    ListShapes();
    FShapes.insert(FShapes.begin() + AIndex, Adopt(std::move(ASample)));
    InvalidateOrder();
}

void TShxFont::Delete(int AIndex) {
    if (AIndex < 0 || AIndex >= Count()) RaiseListIndexError(AIndex);
    ListShapes();
    // The pointer is read from its slot before the erase closes the gap.
    Release(FShapes[static_cast<size_t>(AIndex)]);
    FShapes.erase(FShapes.begin() + AIndex);
    InvalidateOrder();
}

// A shape the list takes belongs to this font from then on: it draws with
// this font's settings and tells this font when its number changes.
TShxShape* TShxFont::Adopt(std::unique_ptr<TShxShape> AShape) {
    AShape->FFont = this;
    FOwned.push_back(std::move(AShape));
    return FOwned.back().get();
}

// A shape of the loaded block stays in it, unused, until the next load.
void TShxFont::Release(TShxShape* AShape) {
    // Boxes are keyed by address, so one left behind could be taken for that of a later shape
    // allocated at the same place.
    FShapeBoxes.erase(AShape);
    const auto owned = std::find_if(FOwned.begin(), FOwned.end(), [&](const auto& AOwned) { return AOwned.get() == AShape; });
    if (owned != FOwned.end()) FOwned.erase(owned);
}

void TShxFont::TakeShapes(std::vector<TShxShape> AShapes, size_t AFirst, TGlyphBytes::TBlock ABlock,
                          std::deque<std::u16string> ANames) {
    FShapes.clear();
    FOwned.clear();
    FShapeBoxes.clear();
    FStore = std::move(AShapes);
    FFileBytes = std::move(ABlock);
    FNames = std::move(ANames);  // moved whole: the shapes' pointers stay good
    FShapes.shrink_to_fit();
    // Shapes before AFirst stay in the block but are not counted: 100 shapes with AFirst 1 give a
    // list of 99.
    FStoreFirst = AFirst;
    FStoreList = true;
    InvalidateOrder();
}

void TShxFont::Clear() {
    FShapes.clear();
    FOwned.clear();
    FStore.clear();
    FShapeBoxes.clear();
    FFileBytes.reset();
    FNames.clear();
    FStoreFirst = 0;
    FStoreList = false;
    InvalidateOrder();
}

void TShxFont::SetShape(int AIndex, std::unique_ptr<TShxShape> ASample) {
    if (AIndex < 0 || AIndex >= Count()) RaiseListIndexError(AIndex);
    ListShapes();
    // Taken after ListShapes, which may reallocate FShapes; Adopt and Release leave that vector
    // alone, so the reference stays good.
    TShxShape*& slot = FShapes[static_cast<size_t>(AIndex)];
    if (slot == ASample.get()) {
        (void)ASample.release();  // the same object: keep it, own it once
        return;
    }
    TShxShape* old = slot;
    slot = Adopt(std::move(ASample));
    Release(old);
    InvalidateOrder();
}

int TShxFont::GetShapeIndex(uint16_t AShapeNumber) const {
    const int count = Count();
    if (count == 0) return -1;
    // Although const, the first lookup after a change writes the mutable cache.
    if (!FOrderKnown) CheckOrder();
    if (FAscending) {
        // Binary search for the lowest position whose number is not below
        // the one sought: among equal numbers, the first in list order.
        int lo = 0;
        // For 20 in 10, 20, 20, 30 the range 0..3 narrows to 0..1, then to 1..1, giving position
        // 1. For 40 it ends at 3, where 30 does not match, so the result is -1.
        int hi = count - 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (Shape(mid)->Number() < AShapeNumber)
                lo = mid + 1;
            else
                hi = mid;
        }
        return Shape(hi)->Number() == AShapeNumber ? hi : -1;
    }
    // An unsorted list: search the (number, position) index built once.
    const uint64_t key = static_cast<uint64_t>(AShapeNumber) << 32;
    // With position bits of 0, the key sorts no later than any entry of its number. In the list
    // 30, 10, 30 the entries are (10, 1), (30, 0), (30, 2), so seeking 30 finds position 0.
    const auto it = std::lower_bound(FLookup.begin(), FLookup.end(), key);
    if (it == FLookup.end() || (*it >> 32) != AShapeNumber) return -1;
    return static_cast<int>(*it & 0xFFFFFFFFu);
}

void TShxFont::CheckOrder() const {
    FAscending = true;
    const int count = Count();
    // Equal neighbours still count as ascending, and the loop stops at the first descent. Lists of
    // no shapes or one are ascending.
    for (int i = 1; i < count && FAscending; ++i) FAscending = Shape(i - 1)->Number() <= Shape(i)->Number();
    FLookup.clear();
    if (!FAscending) {
        FLookup.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            FLookup.push_back(static_cast<uint64_t>(Shape(i)->Number()) << 32 | static_cast<uint64_t>(i));
        // The number fills the high half and the position the low half, so one integer sort orders
        // by number, then by position.
        std::sort(FLookup.begin(), FLookup.end());
    }
    FOrderKnown = true;
}

void TShxFont::SetHeader(bool AIsFont, uint8_t AAbove, uint8_t ABelow, uint8_t AModes, uint8_t AUniEncoding,
                         uint8_t AUniType) {
    SetHeader(AIsFont, THeaderValues{AAbove, ABelow, AModes, AUniEncoding, AUniType});
}

void TShxFont::SetMaxStrLen(uint8_t AValue) { FMaxStrLen = std::clamp(AValue, kMinMaxStrLen, kMaxMaxStrLen); }

void TShxFont::SetArcSmoothness(int32_t AValue) { FArcSmoothness = std::clamp(AValue, kMinArcSmoothness, kMaxArcSmoothness); }

void TShxFont::ResetFontInfo() {
    // The font kind and settings such as the text height are left as they are.
    SetHeader(false, THeaderValues{});
    FFontName.clear();
    FFontFileName.clear();
}

// ---- unit-level routines ----

TShxFontKind GetFontKind(const std::string& ASignature) {
    static const struct {
        const char* Signature;
        TShxFontKind Kind;
    } kSignatures[] = {
        {"AutoCAD-86 shapes 1.0", fkShpFont},
        {"AutoCAD-86 shapes 1.1", fkShpFont},
        {"AutoCAD-86 unifont 1.0", fkUniFont},
        {"AutoCAD-86 bigfont 1.0", fkBigFont},
    };
    for (const auto& entry : kSignatures)
        if (ASignature.find(entry.Signature) != std::string::npos) return entry.Kind;
    return fkUnknown;
}

const char* FontKindToStr(TShxFontKind AKind) {
    switch (AKind) {
        case fkShpFont: return msg::KindShpFont;
        case fkUniFont: return msg::KindUniFont;
        case fkBigFont: return msg::KindBigFont;
        default: return msg::KindUnknown;
    }
}

// ---- process-wide objects ----

namespace {

// Created in this order at start-up and freed in the same order at
// shut-down: the stack first, then the font.
struct TProcessObjects {
    TPositionStack* Stack = new TPositionStack();
    TShxFont* Font = new TShxFont();
    ~TProcessObjects() {
        delete Stack;
        delete Font;
    }
};

TProcessObjects& ProcessObjects() {
    // Built on the first call, by one thread even if several arrive together.
    static TProcessObjects objects;
    return objects;
}

thread_local TPositionStack* tThreadStack = nullptr;

}  // namespace

TPositionStack& PositionStack() { return tThreadStack ? *tThreadStack : *ProcessObjects().Stack; }
TShxFont& CurrentFont() { return *ProcessObjects().Font; }

TThreadPositionStack::TThreadPositionStack() : FPrevious(tThreadStack) { tThreadStack = &FStack; }

// Restoring the saved pointer lets guards nest, provided they end in reverse order on the thread
// that made them.
TThreadPositionStack::~TThreadPositionStack() { tThreadStack = FPrevious; }

}  // namespace shxfont
