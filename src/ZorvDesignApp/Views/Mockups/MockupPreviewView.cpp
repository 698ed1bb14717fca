/*
 * Shows the studio's latest rendered mockup and hands a dropped file to the view model. A new
 * image replaces m_image and empties m_scaled, and the next paint makes the scaled copy again at
 * the size shown. The rendering flag starts and stops the spinner animation, whose running state
 * decides whether the arc is drawn. A drop changes nothing here by itself: the picture changes
 * when the view model announces a new preview.
 */
#include "MockupPreviewView.h"

#include "ZorvDesignApp/ViewModels/MockupStudioViewModel.h"
#include "ZorvDesignApp/Views/Studio/StudioControls.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvProductPalette.h"

#include <QDragEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr qreal kCornerRadius = 12;
}

MockupPreviewView::MockupPreviewView(MockupStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_dropState(new MockupDropUIState(this))
{
    setObjectName(QStringLiteral("mockupPreview"));
    setAcceptDrops(true);
    setMinimumSize(320, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_spinner = new QVariantAnimation(this);
    m_spinner->setStartValue(0.0);
    m_spinner->setEndValue(360.0);
    m_spinner->setDuration(900);
    m_spinner->setLoopCount(-1);
    connect(m_spinner, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_dropState, &MockupDropUIState::isDropTargetedChanged, this, qOverload<>(&QWidget::update));
    // Connected before the request below, so no change it sets off is missed. takeImage and
    // refreshSpinner are also called directly, because a signal sent before this view existed does
    // not come again.
    connect(&viewModel, &MockupStudioViewModel::previewImageChanged, this, &MockupPreviewView::takeImage);
    connect(&viewModel, &MockupStudioViewModel::isRenderingChanged, this, &MockupPreviewView::refreshSpinner);
    takeImage();
    viewModel.requestPreview();
    refreshSpinner();
}

bool MockupPreviewView::isSpinning() const
{
    return m_spinner->state() == QAbstractAnimation::Running;
}

void MockupPreviewView::takeImage()
{
    m_image = m_viewModel.previewImage().value_or(QImage());
    // A new render can have the same size as the last, which the size test in paintEvent would not
    // notice; a null pixmap forces it to scale again.
    m_scaled = QPixmap();
    update();
}

void MockupPreviewView::refreshSpinner()
{
    if (m_viewModel.isRendering()) {
        m_spinner->start();
    } else {
        m_spinner->stop();
    }
    update();
}

QRectF MockupPreviewView::imageRect() const
{
    // Without an image the rectangle is empty and paintEvent fills a plain panel. Otherwise the
    // picture is fitted and centred: 1920 × 1080 in an 800 × 600 widget becomes 800 × 450 at (0,
    // 75).
    if (m_image.isNull()) {
        return {};
    }
    QSizeF shown = m_image.size();
    shown.scale(size(), Qt::KeepAspectRatio);
    return {(width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height()};
}

void MockupPreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_scaled = QPixmap();
}

namespace {

// Grey and lighter grey 8-pixel squares, as image editors show transparency.
QBrush transparencyChecker()
{
    QPixmap tile(16, 16);
    tile.fill(QColor(0x9A, 0x9A, 0xA2));
    QPainter painter(&tile);
    painter.fillRect(0, 0, 8, 8, QColor(0xC8, 0xC8, 0xCE));
    painter.fillRect(8, 8, 8, 8, QColor(0xC8, 0xC8, 0xCE));
    return QBrush(tile);
}

} // namespace

void MockupPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF target = imageRect();
    if (!target.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (target.size() * ratio).toSize();
        // Compared in device pixels: 800 × 450 at ratio 1.5 needs 1200 × 675. This also catches a
        // move to a screen with another ratio. The result must have exactly this size, or every
        // paint would scale again.
        if (m_scaled.isNull() || m_scaled.size() != pixels) {
            m_scaled = QPixmap::fromImage(m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            m_scaled.setDevicePixelRatio(ratio);
        }
        QPainterPath clip;
        clip.addRoundedRect(target, kCornerRadius, kCornerRadius);
        painter.setClipPath(clip);
        // The canvas corner is backdrop: see-through there means a transparent backdrop.
        if (m_image.hasAlphaChannel() && m_image.pixelColor(0, 0).alpha() < 255) {
            painter.fillPath(clip, transparencyChecker());
        }
        painter.drawPixmap(target.topLeft(), m_scaled);
        painter.setClipping(false);
    } else {
        QPainterPath well;
        well.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
        painter.fillPath(well, ZorvGlassTokens::surface1());
    }
    if (m_dropState->isDropTargeted()) {
        const QColor accent = ZorvProductPalette(ZorvProductPalette::deepCrimson).accentColor();
        QPainterPath outline;
        // The inset is half the 2.5-pixel pen, so the stroke stays inside the widget.
        outline.addRoundedRect(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25), kCornerRadius, kCornerRadius);
        painter.fillPath(outline, QColor(accent.red(), accent.green(), accent.blue(), 28));
        painter.setPen(QPen(accent, 2.5));
        painter.drawPath(outline);
    }
    if (isSpinning()) {
        // A small arc on a dark disc, top right of the picture.
        const QRectF area = target.isEmpty() ? QRectF(rect()) : target;
        const QRectF disc(area.right() - 38, area.top() + 12, 26, 26);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 140));
        painter.drawEllipse(disc);
        painter.setPen(QPen(ZorvGlassTokens::textPrimary(), 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // Qt measures arcs counter-clockwise in sixteenths of a degree, so the minus sign turns
        // the arc clockwise: 90° becomes -1440.
        const int start = static_cast<int>(-m_spinner->currentValue().toDouble() * 16);
        painter.drawArc(disc.adjusted(6, 6, -6, -6), start, 270 * 16);
    }
}

void MockupPreviewView::dragEnterEvent(QDragEnterEvent* event)
{
    // The first local file decides; without one, value(0) is empty and the drag is refused.
    if (studioLocalFiles(event->mimeData()).value(0).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_dropState->setIsDropTargeted(true);
}

void MockupPreviewView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dropState->setIsDropTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void MockupPreviewView::dropEvent(QDropEvent* event)
{
    // A drop ends the drag without a leave event, so the highlight is cleared here, before the
    // path can be refused.
    m_dropState->setIsDropTargeted(false);
    const QString path = studioLocalFiles(event->mimeData()).value(0);
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_viewModel.loadImage(path); // reports a file that is not an image
}
