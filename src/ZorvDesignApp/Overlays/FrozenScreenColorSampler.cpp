#include "FrozenScreenColorSampler.h"

#include "OverlayWindows.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int loupePixels =
    15; // pixels across the loupe, odd so one sits in the centre; the largest area and its surround
constexpr int loupeZoom = 12; // view points per enlarged pixel

QList<FrozenScreenColorSampler::ScreenCapture> captureScreens()
{
    QList<FrozenScreenColorSampler::ScreenCapture> captures;
    for (QScreen* screen : QGuiApplication::screens()) {
        QImage image = screen->grabWindow(0).toImage();
        // A screen whose grab gives a null image is left out, so the list can be shorter than the
        // screen list, or empty.
        if (!image.isNull()) {
            captures.append({screen->geometry(), image});
        }
    }
    return captures;
}

} // namespace

// An empty capture function falls back to grabbing the real screens, so pick can call m_capture
// without a check.
FrozenScreenColorSampler::FrozenScreenColorSampler(Capture capture, QObject* parent)
    : ScreenColorSampler(parent), m_capture(capture ? std::move(capture) : captureScreens)
{
}

FrozenScreenColorSampler::~FrozenScreenColorSampler()
{
    // Deletes the windows without going through finish, so destroying the sampler during a pick
    // calls no handler. A window that is already gone reads as null here, and deleting null does
    // nothing.
    for (const auto& window : std::as_const(m_windows)) {
        delete window;
    }
}

QList<QWidget*> FrozenScreenColorSampler::windows() const
{
    QList<QWidget*> result;
    for (const auto& window : m_windows) {
        if (window) {
            result.append(window);
        }
    }
    return result;
}

void FrozenScreenColorSampler::pick(Handler handler)
{
    if (isPicking()) {
        finish(std::nullopt);
    }
    const QList<ScreenCapture> captures = m_capture();
    if (captures.isEmpty()) {
        if (handler) {
            handler(Outcome::failedWith(Failure::unavailable));
        }
        return;
    }
    m_handler = std::move(handler);
    const QPoint pointer = QCursor::pos();
    QList<SamplerScreenWindow*> created;
    for (const ScreenCapture& capture : captures) {
        auto* window = new SamplerScreenWindow(*this, capture);
        window->setGeometry(capture.geometry);
        window->setPointer(capture.geometry.contains(pointer)
                               ? QPointF(pointer - capture.geometry.topLeft())
                               : QPointF(capture.geometry.width() / 2.0, capture.geometry.height() / 2.0));
        if (m_present) {
            window->setAttribute(Qt::WA_DontShowOnScreen);
        } else {
            OverlayWindows::present(*window, OverlayWindows::Level::colorSampler);
            if (capture.geometry.contains(pointer)) {
                window->activateWindow();
                window->setFocus();
            }
        }
        m_windows.append(window);
        created.append(window);
    }
    if (m_present) {
        m_present(created);
    }
}

void FrozenScreenColorSampler::setPresenter(Presenter present, std::function<void()> dismiss)
{
    m_present = std::move(present);
    m_dismiss = std::move(dismiss);
}

void FrozenScreenColorSampler::setArea(int pixels)
{
    // Starts from the largest size as the fallback; the list is ascending, so the first entry that
    // is big enough wins. 4 gives 5, 0 gives 1 and 20 stays at 11.
    m_area = areas[std::size(areas) - 1];
    for (const int allowed : areas) {
        if (allowed >= pixels) {
            m_area = allowed;
            break;
        }
    }
    // The outlined square, the hex and the size label all depend on the area, so open windows must
    // repaint.
    for (const auto& window : std::as_const(m_windows)) {
        if (window) {
            window->update();
        }
    }
}

void FrozenScreenColorSampler::stepArea(int direction)
{
    // The search always finds an entry, because m_area starts at 1 and setArea stores only listed
    // sizes. Stepping up from 11 asks for index 4, which is clamped to 3, so the size stays 11.
    const auto* at = std::find(std::begin(areas), std::end(areas), m_area);
    const auto index = std::clamp<std::ptrdiff_t>((at - std::begin(areas)) + direction, 0, std::ssize(areas) - 1);
    setArea(areas[index]);
}

void FrozenScreenColorSampler::finish(std::optional<DesignRGBColor> color)
{
    // Take the handler first: whatever the handler does, it is called only once.
    Handler handler = std::move(m_handler);
    m_handler = nullptr;
    // The list is emptied before any callback runs, so isPicking is already false and a handler
    // may start a new pick without this loop touching the new windows.
    const auto windows = std::exchange(m_windows, {});
    if (m_dismiss && !windows.isEmpty()) {
        m_dismiss();
    }
    for (const auto& window : windows) {
        if (window) {
            window->hide();
            // Deletion waits for the event loop because finish is called from the windows' own
            // mouse and key handlers; deleting at once would destroy an object whose method is
            // still running.
            window->deleteLater();
        }
    }
    if (handler) {
        Outcome outcome = color ? Outcome::picked(*color) : Outcome::cancelled();
        // The size goes out with a cancelled outcome too, not just with a picked colour.
        outcome.area = m_area;
        handler(outcome);
    }
}

SamplerScreenWindow::SamplerScreenWindow(FrozenScreenColorSampler& sampler,
                                         FrozenScreenColorSampler::ScreenCapture capture)
    : m_sampler(sampler), m_capture(std::move(capture))
{
    OverlayWindows::makeInteractivePanel(*this);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A moving pointer would send a name change per pixel; one every so often is enough to hear.
    m_readout = new QTimer(this);
    m_readout->setSingleShot(true);
    m_readout->setInterval(readoutMilliseconds);
    connect(m_readout, &QTimer::timeout, this, [this] { setAccessibleName(readout()); });
    setAccessibleName(readout());
}

QString SamplerScreenWindow::readout() const
{
    // Overlay texts are English only, as the loupe draws them.
    const std::optional<DesignRGBColor> color = colorAt(m_pointer);
    QString text = QStringLiteral("Eyedropper");
    if (color) {
        text += QStringLiteral(", ") + color->hexString();
    }
    if (m_sampler.area() > 1) {
        text += QStringLiteral(", %1×%1 average").arg(m_sampler.area());
    }
    return text +
           QStringLiteral(", X: %1 px, Y: %2 px").arg(std::lround(m_pointer.x())).arg(std::lround(m_pointer.y()));
}

QPoint SamplerScreenWindow::devicePixel(QPointF position) const
{
    const double ratio = m_capture.image.devicePixelRatio() > 0 ? m_capture.image.devicePixelRatio() : 1;
    // A little slack: steps of a device pixel at a fractional ratio add up to a hair below the edge.
    constexpr double slack = 1e-6;
    return {static_cast<int>(std::floor(position.x() * ratio + slack)),
            static_cast<int>(std::floor(position.y() * ratio + slack))};
}

std::optional<DesignRGBColor> SamplerScreenWindow::colorAt(QPointF position) const
{
    const QPoint pixel = devicePixel(position);
    if (!m_capture.image.rect().contains(pixel)) {
        return std::nullopt;
    }
    // The mean of the square around the pixel, in sRGB values as design tools average; the part of
    // the square off the screen's edge is left out.
    const int half = m_sampler.area() / 2;
    const QRect square =
        QRect(pixel - QPoint(half, half), QSize(m_sampler.area(), m_sampler.area())) & m_capture.image.rect();
    double red = 0;
    double green = 0;
    double blue = 0;
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            const QRgb value = m_capture.image.pixel(x, y);
            red += qRed(value);
            green += qGreen(value);
            blue += qBlue(value);
        }
    }
    const double count = double(square.width()) * square.height() * 255.0;
    return DesignRGBColor(red / count, green / count, blue / count);
}

void SamplerScreenWindow::setPointer(QPointF position)
{
    m_pointer = position;
    update();
    if (!m_readout->isActive()) {
        m_readout->start();
    }
}

void SamplerScreenWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_capture.image);

    // The loupe: enlarged pixels around the pointer, the centre one outlined, its hex beside it.
    // Each enlarged pixel is a whole number of device pixels from a device pixel's edge, at
    // fractional scales too, so none is drawn a pixel wider than its neighbours.
    const double ratio = m_capture.image.devicePixelRatio() > 0 ? m_capture.image.devicePixelRatio() : 1;
    const double zoom = std::max(1.0, std::round(loupeZoom * ratio)) / ratio;
    const QPoint centre = devicePixel(m_pointer);
    const int half = loupePixels / 2;
    const double side = loupePixels * zoom;
    QPointF origin = m_pointer + QPointF(24, 24);
    if (origin.x() + side > width()) {
        origin.setX(m_pointer.x() - 24 - side);
    }
    if (origin.y() + side + 30 > height()) {
        origin.setY(m_pointer.y() - 24 - side - 30);
    }
    origin = QPointF(std::round(origin.x() * ratio), std::round(origin.y() * ratio)) / ratio;
    const QRectF loupe(origin, QSizeF(side, side));
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            const QPoint pixel = centre + QPoint(dx, dy);
            const QColor color = m_capture.image.rect().contains(pixel) ? m_capture.image.pixelColor(pixel) : Qt::black;
            painter.fillRect(QRectF(origin + QPointF((dx + half) * zoom, (dy + half) * zoom), QSizeF(zoom, zoom)),
                             color);
        }
    }
    // A faint pixel grid, so neighbouring pixels of one colour still count as pixels.
    if (loupeZoom >= 8) {
        painter.setPen(QPen(QColor(0, 0, 0, 36), 1));
        for (int i = 1; i < loupePixels; ++i) {
            const double at = i * zoom;
            painter.drawLine(QPointF(origin.x() + at, origin.y()), QPointF(origin.x() + at, origin.y() + side));
            painter.drawLine(QPointF(origin.x(), origin.y() + at), QPointF(origin.x() + side, origin.y() + at));
        }
    }
    // The sampled square in two tones, dark inside light, so it shows on white and on black.
    const int areaHalf = m_sampler.area() / 2;
    const QRectF picked(origin + QPointF((half - areaHalf) * zoom, (half - areaHalf) * zoom),
                        QSizeF(m_sampler.area() * zoom, m_sampler.area() * zoom));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(picked.adjusted(-1, -1, 0, 0));
    painter.setPen(QPen(QColor(0, 0, 0, 220), 1));
    painter.drawRect(picked.adjusted(0, 0, -1, -1));
    // The frame the same way round: a dark line outside a light one reads on any content.
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
    painter.drawRect(loupe.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
    painter.drawRect(loupe.adjusted(-1, -1, 0, 0));

    // The hex on an opaque dark plate (the frozen screen must not show through the readout), with
    // a swatch of the picked colour.
    const DesignRGBColor color = colorAt(m_pointer).value_or(DesignRGBColor::black);
    const QRectF label(origin.x(), origin.y() + side + 6, side, 26);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(QColor(28, 13, 26));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(label, 8, 8);
    const QRectF swatch(label.left() + 7, label.center().y() - 7, 14, 14);
    painter.setBrush(color.qColor());
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
    painter.drawRoundedRect(swatch, 3, 3);
    painter.setPen(Qt::white);
    // Says which average it is, so a designer knows what was measured.
    const QString size = m_sampler.area() > 1 ? QStringLiteral("  %1×%1").arg(m_sampler.area()) : QString();
    painter.drawText(label.adjusted(swatch.width() + 10, 0, 0, 0), Qt::AlignCenter, color.hexString() + size);
}

void SamplerScreenWindow::mouseMoveEvent(QMouseEvent* event)
{
    setPointer(event->position());
}

void SamplerScreenWindow::mousePressEvent(QMouseEvent* event)
{
    buttonPressed(event->button(), event->position());
}

void SamplerScreenWindow::buttonPressed(Qt::MouseButton button, QPointF position)
{
    if (button == Qt::RightButton) {
        m_sampler.finish(std::nullopt);
    } else if (button == Qt::LeftButton) {
        m_sampler.finish(colorAt(position));
    }
}

SamplerScreenWindow::KeyResult SamplerScreenWindow::keyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    const double pixels = modifiers.testFlag(Qt::ShiftModifier) ? 10 : 1;
    const double step = pixels / (m_capture.image.devicePixelRatio() > 0 ? m_capture.image.devicePixelRatio() : 1);
    switch (key) {
    case Qt::Key_BracketLeft:
        m_sampler.stepArea(-1);
        return KeyResult::handled;
    case Qt::Key_BracketRight:
        m_sampler.stepArea(+1);
        return KeyResult::handled;
    case Qt::Key_Escape:
        m_sampler.finish(std::nullopt);
        return KeyResult::handled;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_sampler.finish(colorAt(m_pointer));
        return KeyResult::handled;
    case Qt::Key_Left:
        setPointer(m_pointer + QPointF(-step, 0));
        return KeyResult::pointerMoved;
    case Qt::Key_Right:
        setPointer(m_pointer + QPointF(step, 0));
        return KeyResult::pointerMoved;
    case Qt::Key_Up:
        setPointer(m_pointer + QPointF(0, -step));
        return KeyResult::pointerMoved;
    case Qt::Key_Down:
        setPointer(m_pointer + QPointF(0, step));
        return KeyResult::pointerMoved;
    default:
        return KeyResult::ignored;
    }
}

void SamplerScreenWindow::keyPressEvent(QKeyEvent* event)
{
    switch (keyPressed(event->key(), event->modifiers())) {
    case KeyResult::ignored:
        QWidget::keyPressEvent(event);
        break;
    case KeyResult::pointerMoved:
        // The X pointer follows, so the next move continues from the stepped pixel.
        QCursor::setPos(mapToGlobal(m_pointer.toPoint()));
        break;
    case KeyResult::handled:
        break;
    }
}
