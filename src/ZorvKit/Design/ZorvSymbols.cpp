/*
 * Turns symbol names into drawings in two steps: a name is looked up in a constant table for its
 * code point, and the code point's outline is taken once from the embedded font and kept. Icons,
 * pixmaps and direct painting all end in paint(), which scales that outline into the target
 * rectangle and fills it with the tint. The outline store sits behind a mutex, so it can be filled
 * from a warm-up thread. The QFont functions take a separate route, registering the same font file
 * with the application's font database.
 */
#include "ZorvSymbols.h"

#include "ZorvDrawnIconEngine.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <mutex>

// Resources of a static library are registered by hand, outside any namespace.
static void initKitUIResources()
{
    // Has to run before the font's resource path is opened; both outlineFor and loadedFamily call
    // it first.
    Q_INIT_RESOURCE(zorvkitui);
}

namespace {

// Several names may share a glyph, as "eye" and "eye.fill" do; they then share one stored outline
// too, since outlines are keyed by code point.
struct SymbolEntry
{
    const char* name;
    char32_t glyph; // Material Design Icons code point; the icon's name follows in the comment
};

// System symbol names used by the views, each mapped to the closest icon of the font.
constexpr SymbolEntry kSymbols[] = {
    {"ruler.fill", 0xF46D},                                      // ruler
    {"ruler", 0xF46D},                                           // ruler
    {"eyedropper", 0xF20A},                                      // eyedropper
    {"eyedropper.halffull", 0xF20B},                             // eyedropper-variant
    {"grid", 0xF2C1},                                            // grid
    {"square.grid.2x2.fill", 0xF570},                            // view-grid
    {"textformat", 0xF284},                                      // format-text
    {"macbook.and.iphone", 0xF121},                              // cellphone-link
    {"gearshape.fill", 0xF493},                                  // settings
    {"laptopcomputer", 0xF322},                                  // laptop
    {"iphone", 0xF11C},                                          // cellphone
    {"ipad.landscape", 0xF4F6},                                  // tablet
    {"macwindow", 0xF614},                                       // application
    {"terminal", 0xF18D},                                        // console
    {"rectangle.portrait.on.rectangle.portrait.angled", 0xF638}, // cards
    {"checkmark", 0xF12C},                                       // check
    {"checkmark.circle.fill", 0xF5E0},                           // check-circle
    {"exclamationmark.triangle.fill", 0xF026},                   // alert
    {"bubble.left.and.exclamationmark.bubble.right", 0xF17D},    // comment-alert
    {"slider.horizontal.3", 0xF62E},                             // tune
    {"command", 0xF633},                                         // apple-keyboard-command
    {"doc.on.doc", 0xF18F},                                      // content-copy
    {"doc.on.clipboard", 0xF14D},                                // clipboard-outline
    {"arrow.left.arrow.right", 0xF4E1},                          // swap-horizontal
    {"bookmark.fill", 0xF0C0},                                   // bookmark
    {"eye", 0xF208},                                             // eye
    {"eye.fill", 0xF208},                                        // eye
    {"photo", 0xF2E9},                                           // image
    {"photo.badge.exclamationmark", 0xF2ED},                     // image-broken
    {"doc.questionmark", 0xF21E},                                // file-find
    {"photo.badge.plus", 0xF2EB},                                // image-area
    {"square.and.arrow.down.fill", 0xF1DA},                      // download
    {"xmark", 0xF156},                                           // close
    {"xmark.circle.fill", 0xF159},                               // close-circle
    {"plus", 0xF415},                                            // plus
    {"trash", 0xF1C0},                                           // delete
    {"scope", 0xF1A4},                                           // crosshairs-gps
    {"magnifyingglass", 0xF349},                                 // magnify
    {"star", 0xF4D2},                                            // star-outline
    {"star.fill", 0xF4CE},                                       // star
    {"tag", 0xF4FC},                                             // tag-outline
    {"tag.fill", 0xF4F9},                                        // tag
    {"folder", 0xF256},                                          // folder-outline
    {"folder.fill", 0xF24B},                                     // folder
    {"chevron.left.forwardslash.chevron.right", 0xF174},         // code-tags
    {"sparkles", 0xF2F1},                                        // image-filter-center-focus
    {"arrow.clockwise", 0xF450},                                 // refresh
    {"chevron.down", 0xF140},                                    // chevron-down
    {"globe", 0xF5CA},                                           // translate
    {"paintpalette", 0xF3D8},                                    // palette
    {"info.circle", 0xF2FD},                                     // information-outline
    {"keyboard", 0xF30C},                                        // keyboard
    {"photo.on.rectangle", 0xF2F9},                              // image-multiple
    {"square.and.arrow.down", 0xF193},                           // content-save
    {"ellipsis", 0xF1D8},                                        // dots-horizontal
    {"circle.fill", 0xF12F},                                     // checkbox-blank-circle
    {"photo.stack", 0xF2F9},                                     // image-multiple
    {"cpu", 0xF35B},                                             // memory
    {"sidebar.right", 0xF56D},                                   // view-column
    {"laptopcomputer.and.iphone", 0xF121},                       // cellphone-link
};

// Built on first use, which the language makes safe across threads, and only read afterwards, so
// lookups need no lock. If a name stood twice in kSymbols, the later entry would win.
const QHash<QString, char32_t>& table()
{
    static const QHash<QString, char32_t> map = [] {
        QHash<QString, char32_t> m;
        for (const SymbolEntry& entry : kSymbols) {
            m.insert(QString::fromLatin1(entry.name), entry.glyph);
        }
        return m;
    }();
    return map;
}

// One outline per glyph, taken once from the font at a fixed size and scaled when drawn: every
// size and tint then costs a path fill instead of a font engine of its own.
constexpr qreal kOutlineSize = 64;

struct GlyphOutline
{
    QPainterPath path;
    QRectF box; // advance × line height, in the outline's units
};

// Returns the outline for a code point, taking it from the font on the first request. A null
// result means the font could not be loaded; a glyph the font lacks does not give null but an
// outline that paint() may find empty.
const GlyphOutline* outlineFor(char32_t code)
{
    static QMutex lock;
    static QHash<char32_t, GlyphOutline> outlines;
    static QRawFont raw;
    const QMutexLocker locker(&lock);
    // The raw font is loaded by whichever call comes first, under the lock. After a failure it
    // stays invalid, so the next call tries again.
    if (!raw.isValid()) {
        initKitUIResources();
        QFile file(QStringLiteral(":/zorvkitui/materialdesignicons-webfont.ttf"));
        if (!file.open(QIODevice::ReadOnly)) {
            return nullptr;
        }
        // Without hinting the outline keeps its true shape; hinting would fit it to the pixel grid
        // at 64 pixels, which is wrong at every other size it is scaled to.
        raw.loadFromData(file.readAll(), kOutlineSize, QFont::PreferNoHinting);
        if (!raw.isValid()) {
            return nullptr;
        }
    }
    auto it = outlines.find(code);
    if (it == outlines.end()) {
        const QString text = QString::fromUcs4(&code, 1);
        const QList<quint32> indexes = raw.glyphIndexesForString(text);
        GlyphOutline outline;
        // With no glyph index the outline stays empty and is stored all the same, so the font is
        // not asked again and paint() draws nothing.
        if (!indexes.isEmpty()) {
            outline.path = raw.pathForGlyph(indexes.front());
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
            const qreal advance = advances.isEmpty() ? kOutlineSize : advances.front().x();
            // The baseline lies at y = 0 and y grows downwards, so the box starts at minus the
            // ascent. With an ascent of 56 and a descent of 8 it would run from -56 to 8, 64 units
            // high.
            outline.box = QRectF(0, -raw.ascent(), advance, raw.ascent() + raw.descent());
        }
        it = outlines.insert(code, outline);
    }
    return &*it;
}

// Registers the font with the application once and remembers its family name. A failed
// registration leaves the name empty for the rest of the process, unlike outlineFor, which tries
// again.
QString loadedFamily()
{
    static std::once_flag once;
    static QString family;
    std::call_once(once, [] {
        initKitUIResources();
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/zorvkitui/materialdesignicons-webfont.ttf"));
        // addApplicationFont reports failure as -1; the empty list then makes value(0) an empty
        // string instead of reading out of range.
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        family = families.value(0);
    });
    return family;
}

// A symbol in one tint; the six copy buttons and the four contrast badges share their pixmaps.
class SymbolIconEngine final : public ZorvDrawnIconEngine
{
public:
    // The key joins the name and the tint as eight hex digits, alpha first: "star" in opaque red
    // gives "zorv-symbol/star/ffff0000". The base class is initialised before the members, so the
    // name is still whole when the key is built and is moved only afterwards.
    SymbolIconEngine(QString symbolName, QColor tint, int logicalSize)
        : ZorvDrawnIconEngine(
              QSize(logicalSize, logicalSize),
              QStringLiteral("zorv-symbol/%1/%2").arg(symbolName).arg(tint.rgba(), 8, 16, QLatin1Char('0'))),
          m_symbolName(std::move(symbolName)), m_tint(tint)
    {
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(m_symbolName, m_tint, largest().width()); }
    QString key() const override { return QStringLiteral("ZorvSymbol"); }

protected:
    // Goes through the public paint(), so an icon looks the same as a symbol painted directly.
    void draw(QPainter& painter, const QRectF& box) const override
    {
        ZorvSymbols::paint(painter, box, m_symbolName, m_tint);
    }

private:
    QString m_symbolName;
    QColor m_tint;
};

} // namespace

namespace ZorvSymbols {

std::optional<char32_t> glyph(const QString& symbolName)
{
    const auto it = table().constFind(symbolName);
    if (it == table().constEnd()) {
        return std::nullopt;
    }
    return *it;
}

// Sorted because a hash yields its keys in no dependable order.
QStringList knownNames()
{
    QStringList names = table().keys();
    names.sort();
    return names;
}

bool isFontAvailable()
{
    return !loadedFamily().isEmpty();
}

// The size is raised to at least 1, as Qt does not accept a pixel size of zero or less. Font
// merging is off so that a missing glyph is not borrowed from another font.
QFont font(int pixelSize)
{
    QFont f(loadedFamily());
    f.setPixelSize(std::max(1, pixelSize));
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Unknown names, empty rectangles and missing outlines leave the painter untouched.
void paint(QPainter& painter, const QRectF& rect, const QString& symbolName, const QColor& tint)
{
    const std::optional<char32_t> code = glyph(symbolName);
    if (!code || rect.isEmpty()) {
        return;
    }
    const GlyphOutline* outline = outlineFor(*code);
    if (!outline || outline->path.isEmpty() || outline->box.isEmpty()) {
        return;
    }
    // The glyph's line box is centred in `rect` at the size a font of rect's height would give.
    const qreal pixelSize = std::lround(std::min(rect.width(), rect.height()));
    // The shorter side, rounded to whole pixels, sets the size: a rectangle of 20 × 17.6 gives 18,
    // and 18 / 64 is a scale of 0.28125.
    const qreal scale = pixelSize / kOutlineSize;
    const QSizeF box = outline->box.size() * scale;
    // Keeps the caller's transform and render hints from being changed by the drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to where the glyph's baseline starts. For a box 64 × 64 with its top at
    // -56, drawn into 16 × 16 at the origin, the scale is 0.25 and y becomes 8 - 8 + 14 = 14, so
    // the scaled box covers 0 to 16. The translation must come before the scaling, because its
    // distances are in the units of `rect`.
    painter.translate(rect.center().x() - box.width() / 2 - outline->box.left() * scale,
                      rect.center().y() - box.height() / 2 - outline->box.top() * scale);
    painter.scale(scale, scale);
    painter.fillPath(outline->path, tint);
    painter.restore();
}

// Asks a short-lived engine, so that this pixmap and an icon of the same symbol and tint use the
// same key and drawing code.
QPixmap pixmap(const QString& symbolName, const QColor& tint, int logicalSize, qreal devicePixelRatio)
{
    return SymbolIconEngine(symbolName, tint, logicalSize)
        .drawnPixmap(QSize(logicalSize, logicalSize), devicePixelRatio);
}

// Each outlineFor call takes and releases the lock by itself, so another thread that needs a
// symbol waits for one glyph at most, not for the whole table. Names sharing a glyph find it done.
void prepareOutlines()
{
    for (const SymbolEntry& entry : kSymbols) {
        outlineFor(entry.glyph);
    }
}

// The QIcon takes ownership of the engine.
QIcon icon(const QString& symbolName, const QColor& tint, int logicalSize)
{
    return QIcon(new SymbolIconEngine(symbolName, tint, logicalSize));
}

} // namespace ZorvSymbols
