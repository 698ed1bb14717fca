/*
 * Builds the popover panel (tools, active colour, recent colours, hint and the two bottom buttons)
 * and keeps it in step with the overlay and colour view models. The constructor makes the widgets
 * once, mostly without text; refresh then fills in texts, colours and active states, and runs
 * again in full on every connected signal. Clicks go to the view models, and their signals bring
 * the result back. The ruler and the colour picker start through runAfterDismiss, which the owner
 * may replace, while the grid toggles with the popover still open.
 */
#include "MenuBarDesignPopoverView.h"

#include "ZorvDesignApp/ViewModels/ColorCopyFormatSetting.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignApp/Views/ColorLab/ColorCopyFormatTexts.h"
#include "ZorvKit/Design/ZorvBrandMark.h"
#include "ZorvKit/Design/ZorvColorSwatch.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvGroundBackground.h"
#include "ZorvKit/Design/ZorvLayoutDirection.h"
#include "ZorvKit/Design/ZorvSymbols.h"
#include "ZorvKit/System/ZorvKeyNames.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The most recent colours shown as chips; a longer history is cut to this many in rebuildSwatches.
constexpr int kMaxChips = 8;

QLabel* label(const QFont& font, const QColor& color, QWidget* parent)
{
    return zorvLabel(QString(), font, color, parent);
}

// A tool row: symbol, title and the hotkey at the trailing edge.
QPushButton* toolButton(const QString& symbol, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(ZorvSymbols::icon(symbol, ZorvGlassTokens::textPrimary(), 15));
    button->setIconSize(QSize(15, 15));
    zorvSetButtonLook(button, ZorvButtonLook::glass);
    button->setMinimumHeight(34);
    // Titles sit at the leading edge, hotkeys at the trailing one.
    button->setProperty("zorvAlignLeading", true);
    // A layout inside the button places the hotkey over its trailing end, with the stretch pushing
    // it there. The button draws its own title and knows nothing of this label, which is why the
    // constructor reserves room for it.
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(11, 0, 11, 0);
    row->addStretch(1);
    auto* key = label(zorvMonoFont(11, QFont::DemiBold), ZorvGlassTokens::textMuted(), button);
    // The constructor finds the label again by this name to set its text, so the two strings must
    // match.
    key->setObjectName(QStringLiteral("hotkey"));
    // The mouse passes through the label, so a click on the hotkey counts as a click on the button
    // beneath it.
    key->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(key);
    return button;
}

} // namespace

MenuBarDesignPopoverView::MenuBarDesignPopoverView(DesignStudioViewModel& viewModel,
                                                   std::function<void()> onDismissPopover,
                                                   std::function<void()> onOpenStudio, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_onDismissPopover(std::move(onDismissPopover)),
      m_onOpenStudio(std::move(onOpenStudio))
{
    setObjectName(QStringLiteral("MenuBarDesignPopoverView"));
    setFixedWidth(zorvTextPixels(narrowestWidth));
    // The default closes the popover and runs the work at once. DesignPopoverWindow replaces it
    // with a version that waits until the popup has left the screen. The click handlers below read
    // the member when they run, so a replacement made after construction still takes effect.
    runAfterDismiss = [this](std::function<void()> run) {
        m_onDismissPopover();
        run();
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    // 1. Header.
    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    header->addWidget(new ZorvBrandMark(24, ZorvProductPalette::deepCrimson, this));
    auto* name = label(zorvUIFont(15, QFont::Bold), ZorvGlassTokens::textPrimary(), this);
    name->setText(QStringLiteral("ZorvDesign"));
    header->addWidget(name);
    header->addStretch(1);
    m_statusDot = new ZorvColorSwatch(QSize(8, 8), -1, this);
    header->addWidget(m_statusDot);
    m_statusText = label(zorvUIFont(12, QFont::Medium), ZorvGlassTokens::textSecondary(), this);
    m_statusText->setObjectName(QStringLiteral("status"));
    header->addWidget(m_statusText);
    column->addLayout(header);

    // 2. Tools.
    m_rulerButton = toolButton(QStringLiteral("ruler.fill"), this);
    m_gridButton = toolButton(QStringLiteral("grid"), this);
    m_pickButton = toolButton(QStringLiteral("eyedropper.halffull"), this);
    const std::pair<QPushButton*, char> keys[] = {{m_rulerButton, 'R'}, {m_gridButton, 'G'}, {m_pickButton, 'C'}};
    for (const auto& [button, key] : keys) {
        auto* cap = button->findChild<QLabel*>(QStringLiteral("hotkey"));
        // The text has to be set before the width is read, since the size hint follows it. A cap
        // 40 pixels wide reserves 48: its own width and a gap of 8.
        cap->setText(ZorvKeyNames::controlOption(QLatin1Char(key)));
        // The title elides before the key cap instead of running under it.
        button->setProperty("zorvTrailingReserve", cap->sizeHint().width() + 8);
        column->addWidget(button);
    }
    // The inner function captures the view model and not this view, as it may run some time after
    // the popover has closed.
    connect(m_rulerButton, &QPushButton::clicked, this,
            [this] { runAfterDismiss([vm = &m_viewModel] { vm->overlays().toggleLaserRuler(std::nullopt); }); });
    // No dismissal here, unlike its two neighbours: the popover stays open, and the signal from
    // the overlays turns this button's title and active state over through refresh.
    connect(m_gridButton, &QPushButton::clicked, this,
            [this] { m_viewModel.overlays().toggleGuideGrid(std::nullopt); });
    // The popover goes first, so that it does not cover the colours to be picked or appear among
    // them.
    connect(m_pickButton, &QPushButton::clicked, this,
            [this] { runAfterDismiss([colors = &m_viewModel.colors()] { colors->pickScreenColor(); }); });

    // 3. Active colour.
    auto* colorRow = new QHBoxLayout();
    colorRow->setSpacing(10);
    m_swatch = new ZorvColorSwatch(QSize(34, 34), 8, this);
    colorRow->addWidget(m_swatch);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    m_hex = label(zorvMonoFont(14, QFont::Bold), ZorvGlassTokens::textPrimary(), this);
    m_hex->setObjectName(QStringLiteral("activeHex"));
    m_oklch = label(zorvMonoFont(10), ZorvGlassTokens::textSecondary(), this);
    m_oklch->setObjectName(QStringLiteral("activeOKLCH"));
    zorvKeepLeftToRight({m_hex, m_oklch}); // colour values read left to right everywhere
    // A colour value is one piece: the row keeps room for the widest one (the face is monospaced)
    // and the popover widens for it rather than breaking it between its numbers.
    m_oklch->setMinimumWidth(m_oklch->fontMetrics().horizontalAdvance(QStringLiteral("oklch(100.00% 0.0000 360.0)")));
    m_oklch->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texts->addWidget(m_hex);
    texts->addWidget(m_oklch);
    colorRow->addLayout(texts, 1);
    m_copyHex = new QPushButton(this);
    m_copyHex->setObjectName(QStringLiteral("copyHex"));
    m_copyHex->setIcon(ZorvSymbols::icon(QStringLiteral("doc.on.doc"), ZorvGlassTokens::textPrimary(), 13));
    m_copyHex->setIconSize(QSize(13, 13));
    zorvSetButtonLook(m_copyHex, ZorvButtonLook::glass);
    connect(m_copyHex, &QPushButton::clicked, this, [this] { m_viewModel.colors().copyActiveColor(); });
    colorRow->addWidget(m_copyHex);
    column->addLayout(colorRow);

    // 4. Recent swatches.
    m_swatchCaption = label(zorvUIFont(11, QFont::Medium), ZorvGlassTokens::textMuted(), this);
    column->addWidget(m_swatchCaption);
    m_chipRow = new QHBoxLayout();
    m_chipRow->setSpacing(6);
    // The stretch is added before there are any chips and stays the last item: rebuildSwatches
    // inserts each chip in front of it, which keeps them together at the leading edge.
    m_chipRow->addStretch(1);
    column->addLayout(m_chipRow);

    // 5. Hint.
    m_hint = label(zorvUIFont(11), ZorvGlassTokens::textMuted(), this);
    m_hint->setObjectName(QStringLiteral("popoverHint"));
    // Wrapped, so the hint does not need its full length in one row.
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);

    // 6. Divider and the two buttons.
    column->addWidget(zorvDivider(this));
    auto* buttons = new QHBoxLayout();
    m_openStudio = new QPushButton(this);
    m_openStudio->setObjectName(QStringLiteral("openStudio"));
    zorvSetButtonLook(m_openStudio, ZorvButtonLook::primary);
    // The callback is called as it was given. DesignPopoverWindow passes one that closes the
    // popover before it opens the studio, so no dismissal is needed here.
    connect(m_openStudio, &QPushButton::clicked, this, [this] { m_onOpenStudio(); });
    m_quit = new QPushButton(this);
    m_quit->setObjectName(QStringLiteral("quit"));
    zorvSetButtonLook(m_quit, ZorvButtonLook::glass);
    connect(m_quit, &QPushButton::clicked, this, [] { QCoreApplication::exit(0); });
    buttons->addWidget(m_openStudio, 1);
    buttons->addWidget(m_quit);
    column->addLayout(buttons);

    // These four signals share one signature and one sender, so a list can hold them. All lead to
    // the same full refresh; a new state shown in the popover needs its signal connected here or
    // below, or it goes stale.
    for (auto signal : {&OverlaysViewModel::isRulerActiveChanged, &OverlaysViewModel::isGuideGridActiveChanged,
                        &OverlaysViewModel::languageChanged, &OverlaysViewModel::gridConfigChanged}) {
        connect(&viewModel.overlays(), signal, this, &MenuBarDesignPopoverView::refresh);
    }
    connect(&viewModel.colors(), &ColorLabViewModel::recentSwatchesChanged, this, &MenuBarDesignPopoverView::refresh);
    connect(&viewModel.colors(), &ColorLabViewModel::colorInspectionChanged, this, &MenuBarDesignPopoverView::refresh);
    connect(&viewModel.colors().copyFormat(), &ColorCopyFormatSetting::formatChanged, this,
            &MenuBarDesignPopoverView::refresh);
    // Fills in the texts left empty above, makes the first chips and sets the real width, so it
    // must follow the creation of all the widgets.
    refresh();
}

void MenuBarDesignPopoverView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 14, 14);
    // The ground is clipped to the rounded shape, so the corners stay unpainted and can be
    // see-through where the window is translucent.
    painter.setClipPath(shape);
    ZorvGroundBackground::paint(painter, QRectF(rect()), ZorvProductPalette::deepCrimson);
    painter.setClipping(false);
    painter.setPen(QPen(ZorvGlassTokens::borderSubtle(), 1.0));
    // A one-pixel pen is centred on its path, so a path half a pixel inside covers exactly the
    // outermost pixel. The radius shrinks by the same half, from 14 to 13.5, to keep the curves
    // parallel.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 13.5, 13.5);
}

void MenuBarDesignPopoverView::refresh()
{
    const DesignStudioViewModel& vm = m_viewModel;
    const QColor accent = ZorvProductPalette(ZorvProductPalette::deepCrimson).accentColor();
    ZorvColorSwatch* dot = m_statusDot;
    // The ruler wins when both overlays are on: the status then names the ruler alone, while the
    // grid's own button still shows as active. With the grid alone, the dot changes colour but the
    // text stays secondary; the accent text is kept for the ruler.
    if (vm.overlays().isRulerActive()) {
        m_statusText->setText(vm.t(QStringLiteral("Ruler Active"), QStringLiteral("Cetvel Aktif")));
        dot->setColor(accent);
    } else if (vm.overlays().isGuideGridActive()) {
        m_statusText->setText(vm.t(QStringLiteral("Grid ON"), QStringLiteral("Izgara Açık")));
        dot->setColor(ZorvGlassTokens::success());
    } else {
        m_statusText->setText(vm.t(QStringLiteral("Ready"), QStringLiteral("Hazır")));
        dot->setColor(ZorvGlassTokens::textSecondary());
    }
    zorvSetTextColor(m_statusText, vm.overlays().isRulerActive() ? accent : ZorvGlassTokens::textSecondary());

    // Qt reads a single & in a button's text as a mnemonic marker and does not draw it, so titles
    // holding one are escaped to && first.
    m_rulerButton->setText(zorvEscapeMnemonic(
        vm.overlays().isRulerActive()
            ? vm.t(QStringLiteral("Hide Laser Ruler"), QStringLiteral("Lazer Cetveli Kapat"))
            : vm.t(QStringLiteral("Laser Ruler & Caliper"), QStringLiteral("Lazer Cetvel & Kumpas"))));
    // The live column count goes into the title: 12 columns give "Hide Screen Grid (12 Col)".
    const QString columns = QString::number(vm.overlays().grid().columns);
    m_gridButton->setText(zorvEscapeMnemonic(
        vm.overlays().isGuideGridActive()
            ? vm.t(QStringLiteral("Hide Screen Grid (") + columns + QStringLiteral(" Col)"),
                   QStringLiteral("Ekran Izgarasını Kapat (") + columns + QStringLiteral(" Sütun)"))
            : vm.t(QStringLiteral("Screen Guides & Grid"), QStringLiteral("Ekran Izgarası & Kılavuzlar"))));
    m_pickButton->setText(
        vm.t(QStringLiteral("Pick Screen Color (OKLCH/HEX)"), QStringLiteral("Ekrandan Renk Seç (OKLCH/HEX)")));
    // Used in place of the live count when measuring, so that the reserved width stays the same
    // whether the grid has 8 columns or 12.
    const QString widestColumns = QStringLiteral("24");
    // Sized for the widest title a tool can show, so that none is cut and the popover keeps its
    // width when a tool turns on.
    zorvReserveWidestLabel(
        m_rulerButton,
        {zorvEscapeMnemonic(vm.t(QStringLiteral("Hide Laser Ruler"), QStringLiteral("Lazer Cetveli Kapat"))),
         zorvEscapeMnemonic(vm.t(QStringLiteral("Laser Ruler & Caliper"), QStringLiteral("Lazer Cetvel & Kumpas")))});
    zorvReserveWidestLabel(
        m_gridButton, {vm.t(QStringLiteral("Hide Screen Grid (") + widestColumns + QStringLiteral(" Col)"),
                            QStringLiteral("Ekran Izgarasını Kapat (") + widestColumns + QStringLiteral(" Sütun)")),
                       zorvEscapeMnemonic(vm.t(QStringLiteral("Screen Guides & Grid"),
                                               QStringLiteral("Ekran Izgarası & Kılavuzlar")))});
    // This title does not depend on any state, so the button's own size hint in the current
    // language is enough.
    m_pickButton->setMinimumWidth(m_pickButton->sizeHint().width());
    for (QPushButton* tool : {m_rulerButton, m_gridButton, m_pickButton}) {
        // A tooltip shows its text as it stands, so the && made for the button is turned back into
        // a single &.
        tool->setToolTip(
            QString(tool->text()).replace(QStringLiteral("&&"), QStringLiteral("&"))); // whole, when elided
    }
    zorvSetGlassButtonActive(m_rulerButton, vm.overlays().isRulerActive());
    zorvSetGlassButtonActive(m_gridButton, vm.overlays().isGuideGridActive());

    m_swatch->setColor(vm.colors().activeColor().qColor());
    m_hex->setText(vm.colors().colorInspection().hex);
    m_oklch->setText(vm.colors().colorInspection().oklch.cssString());
    // Named for the format a copy uses.
    const QString format = ColorCopyFormatTexts::shortName(
        vm.colors().copyFormat().format(), [&vm](const QString& en, const QString& tr) { return vm.t(en, tr); });
    m_copyHex->setText(vm.t(QStringLiteral("Copy %1").arg(format), QStringLiteral("%1 Kopyala").arg(format)));
    m_swatchCaption->setText(
        vm.t(QStringLiteral("Recent Swatches (click to copy)"), QStringLiteral("Son Renkler (kopyalamak için tıkla)")));
    // Alt + right click belongs to the window manager on most desktops: name a gesture that works.
    m_hint->setText(vm.t(QStringLiteral("Right-click icon: Laser Ruler · Middle-click: Menu"),
                         QStringLiteral("Sağ tık: Lazer Cetvel · Orta tık: Menü")));
    m_openStudio->setText(vm.t(QStringLiteral("Open Studio"), QStringLiteral("Stüdyoyu Aç")));
    m_quit->setText(vm.t(QStringLiteral("Quit"), QStringLiteral("Çıkış")));
    // Comes before the width is worked out, because the number of chips counts towards the width
    // the layout needs.
    rebuildSwatches();
    // As wide as the longest title and value need in this language, and never narrower than usual.
    // Activated first: the rows' own layouts keep their old sizes until then (a new copy label).
    layout()->activate();
    // If the usual width is 320 pixels, a layout that needs 352 gets 352 and one that needs 290
    // gets 320. The fixed width is set afresh each time, so the view can also shrink again after a
    // change to a shorter language.
    setFixedWidth(std::max(zorvTextPixels(narrowestWidth), layout()->minimumSize().width()));
}

void MenuBarDesignPopoverView::rebuildSwatches()
{
    // The list is cut from the front, so a chip's index is also its index in the full history; the
    // click handler relies on this. A history of 20 gives 8 chips, one of 3 gives 3.
    const QStringList swatches = m_viewModel.colors().recentSwatches().mid(0, kMaxChips);
    // Every configuration change lands here (a grid slider too): redraw the chips only when they changed.
    if (swatches == m_shownSwatches && m_chips.size() == swatches.size()) {
        return;
    }
    m_shownSwatches = swatches;
    // Surplus chips go from the end, so those that stay keep the index their click handler
    // captured. Deleting a chip also takes it out of the row's layout.
    while (m_chips.size() > swatches.size()) {
        delete m_chips.takeLast();
    }
    while (m_chips.size() < swatches.size()) {
        auto* chip = new QPushButton(this);
        chip->setFixedSize(28, 28);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFlat(true);
        // The handler keeps the position and not the colour: chips are reused when the history
        // shifts, and the colour is looked up at the moment of the click.
        const int index = int(m_chips.size());
        connect(chip, &QPushButton::clicked, this, [this, index] {
            const QString hex = m_viewModel.colors().recentSwatches().value(index);
            // The history order stays as it is.
            m_viewModel.colors().selectSwatch(hex, false, true);
        });
        // With 3 chips in the row the stretch is item 3, so the new chip takes that place and
        // moves the stretch to 4. The insert has to come before the append, which changes the
        // count.
        m_chipRow->insertWidget(int(m_chips.size()), chip);
        m_chips.append(chip);
    }
    for (int i = 0; i < swatches.size(); ++i) {
        const QString& hex = swatches.at(i);
        // A string that cannot be read as a colour is drawn in the crimson, while the tooltip
        // still shows the string itself.
        const QColor color = DesignRGBColor::fromHex(hex).value_or(DesignRGBColor::zorvCrimson).qColor();
        m_chips[i]->setToolTip(hex);
        // The chip carries an icon and no text, so a screen reader needs this name, for example
        // "#FF0000, swatch 2 of 8".
        m_chips[i]->setAccessibleName(
            m_viewModel.t(QStringLiteral("%1, swatch %2 of %3"), QStringLiteral("%1, renk %2 / %3"))
                .arg(hex)
                .arg(i + 1)
                .arg(swatches.size()));
        m_chips[i]->setIcon(zorvColorChipIcon(color, 24));
        m_chips[i]->setIconSize(QSize(24, 24));
    }
    // Made after the buttons below them, the chips would come after "Quit" in the Tab order.
    for (qsizetype i = 1; i < m_chips.size(); ++i) {
        QWidget::setTabOrder(m_chips[i - 1], m_chips[i]);
    }
    // last() needs a chip to return. With one, the Tab order runs from the last chip to Open
    // Studio and on to Quit; without any, the order in which the two buttons were made stands.
    if (!m_chips.isEmpty()) {
        QWidget::setTabOrder(m_chips.last(), m_openStudio);
        QWidget::setTabOrder(m_openStudio, m_quit);
    }
}
