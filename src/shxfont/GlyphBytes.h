// The code bytes of one shape.
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>

namespace shxfont {

// A loaded font keeps its file's bytes in one block, and each shape's code
// bytes are a view into it: loading then costs no allocation and no copy
// per shape. The first change to a shape's bytes gives the shape bytes of
// its own. Twelve bytes of fields, so that a shape holding them stays
// small: the font keeps the block alive for the views.
class TGlyphBytes {
public:
    using TBlock = std::shared_ptr<const uint8_t[]>;

    TGlyphBytes() = default;
    // A view of bytes that the shape's font keeps alive (its loaded file).
    TGlyphBytes(const uint8_t* AData, size_t ASize) : FData(AData), FSize(static_cast<uint32_t>(ASize)) {}
    ~TGlyphBytes() { Free(); }
    TGlyphBytes(const TGlyphBytes&) = delete;
    TGlyphBytes& operator=(const TGlyphBytes&) = delete;
    // Field by field: a shape may keep its own fields in the room after
    // these (see TShxShape), which a copy of the whole object would write.
    TGlyphBytes(TGlyphBytes&& AOther) noexcept : FData(AOther.FData), FSize(AOther.FSize), FOwned(AOther.FOwned) {
        AOther.Forget();
    }
    TGlyphBytes& operator=(TGlyphBytes&& AOther) noexcept {
        if (this != &AOther) {
            Free();
            FData = AOther.FData;
            FSize = AOther.FSize;
            FOwned = AOther.FOwned;
            AOther.Forget();
        }
        return *this;
    }

    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    const uint8_t* data() const { return FData; }
    const uint8_t* begin() const { return FData; }
    const uint8_t* end() const { return FData + FSize; }
    uint8_t operator[](size_t AIndex) const { return FData[AIndex]; }

    void assign(const uint8_t* AFirst, const uint8_t* ALast) { Own(AFirst, static_cast<size_t>(ALast - AFirst), 0); }
    // Keeps the leading bytes; new bytes are 0.
    void resize(size_t ASize) { Own(FData, std::min<size_t>(FSize, ASize), ASize); }
    void set(size_t AIndex, uint8_t AValue) {
        if (!FOwned) Own(FData, FSize, FSize);
        const_cast<uint8_t*>(FData)[AIndex] = AValue;
    }

private:
    // Bytes of the shape's own holding ACopy bytes from ASource, then
    // zeros up to ASize.
    void Own(const uint8_t* ASource, size_t ACopy, size_t ASize) {
        if (ASize < ACopy) ASize = ACopy;
        // new[] with (): zero-filled.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[ASize ? ASize : 1]());
        if (ACopy) std::memcpy(bytes.get(), ASource, ACopy);
        Free();
        FData = bytes.release();
        FSize = static_cast<uint32_t>(ASize);
        FOwned = true;
    }
    void Free() {
        if (FOwned) delete[] FData;
    }
    void Forget() {
        FData = nullptr;
        FSize = 0;
        FOwned = false;
    }

    const uint8_t* FData = nullptr;
    uint32_t FSize : 31 = 0;
    // Whether FData is the shape's own (new[]), else a view of its font's.
    uint32_t FOwned : 1 = 0;
};

}  // namespace shxfont
