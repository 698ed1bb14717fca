// Compressed language packs are files anyone can drop into a folder: decoding arbitrary bytes must
// end in output or an error, never a crash, a hang or an access out of bounds.

#include "ZorvKit/Localization/ZorvLZFSEDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A small output cap keeps hostile "4 GiB" headers from making the run about memory.
    (void)ZorvLZFSEDecoder::decode(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                                   8 * 1024 * 1024);
    return 0;
}
