/*
 * Declares the scrolling settings view, which holds a reference to the studio view model and
 * pointers to the controls whose text or value changes later. The constructor fills the pointers
 * through the build methods, and refresh() then updates what they point to.
 */
#pragma once

// The fifth tab: preferences and language, the grid defaults, the shortcuts and URL commands, and
// the version-and-logs panel.

#include <QScrollArea>

class DesignStudioViewModel;
class QLabel;
class ShortcutRoutePanel;
class ZorvCardHeader;
class ZorvLanguagePicker;
class ZorvSegmentedControl;
class ZorvToggleSwitch;
class ZorvValueSlider;

class SettingsLogsTabView : public QScrollArea
{
    Q_OBJECT
public:
    explicit SettingsLogsTabView(DesignStudioViewModel& viewModel, QWidget* parent = nullptr);

    // The accessors hand out controls that the view's widget tree owns; callers must not delete
    // them. They are set once the constructor has finished and are not replaced afterwards.
    ZorvToggleSwitch* launchAtLoginSwitch() const { return m_launchAtLogin; }
    ZorvToggleSwitch* hideFromTaskbarSwitch() const { return m_hideFromTaskbar; }
    ZorvToggleSwitch* startInTraySwitch() const { return m_startInTray; }
    ZorvLanguagePicker* languagePicker() const { return m_language; }
    ZorvValueSlider* marginSlider() const { return m_margin; }
    QLabel* marginLabel() const { return m_marginLabel; }
    ZorvSegmentedControl* baselinePicker() const { return m_baseline; }
    QLabel* baselineLabel() const { return m_baselineLabel; }
    ShortcutRoutePanel* shortcutRoutePanel() const { return m_shortcutRoute; }

private:
    // Each builder returns a finished card for the left column and sets the members that refresh()
    // relies on.
    QWidget* buildPreferences(QWidget* parent);
    QWidget* buildGridDefaults(QWidget* parent);
    QWidget* buildShortcuts(QWidget* parent);
    void refresh();

    // Not owned: the view model must outlive the view, whose handlers use it on every change.
    DesignStudioViewModel& m_viewModel;
    ZorvCardHeader* m_preferencesHeader = nullptr;
    ZorvToggleSwitch* m_launchAtLogin = nullptr;
    ZorvToggleSwitch* m_hideFromTaskbar = nullptr;
    ZorvToggleSwitch* m_startInTray = nullptr;
    ZorvLanguagePicker* m_language = nullptr;
    ZorvCardHeader* m_gridHeader = nullptr;
    QLabel* m_marginLabel = nullptr;
    ZorvValueSlider* m_margin = nullptr;
    QLabel* m_baselineLabel = nullptr;
    ZorvSegmentedControl* m_baseline = nullptr;
    ZorvCardHeader* m_shortcutsHeader = nullptr;
    QLabel* m_shortcutRows[4] = {}; // one for each global shortcut
    ShortcutRoutePanel* m_shortcutRoute = nullptr;
    QLabel* m_urlCaption = nullptr;
};
