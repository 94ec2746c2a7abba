/*
 * Turns a bitmap of 32-bit pixels into a complete PNG in memory: the pixels are repacked as tight
 * RGB bytes, then libpng encodes them, and failures leave as exceptions.
 */
#include "PngWriter.h"

#include <png.h>

#include <stdexcept>
#include <vector>

namespace cli {

std::string EncodePng(const shxfont::TRasterBitmap& ABitmap) {
    const int width = ABitmap.Width(), height = ABitmap.Height();
    if (width <= 0 || height <= 0) throw std::runtime_error("cannot write an empty image");
    // 0xFFRRGGBB words to R, G, B bytes.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    const uint32_t* pixels = ABitmap.Pixels();
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        // The casts keep the low byte: 0xFF123456 shifted by 16 is 0xFF12 and gives 0x12, then
        // come 0x34 and 0x56.
        rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
    }
    // The simplified API reports errors in the image structure instead of
    // jumping out of the caller's frames.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer this call only works out the size, which the second call needs as its
    // capacity and then sets to the bytes written.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG: ") + image.message);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG: ") + image.message);
    bytes.resize(size);
    png_image_free(&image);
    return bytes;
}

}  // namespace cli
