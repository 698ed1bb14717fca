#include "FontconfigFontPlatform.h"

#include "ZorvKit/Utilities/ZorvPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <array>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <sys/stat.h>

namespace {

// These deleters let unique_ptr release fontconfig objects on each way out of a function.
struct PatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter
{
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter
{
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using ObjectSetPtr = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Takes the first value only, though a pattern may hold several, such as family names in different
// languages. The string belongs to the pattern, so it is copied into a QString here.
std::optional<QString> stringValue(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
        return std::nullopt;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

std::optional<int> intValue(FcPattern* pattern, const char* object)
{
    int value = 0;
    if (FcPatternGetInteger(pattern, object, 0, &value) != FcResultMatch) {
        return std::nullopt;
    }
    return value;
}

// A weight may be an integer, a double or (for variable fonts) a range; a range counts as its
// regular weight when it spans one.
std::optional<double> weightValue(FcPattern* pattern)
{
    FcValue value;
    // FcPatternGet lends the value without copying it, so nothing is freed here.
    if (FcPatternGet(pattern, FC_WEIGHT, 0, &value) != FcResultMatch) {
        return std::nullopt;
    }
    switch (value.type) {
    case FcTypeInteger:
        return static_cast<double>(value.u.i);
    case FcTypeDouble:
        return value.u.d;
    case FcTypeRange: {
        double begin = 0;
        double end = 0;
        if (FcRangeGetDouble(value.u.r, &begin, &end) != FcTrue) {
            return std::nullopt;
        }
        // FC_WEIGHT_REGULAR is 80: a range of 40 to 210 counts as 80, while one of 100 to 210 does
        // not reach it and counts as its start, 100.
        return begin <= FC_WEIGHT_REGULAR && FC_WEIGHT_REGULAR <= end ? FC_WEIGHT_REGULAR : begin;
    }
    default:
        return std::nullopt;
    }
}

// fontconfig's own mark, or a character set without a single Latin letter: dingbats, icon fonts
// and symbol fonts, whose "letters" are pictures.
bool isSymbolFont(FcPattern* pattern)
{
    FcBool symbol = FcFalse;
    if (FcPatternGetBool(pattern, FC_SYMBOL, 0, &symbol) == FcResultMatch && symbol == FcTrue) {
        return true;
    }
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) != FcResultMatch || charset == nullptr) {
        return false;
    }
    for (FcChar32 letter = 'A'; letter <= 'z'; ++letter) {
        if ((letter <= 'Z' || letter >= 'a') && FcCharSetHasChar(charset, letter)) {
            return false;
        }
    }
    return true;
}

FontDescriptor descriptorFrom(FcPattern* pattern)
{
    FontDescriptor descriptor;
    descriptor.familyName = stringValue(pattern, FC_FAMILY);
    descriptor.postScriptName = stringValue(pattern, FC_POSTSCRIPT_NAME);
    descriptor.styleName = stringValue(pattern, FC_STYLE);
    descriptor.filePath = stringValue(pattern, FC_FILE);
    descriptor.faceIndex = intValue(pattern, FC_INDEX).value_or(0);
    const auto weight = weightValue(pattern);
    if (weight) {
        descriptor.weightTrait = FontconfigFontPlatform::normalisedWeight(*weight);
        if (*weight >= FC_WEIGHT_BOLD) {
            descriptor.symbolicTraits |= FontSymbolicTraits::bold;
        }
    }
    if (intValue(pattern, FC_SLANT).value_or(FC_SLANT_ROMAN) > FC_SLANT_ROMAN) {
        descriptor.symbolicTraits |= FontSymbolicTraits::italic;
    }
    if (intValue(pattern, FC_SPACING).value_or(FC_PROPORTIONAL) >= FC_MONO) {
        descriptor.symbolicTraits |= FontSymbolicTraits::monospace;
    }
    if (isSymbolFont(pattern)) {
        descriptor.symbolicTraits |= FontSymbolicTraits::symbolCharacters;
    }
    return descriptor;
}

ObjectSetPtr descriptorObjects()
{
    return ObjectSetPtr(FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, FC_SPACING,
                                         FC_FILE, FC_INDEX, FC_VARIABLE, FC_SYMBOL, FC_CHARSET,
                                         static_cast<char*>(nullptr)));
}

FontSetPtr listFonts(FcConfig* config, FcPattern* pattern, FcObjectSet* objects)
{
    return FontSetPtr(FcFontList(config, pattern, objects));
}

} // namespace

// Both caches live in the same folder. Nothing here starts fontconfig.
FontconfigFontPlatform::FontconfigFontPlatform(const QString& cacheFilePath)
    : m_listingCache(QFileInfo(cacheFilePath).dir().filePath(FontListingCache::fileName)), m_cache(cacheFilePath)
{
}

// Starts fontconfig on first use and holds one reference to its current configuration, which the
// destructor gives back. Code that needs the configuration goes through here, so a load answered
// by the saved listing avoids that cost.
FcConfig* FontconfigFontPlatform::config()
{
    if (m_config == nullptr) {
        FcInit();
        m_config = FcConfigReference(nullptr);
    }
    return m_config;
}

FontconfigFontPlatform::~FontconfigFontPlatform()
{
    // The only place the face readings are written, so they are kept for the next run only once
    // this object is destroyed.
    m_cache.save();
    if (m_config != nullptr) {
        FcConfigDestroy(m_config);
    }
}

double FontconfigFontPlatform::normalisedWeight(double fontconfigWeight)
{
    const double openType = FcWeightToOpenTypeDouble(fontconfigWeight);
    // OpenType weight class -> normalised trait, at the middle of each cssWeight band.
    static constexpr std::array<std::pair<double, double>, 11> points{{{0, -1.0},
                                                                       {100, -0.7},
                                                                       {200, -0.5},
                                                                       {300, -0.25},
                                                                       {400, 0.0},
                                                                       {500, 0.2},
                                                                       {600, 0.33},
                                                                       {700, 0.45},
                                                                       {800, 0.65},
                                                                       {900, 0.8},
                                                                       {1000, 1.0}}};
    if (!(openType > points.front().first)) {
        return points.front().second;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (openType <= points[i].first) {
            const auto [x0, y0] = points[i - 1];
            const auto [x1, y1] = points[i];
            return y0 + (openType - x0) * (y1 - y0) / (x1 - x0);
        }
    }
    return points.back().second;
}

// Once set, the listing is not replaced, so the returned reference holds for the life of this
// object and later font changes are not seen by it.
const FontListingCache::Listing& FontconfigFontPlatform::listing()
{
    if (m_listing) {
        return *m_listing;
    }
    m_listing = m_listingCache.load();
    if (m_listing) {
        return *m_listing;
    }
    FontListingCache::Listing fresh;
    // An empty pattern matches every font.
    const PatternPtr pattern(FcPatternCreate());
    const ObjectSetPtr objects = descriptorObjects();
    if (const FontSetPtr fonts = listFonts(config(), pattern.get(), objects.get())) {
        fresh.descriptors.reserve(static_cast<std::size_t>(fonts->nfont));
        for (int i = 0; i < fonts->nfont; ++i) {
            fresh.descriptors.push_back(descriptorFrom(fonts->fonts[i]));
        }
    }
    const ObjectSetPtr familyObjects(FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr)));
    if (const FontSetPtr fonts = listFonts(config(), pattern.get(), familyObjects.get())) {
        // Different patterns can share a first family name, for instance "A" alone and "A"
        // followed by "A Light", so repeats are dropped while the order of first appearance is
        // kept.
        QSet<QString> seen;
        for (int i = 0; i < fonts->nfont; ++i) {
            if (const auto family = stringValue(fonts->fonts[i], FC_FAMILY); family && !seen.contains(*family)) {
                seen.insert(*family);
                fresh.familyNames.append(*family);
            }
        }
    }
    // Needs the finished family list, since only families in it receive an answer.
    fresh.genericFamilies = genericFamiliesFromConfiguration(fresh.familyNames);
    // Must come before the move below, which empties fresh.
    m_listingCache.save(fresh, listingDependencies());
    m_listing = std::move(fresh);
    return *m_listing;
}

QStringList FontconfigFontPlatform::listingDependencies()
{
    QStringList paths;
    const auto take = [&paths](FcStrList* list) {
        while (FcChar8* path = FcStrListNext(list)) {
            paths.append(QFile::decodeName(reinterpret_cast<const char*>(path)));
        }
        FcStrListDone(list);
    };
    // Configuration files, and the folders they sit in (a file added to conf.d changes its folder).
    take(FcConfigGetConfigFiles(config()));
    for (qsizetype i = 0, files = paths.size(); i < files; ++i) {
        paths.append(QFileInfo(paths.at(i)).absolutePath());
    }
    take(FcConfigGetConfigDirs(config()));
    // Every font folder, with the folders below them.
    take(FcConfigGetFontDirs(config()));
    // The user's own configuration and font folders, which the usual configuration reads when
    // they exist: making one must count as a change.
    const QString home = QDir::homePath();
    for (const QString& optional :
         {ZorvPaths::configHome() + QStringLiteral("/fontconfig"),
          ZorvPaths::configHome() + QStringLiteral("/fontconfig/fonts.conf"),
          ZorvPaths::configHome() + QStringLiteral("/fontconfig/conf.d"), home + QStringLiteral("/.fonts.conf"),
          home + QStringLiteral("/.fonts.conf.d"), ZorvPaths::dataHome() + QStringLiteral("/fonts"),
          home + QStringLiteral("/.fonts")}) {
        paths.append(optional);
    }
    paths.removeDuplicates();
    return paths;
}

std::vector<FontDescriptor> FontconfigFontPlatform::allFontDescriptors()
{
    std::vector<FontDescriptor> descriptors;
    // The class is added to a copy on each call, so the cached listing stays as fontconfig gave
    // it.
    for (const FontDescriptor& descriptor : listing().descriptors) {
        descriptors.push_back(withStylisticClass(descriptor));
    }
    return descriptors;
}

FontDescriptor FontconfigFontPlatform::withStylisticClass(FontDescriptor descriptor)
{
    // fontconfig does not carry the OS/2 family class; it comes from the face itself, through the
    // face cache (so only the first load after a font file changes opens it).
    const std::uint32_t real = realFont(descriptor).symbolicTraits;
    descriptor.symbolicTraits =
        FontSymbolicTraits::withClass(descriptor.symbolicTraits, real >> FontSymbolicTraits::classShift);
    // So does the face's own character map: a symbol map reads as ASCII to fontconfig.
    descriptor.symbolicTraits |= real & FontSymbolicTraits::symbolCharacters;
    return descriptor;
}

QHash<QString, QString> FontconfigFontPlatform::genericFamiliesFromConfiguration(const QStringList& familyNames)
{
    // What the configuration's aliases put behind each generic name: a family in the list that
    // "serif" expands to is one the configuration calls serif. (Substituting the family itself
    // does not tell: the last-resort rule adds "sans-serif" before later files add the real one.)
    // A family behind two generic names (script fallbacks often are) gets no answer, and
    // monospace is left to the faces' own spacing: its list carries proportional fallbacks.
    static const char* const generics[] = {"serif", "sans-serif", "cursive", "fantasy"};
    QHash<QString, QString> byFamily; // lower-cased family -> generic, or empty when ambiguous
    for (const char* generic : generics) {
        const PatternPtr pattern(FcPatternCreate());
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
        // Substitution extends the pattern's family list with the aliases, which the loop below
        // walks by index until no value is left.
        if (!FcConfigSubstitute(config(), pattern.get(), FcMatchPattern)) {
            continue;
        }
        const QString name = QString::fromLatin1(generic);
        FcChar8* value = nullptr;
        for (int i = 0; FcPatternGetString(pattern.get(), FC_FAMILY, i, &value) == FcResultMatch; ++i) {
            const QString family = QString::fromUtf8(reinterpret_cast<const char*>(value)).toLower();
            const auto it = byFamily.constFind(family);
            // A family first seen under "serif" stores "serif", and a repeat under the same name
            // changes nothing. Seen again under "cursive" it becomes empty, and stays so, since an
            // empty entry equals no later generic name.
            byFamily.insert(family, it == byFamily.constEnd() || *it == name ? name : QString());
        }
    }
    QHash<QString, QString> result;
    for (const QString& family : familyNames) {
        // Matching ignores case, but the result is keyed by the installed spelling, which
        // configuredGenericFamily() must then be given exactly.
        if (const QString generic = byFamily.value(family.toLower()); !generic.isEmpty()) {
            result.insert(family, generic);
        }
    }
    return result;
}

std::optional<QString> FontconfigFontPlatform::configuredGenericFamily(const QString& familyName)
{
    const auto it = listing().genericFamilies.constFind(familyName);
    return it != listing().genericFamilies.constEnd() ? std::optional(*it) : std::nullopt;
}

QStringList FontconfigFontPlatform::availableFamilyNames()
{
    return listing().familyNames;
}

// Asks fontconfig directly, even when the listing came from disk, so the first call may start it.
// A failed query gives nothing, while a name without matches gives an empty vector.
std::optional<std::vector<FontDescriptor>> FontconfigFontPlatform::matchingDescriptors(const QString& familyName)
{
    const PatternPtr pattern(FcPatternCreate());
    const QByteArray name = familyName.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    const ObjectSetPtr objects = descriptorObjects();
    const FontSetPtr fonts = listFonts(config(), pattern.get(), objects.get());
    if (!fonts) {
        return std::nullopt;
    }
    std::vector<FontDescriptor> descriptors;
    for (int i = 0; i < fonts->nfont; ++i) {
        descriptors.push_back(withStylisticClass(descriptorFrom(fonts->fonts[i])));
    }
    return descriptors;
}

RealFontInfo FontconfigFontPlatform::realFont(const FontDescriptor& descriptor)
{
    if (!descriptor.filePath) {
        return {};
    }
    // Several faces share a file: its modification time is looked up once per load.
    auto known = m_modifiedTimes.constFind(*descriptor.filePath);
    if (known == m_modifiedTimes.constEnd()) {
        // stat itself: QFileInfo's time goes through the local time zone, the dearest part of a warm load.
        struct stat info
        {
        };
        const bool found = ::stat(QFile::encodeName(*descriptor.filePath).constData(), &info) == 0;
        const qint64 milliseconds = found ? qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000 : 0;
        known = m_modifiedTimes.insert(*descriptor.filePath, milliseconds);
    }
    const qint64 modified = *known;
    if (const auto cached = m_cache.find(*descriptor.filePath, modified, descriptor.faceIndex)) {
        return *cached;
    }
    const RealFontInfo info = m_reader.read(*descriptor.filePath, descriptor.faceIndex).value_or(RealFontInfo{});
    m_cache.insert(*descriptor.filePath, modified, descriptor.faceIndex, info);
    return info;
}
