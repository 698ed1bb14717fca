/*
 * Sets up the studio's top-level window and keeps its frame, minimum size and taskbar state
 * current. Moves and resizes of the visible window restart one single-shot timer, and saveFrame
 * writes the geometry once it runs out, or earlier on closing. The taskbar choice is stored first
 * and applied when a window is shown: showEvent does it for the studio, eventFilter for windows
 * opened as its children. Sizes come from studioScreenArea, so the minimum follows the screen the
 * window is on.
 */
#include "DesignStudioWindow.h"

#include "DesignStudioWindowController.h"
#include "ZorvDesignApp/Platform/X11WindowHints.h"
#include "ZorvDesignApp/Views/Studio/MainDesignStudioView.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvUnifiedTitlebar.h"
#include "ZorvKit/System/ZorvDesktopSession.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace {
constexpr int kMinimumWidth = 1060;
constexpr int kMinimumHeight = 680;
constexpr int kDefaultWidth = 1240;
constexpr int kDefaultHeight = 790;
} // namespace

QRect studioScreenArea(const QScreen* screen)
{
    QRect area = screen->availableGeometry();
    // Worked out on the first call and kept, since platform, Qt version and desktop stay the same
    // while the process runs.
    static const bool deviceSizedByMutter = QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
                                            QLibraryInfo::version() < QVersionNumber(6, 5) &&
                                            ZorvDesktopSession::detect().desktop == ZorvDesktopSession::Desktop::gnome;
    const double scale = screen->devicePixelRatio();
    if (deviceSizedByMutter && scale > 1) {
        // The size alone is divided; the top-left corner stays as reported.
        area.setSize((QSizeF(area.size()) / scale).toSize());
    }
    return area;
}

DesignStudioWindow::DesignStudioWindow(DesignStudioViewModel& viewModel) : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("DesignStudioWindow"));
    zorvConfigureUnifiedTitlebar(this, ZorvUnifiedTitlebarMode::unifiedHeader,
                                 QStringLiteral("ZorvDesign — by Corvane"), kMinimumWidth, kMinimumHeight);
    zorvApplyGlassLook(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new MainDesignStudioView(viewModel, this);
    layout->addWidget(m_view);
    // restoreFrame reads this size back when it has no usable saved frame and centres the window.
    resize(kDefaultWidth, kDefaultHeight);
    m_frameSave = new QTimer(this);
    m_frameSave->setSingleShot(true);
    // Each start() begins the 400 ms again, so a two-second drag is written once, 400 ms after its
    // last event.
    m_frameSave->setInterval(400);
    connect(m_frameSave, &QTimer::timeout, this, &DesignStudioWindow::saveFrame);
}

DesignStudioWindow::~DesignStudioWindow()
{
    // A move just before quitting still counts.
    if (m_frameSave->isActive()) {
        saveFrame();
    }
}

void DesignStudioWindow::scheduleFrameSave()
{
    // Geometry set while the window is hidden, as restoreFrame does, does not arm the timer.
    if (isVisible()) {
        m_frameSave->start();
    }
}

void DesignStudioWindow::setSkipTaskbar(bool skip)
{
    m_skipTaskbar = skip;
    // Stays true once set, so that a later change back to false is still applied at the next show.
    m_skipTaskbarEverSet = m_skipTaskbarEverSet || skip;
    if (isVisible()) {
        zorvSetSkipTaskbar(this, skip, true);
    }
}

void DesignStudioWindow::childEvent(QChildEvent* event)
{
    // Sheets and dialogs opened over the studio (Version & Logs) keep out of the taskbar with it.
    if (event->added() && event->child()->isWidgetType() && static_cast<QWidget*>(event->child())->isWindow()) {
        // A child may still be under construction when it is added, so the hint waits for its Show
        // event.
        event->child()->installEventFilter(this);
    }
    QWidget::childEvent(event);
}

bool DesignStudioWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        zorvSetSkipTaskbar(static_cast<QWidget*>(watched), m_skipTaskbar, false);
    }
    return QWidget::eventFilter(watched, event);
}

void DesignStudioWindow::fitMinimumSizeTo(const QScreen* screen)
{
    const QSize wanted(kMinimumWidth, kMinimumHeight);
    // Width and height are bounded separately: an area of 1280 × 640 gives a minimum of 1060 ×
    // 640. Without a screen the full minimum stands.
    setMinimumSize(screen ? wanted.boundedTo(studioScreenArea(screen).size()) : wanted);
}

void DesignStudioWindow::showEvent(QShowEvent* event)
{
    // Fitted at each show, as the window may come back on another screen.
    fitMinimumSizeTo(screen());
    // The native window exists but is not mapped yet: the state is read at map time.
    if (m_skipTaskbarEverSet) {
        zorvSetSkipTaskbar(this, m_skipTaskbar, false);
    }
    QWidget::showEvent(event);
}

void DesignStudioWindow::closeEvent(QCloseEvent* event)
{
    // Closing hides; the window and its state are kept.
    saveFrame();
    event->ignore();
    hide();
}

void DesignStudioWindow::hideEvent(QHideEvent* event)
{
    saveFrame();
    QWidget::hideEvent(event);
}

void DesignStudioWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    scheduleFrameSave();
}

void DesignStudioWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scheduleFrameSave();
}

void DesignStudioWindow::saveFrame()
{
    // A save made now covers the pending one. A hidden or minimised window writes nothing, which
    // leaves the last good frame in the settings.
    m_frameSave->stop();
    if (isVisible() && !isMinimized()) {
        ZorvUserDefaults::open()->setValue(DesignStudioWindowController::frameSettingsKey, geometry());
    }
}
