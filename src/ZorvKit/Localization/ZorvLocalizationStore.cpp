/*
 * Finds the text to show by trying custom overrides, the English or Turkish literal, the
 * language's packs, its fallback parent's packs and finally the English text. Catalogs are merged
 * from the candidate folders on first use and cached by language code as shared, read-only
 * objects. `m_lock` guards the overrides, the cache, the extra folders and the fallback reports,
 * and is not held while files are read. Registering a folder or reloading empties the cache, so
 * the next request reads the disk again.
 */
#include "ZorvLocalizationStore.h"

#include "ZorvKit/Utilities/ZorvBoundedFile.h"
#include "ZorvKit/Utilities/ZorvPaths.h"
#include "ZorvLZFSEDecoder.h"
#include "ZorvLocalizationPack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(localizationLog, "zorv.localization")

// Packs are small; a file, or what it inflates to, beyond this is not a language pack.
constexpr qsizetype maxPackBytes = 64 * 1024 * 1024;

std::optional<ZorvLocalizationPack> readPack(const QString& path)
{
    // Only a regular file of bounded size: a pack linked to a device must not be read for ever.
    auto read = ZorvBoundedFile::read(path, maxPackBytes);
    if (!read) {
        return std::nullopt;
    }
    QByteArray data = std::move(read).value();
    // `suffix` is only the part after the last dot, so "de.json.lzfse" is decompressed and any
    // other ending is parsed as plain JSON.
    if (QFileInfo(path).suffix().toLower() == u"lzfse") {
        // The limit is applied again to the output, because a small compressed file can expand to
        // a very large one.
        auto decoded = ZorvLZFSEDecoder::decode(data, maxPackBytes);
        if (!decoded) {
            return std::nullopt;
        }
        data = std::move(*decoded);
    }
    return ZorvLocalizationPack::parse(data);
}

} // namespace

ZorvLocalizationStore& ZorvLocalizationStore::shared()
{
    // Created on first use; C++ guarantees that concurrent first calls construct it once.
    static ZorvLocalizationStore store;
    return store;
}

ZorvLocalizationStore::ZorvLocalizationStore(QStringList searchDirectories)
    : m_extraSearchDirectories(std::move(searchDirectories))
{
}

QString ZorvLocalizationStore::sharedSuiteLocalizationsDirectory()
{
    return ZorvPaths::dataPath(QStringLiteral("Corvane/Localizations"));
}

QString ZorvLocalizationStore::customLanguagePacksDirectory()
{
    return QDir(sharedSuiteLocalizationsDirectory()).filePath(QStringLiteral("Custom"));
}

QStringList ZorvLocalizationStore::candidateDirectories() const
{
    QStringList directories;
    {
        // Only the copy of the registered folders needs the lock; the other entries do not depend
        // on the store's state.
        const QMutexLocker lock(&m_lock);
        directories = m_extraSearchDirectories;
    }
    directories.append(customLanguagePacksDirectory());
    // Packs compiled into the application, then those installed beside it.
    directories.append(QStringLiteral(":/Localizations"));
    // `applicationDirPath` needs an application object, so without one this folder is left out.
    if (QCoreApplication::instance() != nullptr) {
        directories.append(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/zorvdesign/Localizations")));
    }
    directories.append(sharedSuiteLocalizationsDirectory());
#ifdef ZORV_DEVELOPMENT_RESOURCES
    directories.append(QStringLiteral(ZORV_DEVELOPMENT_RESOURCES "/Localizations"));
#endif
    return directories;
}

// Merges entry by entry, not file by file: a pack in a high-priority folder with a single string
// replaces that string and leaves the rest of the lower packs in place.
LoadedLanguageCatalog ZorvLocalizationStore::loadCatalogFromDisk(const QString& code, const QStringList& directories)
{
    QHash<QString, QString> strings;
    QMap<QString, QString> templates;
    QMap<QString, QMap<QString, QString>> plurals;
    // Lowest priority first, so earlier folders overwrite later ones.
    for (auto folder = directories.crbegin(); folder != directories.crend(); ++folder) {
        const QDir dir(*folder);
        // Within a folder the compressed pack comes first. The plain one is read only when the
        // compressed one is missing or cannot be loaded, because the first pack that loads ends
        // this loop.
        for (const QString& name : {code + QStringLiteral(".json.lzfse"), code + QStringLiteral(".json")}) {
            const QString path = dir.filePath(name);
            if (!QFileInfo::exists(path)) {
                continue;
            }
            const auto pack = readPack(path);
            if (!pack) {
                continue;
            }
            for (auto it = pack->strings.constBegin(); it != pack->strings.constEnd(); ++it) {
                // A blank translation must not erase a usable one from a lower-priority folder.
                if (!it.value().isEmpty()) {
                    strings.insert(it.key(), it.value());
                }
            }
            for (auto it = pack->templates.constBegin(); it != pack->templates.constEnd(); ++it) {
                if (!it.value().isEmpty()) {
                    templates.insert(it.key(), it.value());
                }
            }
            for (auto it = pack->plurals.constBegin(); it != pack->plurals.constEnd(); ++it) {
                // A plural entry replaces the earlier one whole, without mixing categories from
                // two packs. It needs "other", since `build` cannot compile a plural without it.
                if (!it.value().value(QStringLiteral("other")).isEmpty()) {
                    plurals.insert(it.key(), it.value());
                }
            }
            break;
        }
    }
    if (strings.isEmpty() && templates.isEmpty() && plurals.isEmpty()) {
        return {};
    }
    // Plurals and templates are merged separately, so in `build` a plural replaces a template of
    // the same pattern even when the template came from a higher-priority folder. A code that
    // matches no language gets the English plural categories.
    return LoadedLanguageCatalog::build(strings, templates, plurals,
                                        ZorvLanguage::match(code).value_or(ZorvLanguage::en));
}

std::shared_ptr<const LoadedLanguageCatalog> ZorvLocalizationStore::catalog(ZorvLanguage language) const
{
    const QString code = language.rawValue();
    {
        const QMutexLocker lock(&m_lock);
        // An empty catalog is cached like any other, so a language without packs does not search
        // the disk on every lookup. Callers share ownership, so clearing the cache does not
        // invalidate a catalog they hold.
        if (const auto it = m_loadedCatalogs.constFind(code); it != m_loadedCatalogs.constEnd()) {
            return *it;
        }
    }
    // Files are read without the lock; a concurrent load of the same language gives an equal result.
    auto loaded = std::make_shared<const LoadedLanguageCatalog>(loadCatalogFromDisk(code, candidateDirectories()));
    const QMutexLocker lock(&m_lock);
    m_loadedCatalogs.insert(code, loaded);
    return loaded;
}

QString ZorvLocalizationStore::resolve(const std::optional<QString>& key, const QString& en, const QString& tr,
                                       ZorvLanguage language) const
{
    {
        // Overrides come before the language checks, so they also replace English and Turkish
        // literals. The key is tried before the English text, and a blank override counts as none.
        const QMutexLocker lock(&m_lock);
        if (key) {
            if (const QString hit = m_customOverrides.value(*key); !hit.isEmpty()) {
                return hit;
            }
        }
        if (const QString hit = m_customOverrides.value(en); !hit.isEmpty()) {
            return hit;
        }
    }
    if (language == ZorvLanguage::en) {
        return en;
    }
    // Turkish comes from the caller's literal, and a blank literal shows the English text.
    if (language == ZorvLanguage::tr) {
        return tr.isEmpty() ? en : tr;
    }
    if (auto hit = packText(key, en, language)) {
        return *hit;
    }
    reportFallback(language, en);
    return en;
}

std::optional<QString> ZorvLocalizationStore::packText(const std::optional<QString>& key, const QString& en,
                                                       ZorvLanguage language) const
{
    if (language == ZorvLanguage::en || language == ZorvLanguage::tr) {
        return std::nullopt;
    }
    if (auto hit = catalog(language)->lookup(key, en)) {
        return hit;
    }
    // The parent is asked only after both the exact entries and the patterns of the language
    // itself have missed. Its own parent is not followed.
    if (const auto parent = language.fallbackParent()) {
        return catalog(*parent)->lookup(key, en);
    }
    return std::nullopt;
}

void ZorvLocalizationStore::setReportsFallbacks(bool reports)
{
    const QMutexLocker lock(&m_lock);
    m_reportsFallbacks = reports;
}

void ZorvLocalizationStore::reportFallback(ZorvLanguage language, const QString& en) const
{
    {
        const QMutexLocker lock(&m_lock);
        // Nothing is recorded while reporting is off, so a text missed then can still be logged
        // after it is turned on.
        if (!m_reportsFallbacks) {
            return;
        }
        // Language and text form one key, so the same text is reported once for each language that
        // lacks it.
        const QString seen = language.rawValue() + QLatin1Char('\n') + en;
        if (m_reportedFallbacks.contains(seen)) {
            return;
        }
        m_reportedFallbacks.insert(seen);
    }
    qCInfo(localizationLog).noquote() << "No" << language.rawValue() << "text for" << en << "- showing English";
}

void ZorvLocalizationStore::preloadIfNeeded(ZorvLanguage language) const
{
    // `resolve` answers these two from the literals, so loading their packs here would be wasted
    // work.
    if (language != ZorvLanguage::en && language != ZorvLanguage::tr) {
        catalog(language);
    }
}

void ZorvLocalizationStore::registerSearchDirectory(const QString& directory)
{
    const QMutexLocker lock(&m_lock);
    // The folder registered last gets the highest priority. Registering a known folder again keeps
    // its place but still drops the cache, so its files are read anew.
    if (!m_extraSearchDirectories.contains(directory)) {
        m_extraSearchDirectories.prepend(directory);
    }
    m_loadedCatalogs.clear();
}

bool ZorvLocalizationStore::loadJSONPack(const QString& path)
{
    const auto pack = readPack(path);
    if (!pack) {
        return false;
    }
    // Only the exact strings become overrides; the pack's templates and plurals are not used. The
    // table is built before taking the lock, so other threads see either the old overrides or the
    // new ones. The catalogs stay cached because overrides are checked ahead of them.
    QHash<QString, QString> overrides;
    for (auto it = pack->strings.constBegin(); it != pack->strings.constEnd(); ++it) {
        overrides.insert(it.key(), it.value());
    }
    const QMutexLocker lock(&m_lock);
    m_customOverrides = std::move(overrides);
    return true;
}

void ZorvLocalizationStore::clearCustomPack()
{
    const QMutexLocker lock(&m_lock);
    m_customOverrides.clear();
}

void ZorvLocalizationStore::reloadCatalogs()
{
    // Files are read again only when a language is next requested; catalogs already handed out
    // stay as they were.
    const QMutexLocker lock(&m_lock);
    m_loadedCatalogs.clear();
}

QString zorvText(const QString& en, const QString& tr, const std::optional<QString>& key, ZorvLanguage language)
{
    return ZorvLocalizationStore::shared().resolve(key, en, tr, language);
}
