// The code pages through glibc's iconv: characters are converted one at a
// time between UTF-32 and the code page, so that each one's code (or its
// absence) is known on its own.
#ifndef VELLUMARK_CODEPAGE_TABLES

#include <iconv.h>

#include <map>
#include <memory>

#include "CodePageConversion.h"

namespace shxfont {

namespace {

constexpr char kUtf32[] = "UTF-32LE";

// One open conversion. iconv descriptors are costly to open and hold
// state, so each thread keeps one per code page and direction.
class TConverter {
public:
    TConverter(const std::string& ATo, const std::string& AFrom) : FHandle(iconv_open(ATo.c_str(), AFrom.c_str())) {}
    ~TConverter() {
        if (Valid()) iconv_close(FHandle);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }

    // Converts all of AIn; false when iconv refuses any of it or the
    // output passes ACapacity bytes.
    bool Convert(const char* AIn, size_t ACount, char* AOut, size_t ACapacity, size_t& AWritten) {
        if (!Valid()) return false;
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        char* in = const_cast<char*>(AIn);
        char* out = AOut;
        size_t inLeft = ACount, outLeft = ACapacity;
        if (iconv(FHandle, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return false;
        // A stateful code page may still have a shift sequence to write.
        if (iconv(FHandle, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return false;
        AWritten = ACapacity - outLeft;
        return true;
    }

private:
    iconv_t FHandle;
};

// Both directions of one code page, for the thread that opened them.
class TIconvConversion : public TCodePageConversion {
public:
    explicit TIconvConversion(const std::string& ACodePage) : FDecode(kUtf32, ACodePage), FEncode(ACodePage, kUtf32) {}
    bool Valid() const { return FDecode.Valid() && FEncode.Valid(); }

    char32_t ToChar(uint16_t ACode) const override {
        char in[2];
        size_t count = 0;
        if (ACode > 0xFF) in[count++] = static_cast<char>(ACode >> 8);
        in[count++] = static_cast<char>(ACode & 0xFF);
        unsigned char out[8];
        size_t written = 0;
        if (!FDecode.Convert(in, count, reinterpret_cast<char*>(out), sizeof out, written) || written != 4) return 0;
        return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24);
    }

    bool ToCode(char32_t AChar, uint16_t& ACode) const override {
        const char in[4] = {static_cast<char>(AChar & 0xFF), static_cast<char>(AChar >> 8 & 0xFF),
                            static_cast<char>(AChar >> 16 & 0xFF), 0};
        unsigned char out[8];
        size_t written = 0;
        // Codes of more than two bytes (as GB18030 has) are no shape numbers.
        if (!FEncode.Convert(in, sizeof in, reinterpret_cast<char*>(out), sizeof out, written) || written == 0 ||
            written > 2)
            return false;
        ACode = written == 1 ? out[0] : static_cast<uint16_t>(out[0] << 8 | out[1]);
        return true;
    }

private:
    // iconv keeps its state in the descriptor; a conversion is used by
    // its own thread only.
    mutable TConverter FDecode;
    mutable TConverter FEncode;
};

}  // namespace

const TCodePageConversion* IconvConversion(const std::string& ACodePage) {
    thread_local std::map<std::string, std::unique_ptr<TIconvConversion>> conversions;
    std::unique_ptr<TIconvConversion>& conversion = conversions[ACodePage];
    if (!conversion) conversion = std::make_unique<TIconvConversion>(ACodePage);
    return conversion->Valid() ? conversion.get() : nullptr;
}

const TCodePageConversion* FindConversion(const std::string& ACodePage) { return IconvConversion(ACodePage); }

}  // namespace shxfont

#endif
