/*
 * Lays out the studio's header and keeps its labels, highlights and tab width in step with the
 * view model. Clicks change the view model and leave the buttons' look alone; its signals then
 * come back to updateTabs() or updateTools(), so a change made elsewhere shows here too. A
 * language change goes through retranslate(), which sets the texts and measures the header again.
 * updateCompactness() compares the width with what the full labels need and switches the tabs
 * between labels and bare icons. The view model is held by reference and has to outlive the
 * header.
 */
#include "StudioHeaderBar.h"

#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignApp/Views/Settings/DesignReleaseRecords.h"
#include "ZorvDesignApp/Views/Studio/StudioTabs.h"
#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvBrandMark.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvSymbols.h"
#include "ZorvKit/Design/ZorvUnifiedTitlebar.h"
#include "ZorvKit/Design/ZorvVersionBadgeButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A label that gives up width first and elides instead of pushing the tabs out of the window.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // A plain one-line label would report the width of its whole text as its minimum. This one
    // reports 40 whatever the text and keeps the height QLabel works out.
    QSize minimumSizeHint() const override { return QSize(40, QLabel::minimumSizeHint().height()); }

protected:
    // Replaces QLabel's painting, so the label's own alignment, wrapping and rich text have no
    // effect here. Just the drawn string is shortened; text() stays whole, and retranslate()
    // copies it into the tooltip.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

} // namespace

// Creates the widgets, connects them and fills in the texts last. retranslate() touches the
// subtitle, the badge, the tabs and the tools, so they must exist before it runs.
StudioHeaderBar::StudioHeaderBar(DesignStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    auto* row = new QHBoxLayout(this);
    // Unified header: 16 clear of the leading edge (the window manager draws the buttons
    // outside), 18 trailing, 8 above and below, at least 52 high.
    const ZorvUnifiedTitlebarMetrics metrics = zorvMeasureTitlebarMetrics(nullptr);
    row->setContentsMargins(int(metrics.leadingClearance), 8, 18, 8);
    // Tight enough that the longest (Turkish) labels fit the 1060-pixel minimum window.
    row->setSpacing(8);
    setMinimumHeight(int(ZorvUnifiedTitlebarMetrics::standardHeight));

    // Created without a parent: the row is already installed on this widget, so adding the mark
    // makes the header its owner.
    row->addWidget(new ZorvBrandMark(28));
    auto* titles = new QVBoxLayout();
    titles->setSpacing(1);
    auto* nameRow = new QHBoxLayout();
    nameRow->setSpacing(6);
    auto* name = new QLabel(QStringLiteral("ZorvDesign"), this);
    name->setFont(zorvUIFont(15, QFont::Bold));
    nameRow->addWidget(name);
    m_badge = new ZorvVersionBadgeButton(QStringLiteral("ZorvDesign"), ZorvAppVersion::current(), viewModel.logger(),
                                         ZorvProductPalette::deepCrimson, viewModel.language(), false, true, this);
    m_badge->setFallbackReleases(defaultReleaseRecords());
    nameRow->addWidget(m_badge);
    nameRow->addStretch(1);
    titles->addLayout(nameRow);
    m_subtitle = new ElidedLabel(this);
    zorvSetTextColor(m_subtitle, ZorvGlassTokens::textSecondary());
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    m_subtitle->setFont(zorvUIFont(11));
    // Ignored keeps the subtitle's width out of the layout's sums. A long translation therefore
    // does not raise the minimum width that updateCompactness() measures.
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(m_subtitle);
    // The stretch gives spare width to the title block, as the tabs and tools are fixed in size.
    row->addLayout(titles, 1);

    // The tab buttons sit in a row of their own, which assistive technology reads as a tab list.
    auto* tabRow = new QWidget(this);
    tabRow->setObjectName(QStringLiteral("tabList"));
    ZorvAccessibility::setRole(tabRow, QAccessible::PageTabList);
    auto* tabs = new QHBoxLayout(tabRow);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(3);
    // Fills m_tabButtons for every tab in allCases. tabButton() looks up with at(), which throws
    // for a missing key, and the update methods walk the same list. Text and icon are left to
    // applyTabLabels() and updateTabs().
    for (DesignStudioTab tab : DesignStudioTabCases::allCases) {
        auto* button = new QPushButton(tabRow);
        button->setObjectName(QStringLiteral("tab_") + DesignStudioTabCases::rawValue(tab));
        zorvSetButtonLook(button, ZorvButtonLook::glass);
        ZorvAccessibility::setButtonKind(button, ZorvButtonKind::tab);
        button->setIconSize(QSize(14, 14));
        // Tabs and tools keep their full labels; the title block gives way first.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this, [this, tab] { m_viewModel.setSelectedTab(tab); });
        m_tabButtons[tab] = button;
        tabs->addWidget(button);
    }
    tabRow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(tabRow);
    row->addSpacing(2);

    m_eyedropperButton = new QToolButton(this);
    m_eyedropperButton->setObjectName(QStringLiteral("eyedropperTool"));
    m_eyedropperButton->setIcon(ZorvSymbols::icon(QStringLiteral("eyedropper"), ZorvGlassTokens::textPrimary(), 15));
    m_eyedropperButton->setIconSize(QSize(15, 15));
    zorvSetButtonLook(m_eyedropperButton, ZorvButtonLook::glass);
    connect(m_eyedropperButton, &QToolButton::clicked, this, [this] { m_viewModel.colors().pickScreenColor(); });
    m_gridButton = new QToolButton(this);
    m_gridButton->setObjectName(QStringLiteral("gridTool"));
    m_gridButton->setIcon(ZorvSymbols::icon(QStringLiteral("grid"), ZorvGlassTokens::textPrimary(), 15));
    m_gridButton->setIconSize(QSize(15, 15));
    zorvSetButtonLook(m_gridButton, ZorvButtonLook::glass);
    ZorvAccessibility::setButtonKind(m_gridButton, ZorvButtonKind::toggle);
    // No wanted state is passed. The highlight is not set here but in updateTools(), when the
    // overlays report the change.
    connect(m_gridButton, &QToolButton::clicked, this,
            [this] { m_viewModel.overlays().toggleGuideGrid(std::nullopt); });
    m_rulerButton = new QPushButton(this);
    m_rulerButton->setObjectName(QStringLiteral("rulerTool"));
    m_rulerButton->setIcon(ZorvSymbols::icon(QStringLiteral("ruler.fill"), zorvColor(0x000000, 0.9), 14));
    m_rulerButton->setIconSize(QSize(14, 14));
    zorvSetButtonLook(m_rulerButton, ZorvButtonLook::primary);
    connect(m_rulerButton, &QPushButton::clicked, this,
            [this] { m_viewModel.overlays().toggleLaserRuler(std::nullopt); });
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("menuButton"));
    m_menuButton->setIcon(ZorvSymbols::icon(QStringLiteral("ellipsis"), ZorvGlassTokens::textPrimary(), 16));
    m_menuButton->setIconSize(QSize(16, 16));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    zorvSetButtonLook(m_menuButton, ZorvButtonLook::glass);
    // The casts give the list one element type; a range-for over mixed QToolButton and QPushButton
    // pointers would not compile.
    for (QWidget* tool : {static_cast<QWidget*>(m_eyedropperButton), static_cast<QWidget*>(m_gridButton),
                          static_cast<QWidget*>(m_rulerButton), static_cast<QWidget*>(m_menuButton)}) {
        tool->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(tool);
    }
    // Icon-only tools are square.
    for (QToolButton* tool : {m_eyedropperButton, m_gridButton, m_menuButton}) {
        tool->setFixedSize(32, 32);
    }

    connect(&viewModel, &DesignStudioViewModel::selectedTabChanged, this, &StudioHeaderBar::updateTabs);
    connect(&viewModel.overlays(), &OverlaysViewModel::isRulerActiveChanged, this, &StudioHeaderBar::updateTools);
    connect(&viewModel.overlays(), &OverlaysViewModel::isGuideGridActiveChanged, this, &StudioHeaderBar::updateTools);
    connect(&viewModel, &DesignStudioViewModel::languageChanged, this, &StudioHeaderBar::retranslate);
    retranslate();
}

// QToolButton does not take ownership of the menu, so the caller has to keep it alive. With
// InstantPopup a press opens it at once.
void StudioHeaderBar::setMenu(QMenu* menu)
{
    m_menuButton->setMenu(menu);
}

// Runs at construction and on each language change. The order matters: the ruler's width and the
// other labels are settled first, since they count towards the width measured at the end.
void StudioHeaderBar::retranslate()
{
    const DesignStudioViewModel& vm = m_viewModel;
    m_subtitle->setText(vm.t(QStringLiteral("Laser Ruler · OKLCH Color · System Fonts · Vision Assets · Mockups"),
                             QStringLiteral("Lazer Cetvel · OKLCH Renk · Sistem Font · Vision Varlık · Mockup")));
    m_subtitle->setToolTip(m_subtitle->text());
    m_badge->setLanguage(vm.language());
    m_eyedropperButton->setToolTip(
        vm.t(QStringLiteral("Pick Screen Color (Ctrl+Alt+C)"), QStringLiteral("Ekrandan Renk Seç (Ctrl+Alt+C)")));
    m_gridButton->setToolTip(vm.t(QStringLiteral("Toggle Screen Grid (Ctrl+Alt+G)"),
                                  QStringLiteral("Ekran Izgarasını Aç/Kapat (Ctrl+Alt+G)")));
    m_rulerButton->setToolTip(
        vm.t(QStringLiteral("Toggle Laser Ruler (Ctrl+Alt+R)"), QStringLiteral("Lazer Cetveli Aç/Kapat (Ctrl+Alt+R)")));
    m_menuButton->setToolTip(vm.t(QStringLiteral("Menu"), QStringLiteral("Menü")));
    // As wide as the wider of its two labels in this language, so the tabs beside it never move
    // when it flips.
    int widest = 0;
    // Puts each label in the button to read its size hint, which does not depend on the minimum
    // width set earlier, so a language with shorter labels can narrow the button again. With hints
    // of 92 and 104, both states get at least 104. The loop leaves the start label behind;
    // updateTools() below sets the one that fits the state.
    for (const QString& label : {rulerStopLabel(), rulerStartLabel()}) {
        m_rulerButton->setText(label);
        widest = std::max(widest, m_rulerButton->sizeHint().width());
    }
    m_rulerButton->setMinimumWidth(widest);
    updateTabs();
    updateTools();
    // Measured again with every label shown, in this language.
    m_compact = false;
    applyTabLabels();
    updateCompactness();
}

// Writes the tabs for the current m_compact. In compact form the title moves to the tooltip, while
// the accessible name carries it in both forms, so a screen reader still has a name for a bare
// icon.
void StudioHeaderBar::applyTabLabels()
{
    for (DesignStudioTab tab : DesignStudioTabCases::allCases) {
        const StudioTabInfo info = studioTabInfo(tab);
        const QString title = m_viewModel.t(info.titleEN, info.titleTR);
        QPushButton* button = m_tabButtons[tab];
        // A single ampersand in button text marks a shortcut letter, so the title is escaped here.
        // The tooltip and the accessible name take it as it is.
        button->setText(m_compact ? QString() : zorvEscapeMnemonic(title));
        button->setToolTip(m_compact ? title : QString());
        button->setAccessibleName(title);
        if (m_compact) {
            button->setFixedWidth(34);
        } else {
            // setFixedWidth() set both the minimum and the maximum to 34, so both have to be
            // released before the label can widen the button again. QWIDGETSIZE_MAX is Qt's value
            // for no limit.
            button->setMinimumWidth(0);
            button->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
}

// Decides between labels and icons, and rewrites the tabs just when the answer changes.
// m_fullWidth keeps its last value while compact, because the layout then needs less; measuring it
// then would bring the labels back too early and make the header flip to and fro. If the labels
// need 1000, a width of 900 turns compact, 950 stays compact, and 1000 shows the labels again,
// since 1000 < 1000 is false.
void StudioHeaderBar::updateCompactness()
{
    if (!m_compact) {
        // The style may have changed the fonts and padding since the last look.
        m_fullWidth = layout()->minimumSize().width();
    }
    const bool compact = width() < m_fullWidth;
    if (compact != m_compact) {
        m_compact = compact;
        applyTabLabels();
    }
}

void StudioHeaderBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateCompactness();
}

// Redraws every tab, so the one just left loses its highlight in the same pass. The colour is part
// of the icon, hence a new icon for each state.
void StudioHeaderBar::updateTabs()
{
    const QColor accent = ZorvProductPalette(ZorvProductPalette::deepCrimson).accentColor();
    for (DesignStudioTab tab : DesignStudioTabCases::allCases) {
        QPushButton* button = m_tabButtons[tab];
        const bool selected = tab == m_viewModel.selectedTab();
        zorvSetGlassButtonActive(button, selected);
        // The selected tab is drawn in the accent.
        button->setIcon(
            ZorvSymbols::icon(studioTabInfo(tab).symbol, selected ? accent : ZorvGlassTokens::textSecondary(), 14));
        // Changes a copy of the button's own palette, which keeps its other colours.
        QPalette p = button->palette();
        p.setColor(QPalette::ButtonText, selected ? accent : ZorvGlassTokens::textPrimary());
        button->setPalette(p);
    }
}

// This label and the next are used both for measuring in retranslate() and for display in
// updateTools(), so the reserved width matches what is shown.
QString StudioHeaderBar::rulerStopLabel() const
{
    return m_viewModel.t(QStringLiteral("Stop Ruler"), QStringLiteral("Cetveli Kapat"));
}

QString StudioHeaderBar::rulerStartLabel() const
{
    return m_viewModel.t(QStringLiteral("Laser Ruler"), QStringLiteral("Lazer Cetvel"));
}

// The ruler shows its state through its label, the grid through its highlight. Both are read
// afresh from the overlays, so either signal can call this.
void StudioHeaderBar::updateTools()
{
    const DesignStudioViewModel& vm = m_viewModel;
    m_rulerButton->setText(vm.overlays().isRulerActive() ? rulerStopLabel() : rulerStartLabel());
    zorvSetGlassButtonActive(m_gridButton, vm.overlays().isGuideGridActive());
}
