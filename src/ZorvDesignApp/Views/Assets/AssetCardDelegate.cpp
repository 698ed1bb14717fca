/*
 * Paints one asset card per index, reading its data through model roles. paint() works from the
 * back to the front and from the top down: card chrome, thumbnail or placeholder, badges, name,
 * size, palette dots, then the focus ring. Chrome and format badges are kept as pixmaps and
 * dropped together when the card width or pixel ratio changes; chrome() makes that check, so it
 * has to run before the badge cache is read. sizeHint() and paint() share the same height helpers,
 * which keeps cell and drawing in step.
 */
#include "AssetCardDelegate.h"

#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetGridModel.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvProductPalette.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The plate is the tint at alpha 46 of 255, about 18%, under text in the full tint. Pen, brush and
// font stay changed afterwards, so the caller sets its own again.
void drawBadge(QPainter& painter, const QRectF& plate, const QString& text, const QColor& tint, const QFont& font)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(tint.red(), tint.green(), tint.blue(), 46));
    painter.drawRoundedRect(plate, 4, 4);
    painter.setPen(tint);
    painter.setFont(font);
    painter.drawText(plate, Qt::AlignCenter, text);
}

} // namespace

// Both metrics are built from font members. Members are initialised in the order the class
// declares them, so the fonts have to stay declared above the metrics.
AssetCardDelegate::AssetCardDelegate(AssetLibraryViewModel& viewModel,
                                     std::function<Thumbnail(const QString&, QSize)> thumbnail, QObject* parent)
    : QStyledItemDelegate(parent), m_viewModel(viewModel), m_thumbnail(std::move(thumbnail)),
      m_badgeFont(zorvMonoFont(10, QFont::Bold)), m_nameFont(zorvUIFont(12, QFont::DemiBold)),
      m_sizeFont(zorvMonoFont(11)), m_placeholderFont(zorvUIFont(11, QFont::Medium)), m_badgeMetrics(m_badgeFont),
      m_nameMetrics(m_nameFont)
{
}

QString AssetCardDelegate::similarityBadge(double percent, bool usedVisionAI)
{
    // The percentage is rounded to a whole number: 86.6 with vision gives "87% AI".
    return QString::asprintf("%.0f%% ", percent) + (usedVisionAI ? QStringLiteral("AI") : QStringLiteral("CLR"));
}

int AssetCardDelegate::badgeHeight()
{
    return zorvTextPixels(16);
}
int AssetCardDelegate::nameLineHeight()
{
    return zorvTextPixels(18);
}
int AssetCardDelegate::sizeLineHeight()
{
    return zorvTextPixels(16);
}

// The fixed 162 is 8 above the well, 118 of well, gaps of 8, 6 and 6, 12 for the dots and 4 below
// them. A gap changed in paint() has to be changed here too, or the dots shift against the card's
// lower edge.
int AssetCardDelegate::cardHeight()
{
    // 212 at 96 DPI: thumbnail, badges, name, size and the palette dots with their margins.
    return 162 + badgeHeight() + nameLineHeight() + sizeLineHeight();
}

QSize AssetCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The card is drawn at the cell's top left, so the gap falls to its right and below it. A 180
    // wide card at 96 DPI gets a cell of 192 by 224.
    return {m_cardWidth + gap, cardHeight() + gap};
}

// Draws a state's pixmap on first use and returns it from the cache after that. The state indexes
// a three-entry array unchecked, so it must be 0, 1 or 2.
const QPixmap& AssetCardDelegate::chrome(int state, qreal ratio) const
{
    // The width shapes the chrome, and the ratio shapes both the chrome and the format badges, so
    // both caches are emptied here.
    if (m_chromeWidth != m_cardWidth || m_chromeRatio != ratio) {
        for (QPixmap& pixmap : m_chrome) {
            pixmap = QPixmap();
        }
        m_formatBadges.clear();
        m_chromeWidth = m_cardWidth;
        m_chromeRatio = ratio;
    }
    QPixmap& pixmap = m_chrome[state];
    if (pixmap.isNull()) {
        // The card and its empty thumbnail well, the same for every card of one state.
        pixmap = QPixmap((QSizeF(m_cardWidth, cardHeight()) * ratio).toSize());
        // The pixmap is sized in device pixels, 270 by 318 for a 180 by 212 card at ratio 1.5.
        // With the ratio set, the painting below can go on in card units.
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap starts with undefined contents, and the corners outside the rounded shape
        // are never painted.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card(0, 0, m_cardWidth, cardHeight());
        QPainterPath shape;
        // A pen is centred on its path, so the half unit inset keeps the 1 wide border whole
        // instead of cutting it at the pixmap's edge.
        shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        const bool selected = state == 2;
        painter.fillPath(shape, state == 0 ? ZorvGlassTokens::surface1() : ZorvGlassTokens::surface2());
        painter.setPen(QPen(selected ? ZorvProductPalette(ZorvProductPalette::deepCrimson).accentColor()
                                     : ZorvGlassTokens::borderSubtle(),
                            selected ? 2 : 1));
        painter.drawPath(shape);
        QPainterPath well;
        well.addRoundedRect(wellRect(card), wellRadius, wellRadius);
        painter.fillPath(well, QColor(0, 0, 0, 60));
    }
    return pixmap;
}

QRectF AssetCardDelegate::wellRect(const QRectF& card)
{
    return {card.left() + 8, card.top() + 8, card.width() - 16, static_cast<qreal>(thumbnailHeight)};
}

void AssetCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid()) {
        return;
    }
    const auto format = static_cast<DesignAssetFormat>(index.data(AssetGridModel::FormatRole).toInt());
    // The width comes from m_cardWidth because option.rect also includes the gap.
    const QRectF card(option.rect.left(), option.rect.top(), m_cardWidth, cardHeight());
    const bool selected = m_viewModel.selectedAssetID() == index.data(AssetGridModel::IdRole).toUuid();
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const qreal ratio = painter->device()->devicePixelRatioF();

    // The view goes on to use this painter for other items, so the pen, brush, font and render
    // hint set below are undone at the end.
    painter->save();
    // Selected wins over hovered. This call also empties outdated format badges, so it has to stay
    // ahead of the lookup in m_formatBadges.
    painter->drawPixmap(card.topLeft(), chrome(selected ? 2 : hovered ? 1 : 0, ratio));
    const QRectF well = wellRect(card);
    // Runs on each paint, so a callback that waited for a decode would hold up scrolling; it can
    // answer loading instead.
    const Thumbnail thumbnail = m_thumbnail(index.data(AssetGridModel::FilePathRole).toString(), well.size().toSize());
    if (thumbnail.state == Thumbnail::State::ready) {
        // Drawn at its own size from the well's corner, neither scaled nor centred, which is why
        // it has to arrive fitted to the well.
        painter->drawPixmap(well.topLeft(), thumbnail.pixmap);
    } else if (thumbnail.state == Thumbnail::State::loading) {
        const QString symbol = format == DesignAssetFormat::svg
                                   ? QStringLiteral("chevron.left.forwardslash.chevron.right")
                                   : QStringLiteral("photo");
        ZorvSymbols::paint(*painter, QRectF(well.center() - QPointF(16, 16), QSizeF(32, 32)), symbol,
                           ZorvGlassTokens::textMuted());
    } else {
        // Told apart, because the mends differ: find the file again, or replace it.
        const bool missing = thumbnail.state == Thumbnail::State::missing;
        // Raised by 8 to make room for the caption. In the 118 high well the symbol covers 37 to
        // 65 and the caption 69 to 85.
        const QPointF centre = well.center() - QPointF(0, 8);
        ZorvSymbols::paint(*painter, QRectF(centre - QPointF(14, 14), QSizeF(28, 28)),
                           missing ? QStringLiteral("doc.questionmark") : QStringLiteral("photo.badge.exclamationmark"),
                           ZorvGlassTokens::textMuted());
        painter->setFont(m_placeholderFont);
        painter->setPen(ZorvGlassTokens::textMuted());
        const QString caption = missing
                                    ? m_viewModel.t(QStringLiteral("File missing"), QStringLiteral("Dosya bulunamadı"))
                                    : m_viewModel.t(QStringLiteral("Cannot be read"), QStringLiteral("Okunamıyor"));
        painter->drawText(QRectF(well.left() + 6, centre.y() + 18, well.width() - 12, 16),
                          Qt::AlignHCenter | Qt::AlignTop,
                          QFontMetrics(m_placeholderFont).elidedText(caption, Qt::ElideRight, int(well.width() - 12)));
    }
    painter->setRenderHint(QPainter::Antialiasing);

    // Badges.
    qreal y = well.bottom() + 8;
    qreal x = card.left() + 10;
    // The lookup inserts a null pixmap for a format not seen yet, and the test below fills it.
    // Later cards of that format reuse the first one's badge, so a format must have a single badge
    // text.
    QPixmap& formatBadge = m_formatBadges[static_cast<int>(format)];
    if (formatBadge.isNull()) {
        const QString text = index.data(AssetGridModel::FormatBadgeRole).toString();
        const QSizeF size(m_badgeMetrics.horizontalAdvance(text) + 10, badgeHeight());
        formatBadge = QPixmap((size * ratio).toSize());
        formatBadge.setDevicePixelRatio(ratio);
        formatBadge.fill(Qt::transparent);
        QPainter badge(&formatBadge);
        badge.setRenderHint(QPainter::Antialiasing);
        drawBadge(badge, QRectF(QPointF(0, 0), size), text, ZorvGlassTokens::accentCyan(), m_badgeFont);
    }
    painter->drawPixmap(QPointF(x, y), formatBadge);
    // The size is taken in card units; the pixmap's plain width() would move x twice as far at
    // ratio 2.
    x += formatBadge.deviceIndependentSize().width() + 6;
    // An invalid variant, not 0, means the row has no percentage and gets no second badge. This
    // badge is drawn directly, as its text differs between cards.
    if (const QVariant percent = index.data(AssetGridModel::SimilarityPercentRole); percent.isValid()) {
        const bool usedVisionAI = index.data(AssetGridModel::UsedVisionRole).toBool();
        const QString similarity = similarityBadge(percent.toDouble(), usedVisionAI);
        const qreal width = m_badgeMetrics.horizontalAdvance(similarity) + 10;
        drawBadge(*painter, QRectF(x, y, width, badgeHeight()), similarity,
                  usedVisionAI ? ZorvGlassTokens::accentViolet() : ZorvGlassTokens::warning(), m_badgeFont);
    }

    // Name and size.
    y += badgeHeight() + 6;
    const QRectF textArea(card.left() + 10, y, card.width() - 20, nameLineHeight());
    painter->setFont(m_nameFont);
    painter->setPen(ZorvGlassTokens::textPrimary());
    // Cut in the middle, so the start and the end of a long name both stay readable.
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                      m_nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle,
                                               static_cast<int>(textArea.width())));
    y += nameLineHeight();
    painter->setFont(m_sizeFont);
    painter->setPen(ZorvGlassTokens::textMuted());
    painter->drawText(QRectF(textArea.left(), y, textArea.width(), sizeLineHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(AssetGridModel::DimensionsRole).toString());

    // Palette dots.
    y += sizeLineHeight() + 6;
    x = card.left() + 10;
    painter->setPen(QPen(ZorvGlassTokens::borderStrong(), 1));
    const QStringList colors = index.data(AssetGridModel::ColorsRole).toStringList();
    // Five dots at steps of 16 take 76 units, which fits the text width of 160 on a 180 wide card.
    const int dots = std::min<int>(5, static_cast<int>(colors.size()));
    for (int i = 0; i < dots; ++i) {
        const std::optional<DesignRGBColor> color = DesignRGBColor::fromHex(colors[i]);
        // A colour that does not parse still gets a dot, in the crimson, so the later dots keep
        // their places.
        painter->setBrush(color ? color->qColor() : DesignRGBColor::zorvCrimson.qColor());
        painter->drawEllipse(QRectF(x + 0.5, y + 0.5, 11, 11));
        x += 16;
    }
    // Where the keys are, inside the card's own border (the gap beside the first column is clipped).
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QPainterPath ring;
        // The 2 wide pen covers 2.5 to 4.5 units from the card's edge, between the selection
        // border, which ends at 1.5, and the well at 8. Radius 11 at inset 3.5 shares its corner
        // centres with radius 14 at 0.5.
        ring.addRoundedRect(card.adjusted(3.5, 3.5, -3.5, -3.5), 11, 11);
        // drawPath() also fills, and the brush may still hold the last dot's colour, which would
        // cover the whole card.
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(ZorvGlassTokens::focusRing(), 2));
        painter->drawPath(ring);
    }
    painter->restore();
}
