#include "FontScriptCoverage.h"

#include <fontconfig/fontconfig.h>
#include <memory>

namespace FontScriptCoverage {
namespace {

struct FcDeleter
{
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
    void operator()(FcObjectSet* o) const { FcObjectSetDestroy(o); }
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
    void operator()(FcLangSet* l) const { FcLangSetDestroy(l); }
    void operator()(FcStrSet* s) const { FcStrSetDestroy(s); }
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
template <typename T> using FcPtr = std::unique_ptr<T, FcDeleter>;

FcPtr<FcConfig> currentConfig()
{
    FcInit();
    return FcPtr<FcConfig>(FcConfigReference(nullptr));
}

} // namespace

const std::vector<FontScript>& scripts()
{
    // Pangrams where a short one is well known, otherwise a short everyday line.
    static const std::vector<FontScript> table{
        {QStringLiteral("latin"), QStringLiteral("Latin"), QStringLiteral("Latin"), QStringLiteral("en"),
         QStringLiteral("The quick brown fox jumps over the lazy dog")},
        {QStringLiteral("latinExtended"), QStringLiteral("Latin (Central European)"),
         QStringLiteral("Latin (Orta Avrupa)"), QStringLiteral("cs"),
         QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy")},
        {QStringLiteral("vietnamese"), QStringLiteral("Vietnamese"), QStringLiteral("Vietnamca"), QStringLiteral("vi"),
         QStringLiteral("Tiếng Việt có dấu: ắ ằ ẳ ẵ ặ ố ồ ổ ỗ ộ")},
        {QStringLiteral("cyrillic"), QStringLiteral("Cyrillic"), QStringLiteral("Kiril"), QStringLiteral("ru"),
         QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю")},
        {QStringLiteral("greek"), QStringLiteral("Greek"), QStringLiteral("Yunan"), QStringLiteral("el"),
         QStringLiteral("Ξεσκεπάζω την ψυχοφθόρα βδελυγμία")},
        {QStringLiteral("armenian"), QStringLiteral("Armenian"), QStringLiteral("Ermeni"), QStringLiteral("hy"),
         QStringLiteral("Բարեւ, աշխարհ")},
        {QStringLiteral("georgian"), QStringLiteral("Georgian"), QStringLiteral("Gürcü"), QStringLiteral("ka"),
         QStringLiteral("გამარჯობა, მსოფლიო")},
        {QStringLiteral("arabic"), QStringLiteral("Arabic"), QStringLiteral("Arap"), QStringLiteral("ar"),
         QStringLiteral("نص حكيم له سر قاطع وذو شأن عظيم")},
        {QStringLiteral("hebrew"), QStringLiteral("Hebrew"), QStringLiteral("İbrani"), QStringLiteral("he"),
         QStringLiteral("דג סקרן שט בים מאוכזב ולפתע מצא חברה")},
        {QStringLiteral("devanagari"), QStringLiteral("Devanagari"), QStringLiteral("Devanagari"), QStringLiteral("hi"),
         QStringLiteral("नमस्ते दुनिया — हिन्दी देवनागरी लिपि में")},
        {QStringLiteral("bengali"), QStringLiteral("Bengali"), QStringLiteral("Bengal"), QStringLiteral("bn"),
         QStringLiteral("আমি বাংলায় গান গাই")},
        {QStringLiteral("tamil"), QStringLiteral("Tamil"), QStringLiteral("Tamil"), QStringLiteral("ta"),
         QStringLiteral("யாமறிந்த மொழிகளிலே தமிழ்மொழி போல்")},
        {QStringLiteral("thai"), QStringLiteral("Thai"), QStringLiteral("Tay"), QStringLiteral("th"),
         QStringLiteral("เป็นมนุษย์สุดประเสริฐเลิศคุณค่า")},
        {QStringLiteral("chineseSimplified"), QStringLiteral("Chinese (Simplified)"),
         QStringLiteral("Çince (Basitleştirilmiş)"), QStringLiteral("zh-cn"),
         QStringLiteral("天地玄黄，宇宙洪荒。日月盈昃，辰宿列张。")},
        {QStringLiteral("chineseTraditional"), QStringLiteral("Chinese (Traditional)"),
         QStringLiteral("Çince (Geleneksel)"), QStringLiteral("zh-tw"),
         QStringLiteral("天地玄黃，宇宙洪荒。日月盈昃，辰宿列張。")},
        {QStringLiteral("japanese"), QStringLiteral("Japanese"), QStringLiteral("Japonca"), QStringLiteral("ja"),
         QStringLiteral("いろはにほへと ちりぬるを 色は匂へど")},
        {QStringLiteral("korean"), QStringLiteral("Korean"), QStringLiteral("Korece"), QStringLiteral("ko"),
         QStringLiteral("다람쥐 헌 쳇바퀴에 타고파")},
    };
    return table;
}

std::optional<FontScript> scriptForLanguage(const QString& language)
{
    for (const FontScript& script : scripts()) {
        if (script.language.compare(language, Qt::CaseInsensitive) == 0) {
            return script;
        }
    }
    return std::nullopt;
}

bool isKnownLanguage(const QString& language)
{
    const QByteArray wanted = language.trimmed().toLower().toUtf8();
    if (wanted.isEmpty()) {
        return false;
    }
    const FcPtr<FcStrSet> languages(FcGetLangs());
    return languages && FcStrSetMember(languages.get(), reinterpret_cast<const FcChar8*>(wanted.constData()));
}

std::optional<QSet<QString>> familiesCoveringLanguage(const QString& language)
{
    if (!isKnownLanguage(language)) {
        return std::nullopt;
    }
    const QByteArray code = language.trimmed().toLower().toUtf8();
    const FcPtr<FcConfig> config = currentConfig();
    const FcPtr<FcPattern> pattern(FcPatternCreate());
    const FcPtr<FcLangSet> languages(FcLangSetCreate());
    FcLangSetAdd(languages.get(), reinterpret_cast<const FcChar8*>(code.constData()));
    FcPatternAddLangSet(pattern.get(), FC_LANG, languages.get());
    const FcPtr<FcObjectSet> objects(FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr)));
    const FcPtr<FcFontSet> fonts(FcFontList(config.get(), pattern.get(), objects.get()));
    QSet<QString> families;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr) {
            families.insert(QString::fromUtf8(reinterpret_cast<const char*>(family)));
        }
    }
    return families;
}

std::vector<FontFamilyRecord> keepCovering(const std::vector<FontFamilyRecord>& families, const QSet<QString>& covering)
{
    std::vector<FontFamilyRecord> kept;
    for (const FontFamilyRecord& family : families) {
        if (covering.contains(family.familyName)) {
            kept.push_back(family);
        }
    }
    return kept;
}

} // namespace FontScriptCoverage
