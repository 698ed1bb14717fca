/*
 * Gives OpenType feature tags an English or Turkish label, puts them in listing order, and tells
 * which ones belong to the shaper and which are on by default. One table drives both labels and
 * order: a tag's row is also its sort position, so moving a row reorders the list. Tags missing
 * from the table are tried as numbered stylistic sets and then as character variants; whatever
 * remains has an empty label and sorts last. Tags are compared exactly, including letter case.
 */
#include "OpenTypeFeatureNames.h"

#include <QSet>

#include <array>
#include <optional>

namespace {

// A tag with its label in both languages. The texts are UTF-8, as the Turkish ones need letters
// outside Latin-1.
struct KnownFeature
{
    const char* tag;
    const char* en;
    const char* tr;
};

// Grouped as a type specimen reads them: ligatures and alternates, figures, letter case, the rest.
const std::array kKnown{
    KnownFeature{"liga", "Standard Ligatures", "Standart Bitişik Harfler"},
    KnownFeature{"clig", "Contextual Ligatures", "Bağlamsal Bitişik Harfler"},
    KnownFeature{"dlig", "Discretionary Ligatures", "İsteğe Bağlı Bitişik Harfler"},
    KnownFeature{"hlig", "Historical Ligatures", "Tarihsel Bitişik Harfler"},
    KnownFeature{"calt", "Contextual Alternates", "Bağlamsal Alternatifler"},
    KnownFeature{"kern", "Kerning", "Harf Aralığı Düzeltme"},
    KnownFeature{"salt", "Stylistic Alternates", "Stilistik Alternatifler"},
    KnownFeature{"swsh", "Swash", "Kuyruklu Harfler"},
    KnownFeature{"cswh", "Contextual Swash", "Bağlamsal Kuyruklu Harfler"},
    KnownFeature{"hist", "Historical Forms", "Tarihsel Biçimler"},
    KnownFeature{"titl", "Titling", "Başlık Biçimleri"},
    KnownFeature{"ornm", "Ornaments", "Süslemeler"},
    KnownFeature{"tnum", "Tabular Figures", "Tablo Rakamları"},
    KnownFeature{"pnum", "Proportional Figures", "Orantılı Rakamlar"},
    KnownFeature{"onum", "Oldstyle Figures", "Eski Stil Rakamlar"},
    KnownFeature{"lnum", "Lining Figures", "Hizalı Rakamlar"},
    KnownFeature{"zero", "Slashed Zero", "Çizgili Sıfır"},
    KnownFeature{"frac", "Fractions", "Kesirler"},
    KnownFeature{"afrc", "Alternative Fractions", "Alternatif Kesirler"},
    KnownFeature{"numr", "Numerators", "Paylar"},
    KnownFeature{"dnom", "Denominators", "Paydalar"},
    KnownFeature{"sups", "Superscript", "Üst Simge"},
    KnownFeature{"subs", "Subscript", "Alt Simge"},
    KnownFeature{"sinf", "Scientific Inferiors", "Bilimsel Alt Simgeler"},
    KnownFeature{"ordn", "Ordinals", "Sıra Göstergeleri"},
    KnownFeature{"smcp", "Small Capitals", "Küçük Büyük Harfler"},
    KnownFeature{"c2sc", "Capitals to Small Capitals", "Büyük Harften Küçük Büyük Harfe"},
    KnownFeature{"pcap", "Petite Capitals", "Minik Büyük Harfler"},
    KnownFeature{"c2pc", "Capitals to Petite Capitals", "Büyük Harften Minik Büyük Harfe"},
    KnownFeature{"unic", "Unicase", "Tek Boy Harfler"},
    KnownFeature{"case", "Case-Sensitive Forms", "Büyük Harfe Uygun Biçimler"},
    KnownFeature{"cpsp", "Capital Spacing", "Büyük Harf Aralığı"},
    KnownFeature{"ital", "Italics", "İtalikler"},
    KnownFeature{"jalt", "Justification Alternates", "İki Yana Yaslama Alternatifleri"},
    KnownFeature{"mgrk", "Mathematical Greek", "Matematiksel Yunan Harfleri"},
};

// Returns the row number instead of the row because label() needs the texts and rank() needs the
// position. A linear search is enough for a table this short.
std::optional<std::size_t> knownIndex(const QString& tag)
{
    for (std::size_t i = 0; i < kKnown.size(); ++i) {
        if (tag == QLatin1String(kKnown[i].tag)) {
            return i;
        }
    }
    return std::nullopt;
}

// "ss07" → 7, "cv12" → 12, for the given prefix; nothing for any other tag.
std::optional<int> numbered(const QString& tag, const char* prefix)
{
    // The prefix has to be two characters long, since the number is read from the third character
    // on.
    if (tag.size() != 4 || !tag.startsWith(QLatin1String(prefix))) {
        return std::nullopt;
    }
    bool ok = false;
    const int number = tag.mid(2).toInt(&ok);
    // Refuses tags that only look numbered: "ssty" has the right prefix and length, but "ty" is
    // not a number, and "ss00" fails because counting starts at 1.
    return ok && number >= 1 ? std::optional<int>(number) : std::nullopt;
}

// Tries the table first, then the numbered families. An empty string means that the tag has no
// label, so callers can test for that.
QString label(const QString& tag, bool turkish)
{
    // Tests whether an index was found, not its value, so "liga" at index 0 counts as found.
    if (const auto index = knownIndex(tag)) {
        return QString::fromUtf8(turkish ? kKnown[*index].tr : kKnown[*index].en);
    }
    // Stylistic sets are labelled up to 20. "ss21" passes numbered() but not this limit, does not
    // match the "cv" prefix either, and ends with an empty label.
    if (const auto set = numbered(tag, "ss"); set && *set <= 20) {
        return (turkish ? QStringLiteral("Stilistik Set %1") : QStringLiteral("Stylistic Set %1")).arg(*set);
    }
    // Two digits follow the prefix, so this covers "cv01" to "cv99"; the label shows the number
    // without its leading zero.
    if (const auto variant = numbered(tag, "cv")) {
        return (turkish ? QStringLiteral("Karakter Varyantı %1") : QStringLiteral("Character Variant %1"))
            .arg(*variant);
    }
    return QString();
}

// The order group of a tag, then its place inside it.
std::pair<int, int> rank(const QString& tag)
{
    // Known tags form group 0 and keep their table order: "tnum" is at index 12 and ranks {0, 12},
    // after "liga" with {0, 0}.
    if (const auto index = knownIndex(tag)) {
        return {0, static_cast<int>(*index)};
    }
    // Sorting by number, with no upper limit here: "ss07" ranks {1, 7}, and "ss21" still stands
    // among the sets although it has no label.
    if (const auto set = numbered(tag, "ss")) {
        return {1, *set};
    }
    if (const auto variant = numbered(tag, "cv")) {
        return {2, *variant};
    }
    // All remaining tags share this rank, which leaves their order to the tie-break in
    // listsBefore.
    return {3, 0};
}

} // namespace

namespace OpenTypeFeatureNames {

QString labelEN(const QString& tag)
{
    return label(tag, false);
}

QString labelTR(const QString& tag)
{
    return label(tag, true);
}

// True for tags that text shaping applies by itself or that the specimen has no use for. None of
// them is in kKnown or matches a numbered family, so the label functions return an empty string
// for them.
bool isShaperOnly(const QString& tag)
{
    // Built on the first call and then reused, so later calls cost only a hash lookup.
    static const QSet<QString> shaperOnly{
        // every script: composition, localised forms, marks, required ligatures and variants
        QStringLiteral("aalt"),
        QStringLiteral("ccmp"),
        QStringLiteral("locl"),
        QStringLiteral("mark"),
        QStringLiteral("mkmk"),
        QStringLiteral("rlig"),
        QStringLiteral("rclt"),
        QStringLiteral("rvrn"),
        QStringLiteral("curs"),
        QStringLiteral("dist"),
        QStringLiteral("size"),
        QStringLiteral("ssty"),
        QStringLiteral("dtls"),
        QStringLiteral("flac"),
        QStringLiteral("ltra"),
        QStringLiteral("ltrm"),
        QStringLiteral("rtla"),
        QStringLiteral("rtlm"),
        QStringLiteral("stch"),
        // joining scripts
        QStringLiteral("init"),
        QStringLiteral("medi"),
        QStringLiteral("med2"),
        QStringLiteral("fina"),
        QStringLiteral("fin2"),
        QStringLiteral("fin3"),
        QStringLiteral("isol"),
        QStringLiteral("mset"),
        // Indic and other complex scripts
        QStringLiteral("abvf"),
        QStringLiteral("abvm"),
        QStringLiteral("abvs"),
        QStringLiteral("akhn"),
        QStringLiteral("blwf"),
        QStringLiteral("blwm"),
        QStringLiteral("blws"),
        QStringLiteral("cfar"),
        QStringLiteral("cjct"),
        QStringLiteral("half"),
        QStringLiteral("haln"),
        QStringLiteral("nukt"),
        QStringLiteral("pref"),
        QStringLiteral("pres"),
        QStringLiteral("pstf"),
        QStringLiteral("psts"),
        QStringLiteral("rkrf"),
        QStringLiteral("rphf"),
        QStringLiteral("vatu"),
        // Hangul jamo
        QStringLiteral("ljmo"),
        QStringLiteral("vjmo"),
        QStringLiteral("tjmo"),
        // vertical text, which the specimen does not set
        QStringLiteral("vert"),
        QStringLiteral("vrt2"),
        QStringLiteral("vrtr"),
        QStringLiteral("vkrn"),
        QStringLiteral("vpal"),
        QStringLiteral("vhal"),
        QStringLiteral("valt"),
    };
    return shaperOnly.contains(tag);
}

// Names only features that also have a label. Shaper-only tags return false here, so this is not a
// full list of what a shaper applies.
bool isOnByDefault(const QString& tag)
{
    return tag == QLatin1String("liga") || tag == QLatin1String("clig") || tag == QLatin1String("calt") ||
           tag == QLatin1String("kern");
}

// A strict ordering fit for std::sort: equal tags return false in both directions. For example
// "kern" comes before "ss02", then "ss10", then "cv01", and unknown tags follow.
bool listsBefore(const QString& left, const QString& right)
{
    const auto a = rank(left);
    const auto b = rank(right);
    // Pairs compare by group first and by place only within the same group.
    if (a != b) {
        return a < b;
    }
    // Reached when the ranks are equal, as for two unknown tags, which are then ordered by their
    // character codes so that the result does not depend on the input order.
    return left < right;
}

} // namespace OpenTypeFeatureNames
