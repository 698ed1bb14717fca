// asset-library.json is read from disk, where anything may have been written to it: decoding must
// never crash, and whatever decodes must survive writing and reading again unchanged.

#include "ZorvDesignCore/Services/AssetCatalogReader.h"
#include "ZorvDesignCore/Services/AssetCatalogWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const AssetCatalogReader::Decoded decoded = AssetCatalogReader::decode(bytes);
    if (decoded.undecodable || decoded.items.empty()) {
        return 0;
    }
    const QByteArray written = AssetCatalogWriter::encode(decoded.items);
    const AssetCatalogReader::Decoded again = AssetCatalogReader::decode(written);
    if (again.undecodable || again.skippedItems != 0 || again.items != decoded.items) {
        std::abort(); // an item that reads but does not write back the same would be lost on the next save
    }
    return 0;
}
