/*
 * Builds the settings tab in two columns, with cards for preferences, grid defaults and shortcuts
 * on the left and the version and log panel on the right. Controls write the user's changes to the
 * view models, and refresh() reads the values back into the controls whenever the studio view
 * model signals a change. The builders create labels without text, so they must all have run
 * before the first refresh(), which fills every one of them. The version panel is the exception:
 * it is replaced as a whole when the language changes.
 */
#include "SettingsLogsTabView.h"

#include "DesignReleaseRecords.h"
#include "GridExtensionPanel.h"
#include "ShortcutRoutePanel.h"
#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignApp/Views/ColorLab/ColorCopyFormatPanel.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassCard.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvLanguagePicker.h"
#include "ZorvKit/Design/ZorvToggleSwitch.h"
#include "ZorvKit/Design/ZorvVersionAndLogsView.h"
#include "ZorvKit/System/ZorvKeyNames.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <iterator>

namespace {

// In the order of the picker's segments, as the index links the two: segment 2, "12pt", stands for
// the value 12. A new step needs a segment at the same place in buildGridDefaults().
constexpr std::array<int, 4> kBaselineSteps{4, 8, 12, 16};

// Plain literals, so the table can be constexpr; they are read with fromUtf8() because the Turkish
// texts are not ASCII.
struct ShortcutRow
{
    const char* keys;
    const char* en;
    const char* tr;
};
// Display text only: nothing in this view binds these keys. m_shortcutRows in the header has room
// for exactly four rows, so a fifth entry needs a larger array there.
constexpr ShortcutRow kShortcuts[] = {
    {"Ctrl+Alt+R", "Toggle Screen Laser Ruler & Caliper", "Ekran Lazer Cetveli & Kumpas Aç/Kapat"},
    {"Ctrl+Alt+G", "Toggle Click-Through CSS Grid & Guides", "Ekran CSS Izgarası & Kılavuzları Aç/Kapat"},
    {"Ctrl+Alt+C", "Launch Native Screen Eyedropper", "Yerel Ekran Renk Damlalığını Başlat"},
    {"Ctrl+Alt+D", "Open ZorvDesign Studio", "ZorvDesign Stüdyoyu Aç"},
};

} // namespace

SettingsLogsTabView::SettingsLogsTabView(DesignStudioViewModel& viewModel, QWidget* parent)
    : QScrollArea(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("SettingsLogsTabView"));
    zorvMakeClearScrollArea(this);
    auto* content = new QWidget(this);
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(22, 18, 22, 22);
    columns->setSpacing(16);
    auto* left = new QVBoxLayout();
    left->setSpacing(16);
    left->addWidget(buildPreferences(content));
    left->addWidget(buildGridDefaults(content));
    left->addWidget(buildShortcuts(content));
    // This panel is given the colour view model and is not kept in a member, so refresh() does not
    // touch it.
    left->addWidget(new ColorCopyFormatPanel(viewModel.colors(), content));
    // Takes up the spare height, so the cards stay at the top when the right column is taller.
    left->addStretch(1);
    // The stretch factors share the width 5 to 6 between the cards and the logs.
    columns->addLayout(left, 5);

    auto* logs = new ZorvGlassCard(0, 16, content);
    auto* panel = new ZorvVersionAndLogsView(QStringLiteral("ZorvDesign"), ZorvAppVersion::current(),
                                             viewModel.logger(), ZorvProductPalette::deepCrimson, viewModel.language(),
                                             defaultReleaseRecords(), {}, logs);
    panel->setMinimumHeight(560);
    logs->contentLayout()->addWidget(panel);
    columns->addWidget(logs, 6);
    setWidget(content);

    // The panel speaks the language it was made in: a new one is made when the language changes.
    connect(&viewModel, &DesignStudioViewModel::languageChanged, this, [this, logs] {
        // The panel must stay the first item of this card, or something else would be taken out
        // here.
        QLayoutItem* old = logs->contentLayout()->takeAt(0);
        // Hidden at once: until it is deleted it would be drawn under the new one.
        old->widget()->hide();
        // Deleted later, not at once, as the language change may still be on its way through the
        // old panel's own code.
        old->widget()->deleteLater();
        // takeAt() hands the layout item to the caller, and deleting the item does not delete its
        // widget, so each is disposed of separately.
        delete old;
        auto* fresh = new ZorvVersionAndLogsView(QStringLiteral("ZorvDesign"), ZorvAppVersion::current(),
                                                 m_viewModel.logger(), ZorvProductPalette::deepCrimson,
                                                 m_viewModel.language(), defaultReleaseRecords(), {}, logs);
        fresh->setMinimumHeight(560);
        logs->contentLayout()->addWidget(fresh);
    });
    // The four signals have the same signature, so their pointers fit one list. A language change
    // therefore does two things: it replaces the version panel above and rewrites the other texts
    // here.
    for (auto signal : {&DesignStudioViewModel::preferencesChanged, &DesignStudioViewModel::gridConfigChanged,
                        &DesignStudioViewModel::launchAtLoginChanged, &DesignStudioViewModel::languageChanged}) {
        connect(&viewModel, signal, this, &SettingsLogsTabView::refresh);
    }
    // Comes last because it uses the members that the builders set, without checking for null.
    refresh();
}

// Each switch starts without a caption or value; refresh() supplies both.
QWidget* SettingsLogsTabView::buildPreferences(QWidget* parent)
{
    auto* card = new ZorvGlassCard(16, 16, parent);
    m_preferencesHeader = new ZorvCardHeader(QStringLiteral("slider.horizontal.3"), card);
    card->contentLayout()->addWidget(m_preferencesHeader);
    m_launchAtLogin = new ZorvToggleSwitch(QString(), card);
    m_launchAtLogin->setObjectName(QStringLiteral("launchAtLogin"));
    connect(m_launchAtLogin, &ZorvToggleSwitch::toggled, this, [this](bool on) {
        // The model may turn this down, for instance when the system does not accept the autostart
        // entry, so the result is read back rather than assumed.
        m_viewModel.setLaunchAtLogin(on);
        // A refused change leaves the model as it was: show the real state again.
        const QSignalBlocker blocker(m_launchAtLogin);
        // With signals blocked, setting the switch back does not emit toggled and so does not ask
        // the model a second time.
        m_launchAtLogin->setChecked(m_viewModel.launchAtLogin());
    });
    m_hideFromTaskbar = new ZorvToggleSwitch(QString(), card);
    m_hideFromTaskbar->setObjectName(QStringLiteral("hideFromTaskbar"));
    // The taskbar setting is stored in the config as hideDockIcon, and the tray start below as
    // startInMenuBarOnly.
    connect(m_hideFromTaskbar, &ZorvToggleSwitch::toggled, this, [this](bool on) { m_viewModel.setHideDockIcon(on); });
    m_startInTray = new ZorvToggleSwitch(QString(), card);
    m_startInTray->setObjectName(QStringLiteral("startInTray"));
    connect(m_startInTray, &ZorvToggleSwitch::toggled, this, [this](bool on) {
        m_viewModel.updateConfig([on](DesignAppConfig& config) { config.startInMenuBarOnly = on; });
    });
    m_language = new ZorvLanguagePicker(std::nullopt, true, card);
    // Only the model is told; the texts change when its languageChanged signal arrives.
    connect(m_language, &ZorvLanguagePicker::selectionChanged, this,
            [this](ZorvLanguage language) { m_viewModel.setLanguage(language); });
    // The casts give the list one element type, as the pointers are of different classes.
    for (QWidget* row : {static_cast<QWidget*>(m_launchAtLogin), static_cast<QWidget*>(m_hideFromTaskbar),
                         static_cast<QWidget*>(m_startInTray), static_cast<QWidget*>(m_language)}) {
        card->contentLayout()->addWidget(row);
    }
    return card;
}

QWidget* SettingsLogsTabView::buildGridDefaults(QWidget* parent)
{
    auto* card = new ZorvGlassCard(16, 16, parent);
    m_gridHeader = new ZorvCardHeader(QStringLiteral("grid"), card);
    card->contentLayout()->addWidget(m_gridHeader);
    m_marginLabel = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), card);
    m_marginLabel->setObjectName(QStringLiteral("marginLabel"));
    // The slider covers 0 to 240, less than a stored margin may hold; refresh() deals with larger
    // ones.
    m_margin = new ZorvValueSlider(0, 240, 8, card);
    m_margin->setObjectName(QStringLiteral("marginSlider"));
    m_margin->setLabel(m_marginLabel);
    connect(m_margin, &ZorvValueSlider::valueChanged, this, [this](double value) {
        // Margins are stored as whole pixels. A drag reports many values in a row, so the commit
        // is debounced, whereas a click on the baseline picker below uses the default commit.
        m_viewModel.overlays().updateGridConfig([value](DesignGridConfig& grid) { grid.marginPx = std::round(value); },
                                                DesignConfigCommit::debounced);
    });
    card->contentLayout()->addWidget(m_marginLabel);
    card->contentLayout()->addWidget(m_margin);
    auto* baselineRow = new QHBoxLayout();
    m_baselineLabel = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), card);
    m_baselineLabel->setObjectName(QStringLiteral("baselineLabel"));
    baselineRow->addWidget(m_baselineLabel, 1);
    m_baseline = new ZorvSegmentedControl(card);
    m_baseline->setObjectName(QStringLiteral("baselinePicker"));
    // These must match kBaselineSteps in number and order.
    m_baseline->setSegments(
        {QStringLiteral("4pt"), QStringLiteral("8pt"), QStringLiteral("12pt"), QStringLiteral("16pt")});
    connect(m_baseline, &ZorvSegmentedControl::activated, this, [this](int index) {
        // at() checks the range: an index without a step, a negative one included, throws instead
        // of reading past the array.
        const double step = kBaselineSteps.at(size_t(index));
        m_viewModel.overlays().updateGridConfig([step](DesignGridConfig& grid) { grid.baselineStepPx = step; });
    });
    baselineRow->addWidget(m_baseline);
    card->contentLayout()->addLayout(baselineRow);
    return card;
}

QWidget* SettingsLogsTabView::buildShortcuts(QWidget* parent)
{
    auto* card = new ZorvGlassCard(16, 16, parent);
    m_shortcutsHeader = new ZorvCardHeader(QStringLiteral("command"), card);
    card->contentLayout()->addWidget(m_shortcutsHeader);
    auto* rows = new QGridLayout();
    rows->setVerticalSpacing(6);
    // The key caps read the same in both languages and are set once here; the descriptions beside
    // them are kept in m_shortcutRows for refresh() to fill.
    for (int i = 0; i < int(std::size(kShortcuts)); ++i) {
        m_shortcutRows[i] = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textPrimary(), card);
        rows->addWidget(m_shortcutRows[i], i, 0);
        rows->addWidget(zorvKeyCap(QString::fromUtf8(kShortcuts[i].keys), ZorvGlassTokens::textPrimary(), card), i, 1,
                        Qt::AlignRight);
    }
    card->contentLayout()->addLayout(rows);
    // This panel and the grid extension panel below listen to the overlays view model and refresh
    // themselves, so refresh() here leaves them out.
    m_shortcutRoute = new ShortcutRoutePanel(m_viewModel.overlays(), card);
    card->contentLayout()->addWidget(m_shortcutRoute);
    card->contentLayout()->addWidget(new GridExtensionPanel(m_viewModel.overlays(), card));
    m_urlCaption = zorvLabel(QString(), zorvUIFont(11, QFont::DemiBold), ZorvGlassTokens::textMuted(), card);
    card->contentLayout()->addWidget(m_urlCaption);
    // The commands are the same in every language; only the caption above them is translated.
    QLabel* urls =
        zorvLabel(QStringLiteral("zorvdesign://ruler/toggle · guides/toggle · color/pick · fonts · assets · mockups"),
                  zorvMonoFont(11), ZorvGlassTokens::textSecondary(), card);
    urls->setWordWrap(true);
    urls->setTextInteractionFlags(Qt::TextSelectableByMouse);
    card->contentLayout()->addWidget(urls);
    return card;
}

// Works in one direction, from the model to the controls, and can run at any time after
// construction.
void SettingsLogsTabView::refresh()
{
    const DesignStudioViewModel& vm = m_viewModel;
    m_preferencesHeader->setTitle(vm.t(QStringLiteral("Preferences & Language"), QStringLiteral("Tercihler & Dil")));
    {
        // Without the blockers setChecked() would emit toggled, and the switch would write to the
        // model in the middle of reading from it.
        const QSignalBlocker a(m_launchAtLogin);
        const QSignalBlocker b(m_hideFromTaskbar);
        const QSignalBlocker c(m_startInTray);
        m_launchAtLogin->setText(vm.t(QStringLiteral("Launch ZorvDesign at Login"),
                                      QStringLiteral("Oturum Açılışında ZorvDesign'ı Başlat")));
        m_hideFromTaskbar->setText(vm.t(QStringLiteral("Hide from Taskbar (Tray Only)"),
                                        QStringLiteral("Görev Çubuğunda Gizle (Yalnızca Tepsi)")));
        m_startInTray->setText(vm.t(QStringLiteral("Start Minimized in System Tray"),
                                    QStringLiteral("Sistem Tepsisinde Simge Durumunda Başlat")));
        m_launchAtLogin->setChecked(vm.launchAtLogin());
        m_hideFromTaskbar->setChecked(vm.config().hideDockIcon);
        m_startInTray->setChecked(vm.config().startInMenuBarOnly);
    }
    m_language->setTitle(vm.t(QStringLiteral("Interface Language"), QStringLiteral("Arayüz Dili")));
    m_language->setSelection(vm.language());

    const DesignGridConfig& grid = vm.config().grid;
    m_gridHeader->setTitle(
        vm.t(QStringLiteral("Default Screen Grid Parameters"), QStringLiteral("Varsayılan Ekran Izgarası Değerleri")));
    // The label shows the stored value, not the slider's: a margin of 320 reads "320px" while the
    // thumb stands at 240.
    m_marginLabel->setText(vm.t(QStringLiteral("Outer Margin"), QStringLiteral("Dış Kenar Boşluğu")) +
                           QStringLiteral(": ") + QString::number(std::int64_t(std::lround(grid.marginPx))) +
                           QStringLiteral("px"));
    // A stored margin beyond the slider (up to 400 is allowed) puts the thumb at its end.
    m_margin->setDisplayedValue(grid.marginPx);
    // Rounded so it can be compared with the whole numbers in kBaselineSteps.
    const std::int64_t step = std::int64_t(std::lround(grid.baselineStepPx));
    m_baselineLabel->setText(vm.t(QStringLiteral("Baseline Step"), QStringLiteral("Taban Çizgisi Adımı")) +
                             QStringLiteral(": ") + QString::number(step) + QStringLiteral("pt"));
    const auto choice = std::find(kBaselineSteps.begin(), kBaselineSteps.end(), step);
    // A step of 8 is found at position 1 and selects "8pt"; a stored step of 10 is in no segment
    // and gives -1, while the label above still names it.
    m_baseline->setSelectedIndex(choice == kBaselineSteps.end() ? -1 : int(choice - kBaselineSteps.begin()));

    m_shortcutsHeader->setTitle(
        vm.t(QStringLiteral("Global Shortcuts & Automation"), QStringLiteral("Genel Kısayollar & Otomasyon")));
    for (int i = 0; i < int(std::size(kShortcuts)); ++i) {
        m_shortcutRows[i]->setText(vm.t(QString::fromUtf8(kShortcuts[i].en), QString::fromUtf8(kShortcuts[i].tr)));
    }
    m_urlCaption->setText(vm.t(QStringLiteral("URL Scheme Endpoints"), QStringLiteral("URL Şeması Komutları")));
}
