// The code bytes of one shape.
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>

namespace shxfont {

// A loaded font keeps its file's bytes in one block, and each shape's code
// bytes are a view into it: loading then costs no allocation and no copy
// per shape. The first change to a shape's bytes gives the shape a block
// of its own. A block lives as long as any shape that views it.
class TGlyphBytes {
public:
    using TBlock = std::shared_ptr<const uint8_t[]>;

    TGlyphBytes() = default;
    TGlyphBytes(TBlock ABlock, const uint8_t* AData, size_t ASize)
        : FData(AData), FBlock(std::make_unique<TBlock>(std::move(ABlock))), FSize(static_cast<uint32_t>(ASize)) {}
    // A view of bytes that the shape's font keeps alive (its loaded file).
    TGlyphBytes(const uint8_t* AData, size_t ASize) : FData(AData), FSize(static_cast<uint32_t>(ASize)) {}
    TGlyphBytes(const TGlyphBytes&) = delete;
    TGlyphBytes& operator=(const TGlyphBytes&) = delete;
    TGlyphBytes(TGlyphBytes&&) noexcept = default;
    TGlyphBytes& operator=(TGlyphBytes&&) noexcept = default;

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
    // A block of the shape's own holding ACopy bytes from ASource, then
    // zeros up to ASize.
    void Own(const uint8_t* ASource, size_t ACopy, size_t ASize) {
        if (ASize < ACopy) ASize = ACopy;
        // new[] with (): zero-filled, as make_shared of an array would give.
        std::shared_ptr<uint8_t[]> block(new uint8_t[ASize ? ASize : 1]());
        if (ACopy) std::memcpy(block.get(), ASource, ACopy);
        FData = block.get();
        FSize = static_cast<uint32_t>(ASize);
        FBlock = std::make_unique<TBlock>(std::move(block));
        FOwned = true;
    }

    const uint8_t* FData = nullptr;
    // The block the bytes lie in, when the shape keeps it alive itself (its
    // own bytes, or a block handed in); nil for a view of the font's file.
    std::unique_ptr<TBlock> FBlock;
    uint32_t FSize = 0;
    bool FOwned = false;
};

}  // namespace shxfont
