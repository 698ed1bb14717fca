#include "DesignStudioWindowController.h"

#include "ZorvDesignApp/Platform/X11WindowHints.h"
#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvDesignApp/Views/Studio/MainDesignStudioView.h"
#include "ZorvDesignApp/Views/Studio/StudioHeaderBar.h"
#include "ZorvKit/Design/ZorvAppMenuController.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvUnifiedTitlebar.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kMinimumWidth = 1060;
constexpr int kMinimumHeight = 680;
constexpr int kDefaultWidth = 1240;
constexpr int kDefaultHeight = 790;
} // namespace

const QString DesignStudioWindowController::frameSettingsKey = QStringLiteral("com.corvane.zorvdesign.studioWindow");

DesignStudioWindow::DesignStudioWindow(DesignStudioViewModel& viewModel) : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("DesignStudioWindow"));
    zorvConfigureUnifiedTitlebar(this, ZorvUnifiedTitlebarMode::unifiedHeader, QStringLiteral("ZorvDesign — by Corvane"),
                                 kMinimumWidth, kMinimumHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new MainDesignStudioView(viewModel, this);
    layout->addWidget(m_view);
    resize(kDefaultWidth, kDefaultHeight);
    zorvApplyGlassLook(this);
    m_frameSave = new QTimer(this);
    m_frameSave->setSingleShot(true);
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
    if (isVisible()) {
        m_frameSave->start();
    }
}

void DesignStudioWindow::setSkipTaskbar(bool skip)
{
    m_skipTaskbar = skip;
    if (isVisible()) {
        zorvSetSkipTaskbar(this, skip, true);
    }
}

void DesignStudioWindow::childEvent(QChildEvent* event)
{
    // Sheets and dialogs opened over the studio (Version & Logs) keep out of the taskbar with it.
    if (event->added() && event->child()->isWidgetType() && static_cast<QWidget*>(event->child())->isWindow()) {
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

void DesignStudioWindow::showEvent(QShowEvent* event)
{
    // The native window exists but is not mapped yet: the state is read at map time.
    zorvSetSkipTaskbar(this, m_skipTaskbar, false);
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
    m_frameSave->stop();
    if (isVisible() && !isMinimized()) {
        ZorvUserDefaults::open()->setValue(DesignStudioWindowController::frameSettingsKey, geometry());
    }
}

DesignStudioWindowController::DesignStudioWindowController(DesignStudioViewModel& viewModel,
                                                           ZorvAppMenuController* menus)
    : m_viewModel(viewModel), m_menus(menus)
{
}

DesignStudioWindowController::~DesignStudioWindowController() { delete m_window.data(); }

DesignStudioWindow* DesignStudioWindowController::ensureWindow()
{
    if (m_window) {
        return m_window;
    }
    auto* window = new DesignStudioWindow(m_viewModel);
    if (m_menus) {
        window->view()->header()->setMenu(m_menus->mainMenu());
        m_menus->installShortcuts(window);
    }
    window->setSkipTaskbar(m_viewModel.config().hideDockIcon);
    restoreFrame(*window);
    // Open and save panels sit on the studio window, modal to it alone.
    m_viewModel.fileDialogs().setParentWindow(window);
    m_window = window;
    return window;
}

void DesignStudioWindowController::restoreFrame(DesignStudioWindow& window)
{
    const QRect saved = ZorvUserDefaults::open()->value(frameSettingsKey).toRect();
    // Only a frame that still lies on a present screen comes back; otherwise the window is centred.
    if (saved.isValid()) {
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect area = screen->availableGeometry();
            if (area.intersects(saved)) {
                QRect frame = saved;
                frame.setSize(frame.size().boundedTo(area.size()).expandedTo(window.minimumSize()));
                frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
                frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
                window.setGeometry(frame);
                return;
            }
        }
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred; a screen smaller than the window's minimum keeps its top-left corner (and the
        // title bar) reachable.
        const QRect area = screen->availableGeometry();
        const QSize size = window.size().boundedTo(area.size()).expandedTo(window.minimumSize());
        QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
        topLeft.setX(std::max(topLeft.x(), area.left()));
        topLeft.setY(std::max(topLeft.y(), area.top()));
        window.setGeometry(QRect(topLeft, size));
    }
}
