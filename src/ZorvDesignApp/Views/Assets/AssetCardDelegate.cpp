#include "AssetCardDelegate.h"

#include "ZorvDesignApp/ViewModels/AssetGridModel.h"
#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvProductPalette.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QPainter>
#include <QPainterPath>

namespace {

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

AssetCardDelegate::AssetCardDelegate(DesignStudioViewModel& viewModel, const AssetGridModel& model,
                                     std::function<QImage(const QString&)> thumbnail, QObject* parent)
    : QStyledItemDelegate(parent), m_viewModel(viewModel), m_model(model), m_thumbnail(std::move(thumbnail))
{
}

QString AssetCardDelegate::similarityBadge(double percent, bool usedVisionAI)
{
    return QString::asprintf("%.0f%% ", percent) + (usedVisionAI ? QStringLiteral("AI") : QStringLiteral("CLR"));
}

QSize AssetCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {m_cardWidth + gap, cardHeight + gap};
}

void AssetCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.row() >= m_model.rowCount()) {
        return;
    }
    const AssetGridEntry& entry = m_model.item(index.row());
    const DesignAssetItem& asset = entry.asset();
    const QRectF card(option.rect.left(), option.rect.top(), m_cardWidth, cardHeight);
    const QColor accent = ZorvProductPalette(ZorvProductPalette::deepCrimson).accentColor();
    const bool selected = m_viewModel.selectedAssetID() == asset.id;
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter->fillPath(shape, hovered || selected ? ZorvGlassTokens::surface2() : ZorvGlassTokens::surface1());
    painter->setPen(QPen(selected ? accent : ZorvGlassTokens::borderSubtle(), selected ? 2 : 1));
    painter->drawPath(shape);

    // Thumbnail well.
    const QRectF well(card.left() + 8, card.top() + 8, card.width() - 16, thumbnailHeight);
    QPainterPath wellShape;
    wellShape.addRoundedRect(well, 9, 9);
    painter->fillPath(wellShape, QColor(0, 0, 0, 60));
    const QImage image = m_thumbnail(asset.filePath);
    if (!image.isNull()) {
        const qreal ratio = image.devicePixelRatio();
        QSizeF shown = QSizeF(image.size()) / ratio;
        shown.scale(well.size(), Qt::KeepAspectRatio);
        const QRectF target(well.center().x() - shown.width() / 2, well.center().y() - shown.height() / 2, shown.width(),
                            shown.height());
        painter->save();
        painter->setClipPath(wellShape);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, image);
        painter->restore();
    } else {
        const QString symbol = asset.format == DesignAssetFormat::svg ? QStringLiteral("chevron.left.forwardslash.chevron.right")
                                                                      : QStringLiteral("photo");
        ZorvSymbols::paint(*painter, QRectF(well.center() - QPointF(16, 16), QSizeF(32, 32)), symbol, ZorvGlassTokens::textMuted());
    }

    // Badges.
    qreal y = well.bottom() + 8;
    qreal x = card.left() + 10;
    const QFont badgeFont = zorvMonoFont(10, QFont::Bold);
    const QFontMetrics badgeMetrics(badgeFont);
    const QString format = DesignAssetFormatCases::displayBadge(asset.format);
    const qreal formatWidth = badgeMetrics.horizontalAdvance(format) + 10;
    drawBadge(*painter, QRectF(x, y, formatWidth, 16), format, ZorvGlassTokens::accentCyan(), badgeFont);
    x += formatWidth + 6;
    if (entry.similarityPercent) {
        const QString similarity = similarityBadge(*entry.similarityPercent, entry.usedVisionAI);
        const qreal width = badgeMetrics.horizontalAdvance(similarity) + 10;
        drawBadge(*painter, QRectF(x, y, width, 16), similarity,
                  entry.usedVisionAI ? ZorvGlassTokens::accentViolet() : ZorvGlassTokens::warning(), badgeFont);
    }

    // Name and size.
    y += 22;
    const QRectF textArea(card.left() + 10, y, card.width() - 20, 18);
    const QFont nameFont = zorvUIFont(12, QFont::DemiBold);
    painter->setFont(nameFont);
    painter->setPen(ZorvGlassTokens::textPrimary());
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont).elidedText(asset.name, Qt::ElideMiddle, static_cast<int>(textArea.width())));
    y += 18;
    painter->setFont(zorvMonoFont(11));
    painter->setPen(ZorvGlassTokens::textMuted());
    painter->drawText(QRectF(textArea.left(), y, textArea.width(), 16), Qt::AlignLeft | Qt::AlignVCenter, asset.dimensionsText());

    // Palette dots.
    y += 22;
    x = card.left() + 10;
    const int dots = std::min<int>(5, static_cast<int>(asset.dominantHexColors.size()));
    for (int i = 0; i < dots; ++i) {
        const std::optional<DesignRGBColor> color = DesignRGBColor::fromHex(asset.dominantHexColors[i]);
        painter->setBrush(color ? color->qColor() : DesignRGBColor::zorvCrimson.qColor());
        painter->setPen(QPen(ZorvGlassTokens::borderStrong(), 1));
        painter->drawEllipse(QRectF(x + 0.5, y + 0.5, 11, 11));
        x += 16;
    }
    painter->restore();
}
