// Hex text arrives from the clipboard, settings files and the command line: parsing must never
// crash, and whatever parses must format back to seven characters that parse to the same colour.

#include "ZorvDesignCore/Engine/DesignRGBColor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto color = DesignRGBColor::fromHex(text)) {
        const QString hex = color->hexString();
        if (hex.size() != 7 || DesignRGBColor::fromHex(hex) != color) {
            std::abort();
        }
    }
    return 0;
}
