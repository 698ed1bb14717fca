// A language pack from disk, compiled into a catalog, then looked up with texts taken from the same
// input: pack parsing, template compilation and template matching under arbitrary content.

#include "ZorvKit/Localization/ZorvLanguageCatalog.h"
#include "ZorvKit/Localization/ZorvLocalizationPack.h"

#include <QHash>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto pack = ZorvLocalizationPack::parse(bytes);
    if (!pack) {
        return 0;
    }
    QHash<QString, QString> strings;
    for (auto it = pack->strings.constBegin(); it != pack->strings.constEnd(); ++it) {
        strings.insert(it.key(), it.value());
    }
    const LoadedLanguageCatalog catalog = LoadedLanguageCatalog::build(strings, pack->templates);
    // Probe with the pattern sources themselves, with their placeholders filled in.
    for (auto it = pack->templates.constBegin(); it != pack->templates.constEnd(); ++it) {
        QString text = it.key();
        text.replace(QStringLiteral("{0}"), QStringLiteral("12")).replace(QStringLiteral("{1}"), QStringLiteral("x y"));
        (void)catalog.lookup(std::nullopt, text);
        (void)catalog.lookup(it.value(), it.key());
    }
    return 0;
}
