#pragma once

// Under the shortcut reference: how the keys reach the application on this desktop (key grabs,
// KDE's shortcut service, GNOME's keyboard shortcuts), or, where nothing binds them, the commands
// to bind with a Copy button each; on GNOME, a button that adds them to its shortcut list. On a
// Wayland session it also says how the studio and the overlays reach the screen.

#include <QWidget>

class OverlaysViewModel;
class QGridLayout;
class QLabel;
class QPushButton;

class ShortcutRoutePanel : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutRoutePanel(OverlaysViewModel& viewModel, QWidget* parent = nullptr);

    QLabel* routeLabel() const { return m_route; }
    QPushButton* addToDesktopButton() const { return m_addToDesktop; }
    // The command texts shown, in hotkey order (empty when none is shown).
    QStringList shownCommands() const;

private:
    void refresh();

    OverlaysViewModel& m_viewModel;
    QLabel* m_route = nullptr;
    QPushButton* m_addToDesktop = nullptr;
    QWidget* m_commands = nullptr;
    QGridLayout* m_commandGrid = nullptr;
    QList<QLabel*> m_commandLabels;
    QLabel* m_displayNote = nullptr;
};
