/*
 * Creates the studio window on the first ensureWindow call, connects it to the menu, the taskbar
 * setting and the file dialogs, and gives it a frame that fits a present screen. Later calls
 * return the same window for as long as it exists. The frame is read from the key under which
 * DesignStudioWindow saves it.
 */
#include "DesignStudioWindowController.h"

#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvDesignApp/Views/Studio/MainDesignStudioView.h"
#include "ZorvDesignApp/Views/Studio/StudioHeaderBar.h"
#include "ZorvKit/Design/ZorvAppMenuController.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <algorithm>

const QString DesignStudioWindowController::frameSettingsKey = QStringLiteral("com.corvane.zorvdesign.studioWindow");

DesignStudioWindowController::DesignStudioWindowController(DesignStudioViewModel& viewModel,
                                                           ZorvAppMenuController* menus)
    : m_viewModel(viewModel), m_menus(menus)
{
}

DesignStudioWindowController::~DesignStudioWindowController()
{
    // The QPointer is null if the window has already gone, and deleting null does nothing.
    delete m_window.data();
}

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
    // The window is still hidden here, so the choice is stored and applied in showEvent.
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
            const QRect area = studioScreenArea(screen);
            if (area.intersects(saved)) {
                // Must come before the size is worked out: it lowers the minimum to this screen,
                // so expandedTo cannot push the frame past the area again.
                window.fitMinimumSizeTo(screen);
                QRect frame = saved;
                frame.setSize(frame.size().boundedTo(area.size()).expandedTo(window.minimumSize()));
                // right() is left + width - 1, hence the + 1. On an area from 0 to 1920, a frame
                // 1240 wide saved at 900 moves to 680. The max keeps the upper bound from falling
                // below the lower one, which std::clamp does not allow.
                frame.moveLeft(
                    std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
                frame.moveTop(
                    std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
                window.setGeometry(frame);
                return;
            }
        }
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred; a screen smaller than the window's minimum keeps its top-left corner (and the
        // title bar) reachable.
        const QRect area = studioScreenArea(screen);
        window.fitMinimumSizeTo(screen);
        const QSize size = window.size().boundedTo(area.size()).expandedTo(window.minimumSize());
        // For 1240 × 790 on a 1920 × 1080 area at the origin, the centre (959, 539) less (620,
        // 395) gives (339, 144).
        QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
        topLeft.setX(std::max(topLeft.x(), area.left()));
        topLeft.setY(std::max(topLeft.y(), area.top()));
        window.setGeometry(QRect(topLeft, size));
    }
}
