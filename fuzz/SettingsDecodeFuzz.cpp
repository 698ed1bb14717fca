// Settings files and URLs come from outside: decoding must never crash, whatever the bytes.

#include "ZorvDesignCore/Models/DesignURLCommand.h"
#include "ZorvDesignCore/Services/DesignSettingsStore.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto config = DesignSettingsStore::decode(bytes)) {
        // Whatever decodes must encode again once clamped.
        (void)DesignSettingsStore::encode(config->clamped());
    }
    (void)DesignURLCommand::parse(QUrl(QString::fromUtf8(bytes)));
    return 0;
}
