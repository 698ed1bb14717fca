/*
 * Tests the active colour as text on a background the user chooses and shows the verdict as a
 * sample, a WCAG ratio with badges and an APCA value. Input goes to the view model, which keeps
 * the background and the WCAG report; the APCA value is computed here on each refresh. The panel
 * listens for four of the view model's signals and answers them all with the same full refresh.
 * Badge icons, badge texts and results are matched by index.
 */
#include "ContrastLabPanel.h"

#include "ContrastGradeTexts.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignCore/Engine/APCAContrast.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvLayoutDirection.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Sets up the widgets with mostly empty texts and lets refresh fill them at the end. The view
// model is kept by reference and must outlive the panel.
ContrastLabPanel::ContrastLabPanel(ColorLabViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("ContrastLabPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_title = zorvLabel(QString(), zorvUIFont(13, QFont::DemiBold), ZorvGlassTokens::textPrimary(), this);
    column->addWidget(m_title);

    auto* controls = new QHBoxLayout();
    controls->setSpacing(6);
    m_bgLabel = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), this);
    controls->addWidget(m_bgLabel);
    m_background = new QLineEdit(this);
    m_background->setObjectName(QStringLiteral("backgroundField"));
    m_background->setPlaceholderText(QStringLiteral("#1A0D18"));
    m_background->setFont(zorvMonoFont(12));
    m_background->setFixedWidth(zorvTextPixels(110));
    // A committed edit (Return or leaving the field) stores the text and recomputes.
    connect(m_background, &QLineEdit::editingFinished, this,
            [this] { m_viewModel.updateCompareBackground(m_background->text()); });
    controls->addWidget(m_background);
    // The short form is the button's text, the long form is what gets stored. The object names
    // drop the "#", giving "quick_FFFFFF" and "quick_000000".
    for (const auto& [label, hex] : {std::pair{"#FFF", "#FFFFFF"}, std::pair{"#000", "#000000"}}) {
        auto* quick = new QPushButton(QString::fromLatin1(label), this);
        quick->setObjectName(QStringLiteral("quick_") + QString::fromLatin1(hex).mid(1));
        zorvSetButtonLook(quick, ZorvButtonLook::glass);
        // A named copy, because a lambda cannot capture a structured binding before C++20; it also
        // gives each button its own value after the loop has ended.
        const QString value = QString::fromLatin1(hex);
        connect(quick, &QPushButton::clicked, this, [this, value] { m_viewModel.updateCompareBackground(value); });
        controls->addWidget(quick);
    }
    m_swap = new QPushButton(this);
    m_swap->setObjectName(QStringLiteral("swapColors"));
    m_swap->setIcon(ZorvSymbols::icon(QStringLiteral("arrow.left.arrow.right"), ZorvGlassTokens::textPrimary(), 13));
    zorvSetButtonLook(m_swap, ZorvButtonLook::glass);
    // The panel changes nothing itself here; the exchanged colours come back through the view
    // model's signals.
    connect(m_swap, &QPushButton::clicked, this, [this] { m_viewModel.swapContrastColors(); });
    controls->addWidget(m_swap);
    controls->addStretch(1);
    column->addLayout(controls);

    auto* result = new QHBoxLayout();
    result->setSpacing(12);
    m_preview = new QWidget(this);
    m_preview->setObjectName(QStringLiteral("contrastPreview"));
    // A plain child widget does not paint its own background by default. Without this, the palette
    // colour that refresh sets would not be seen.
    m_preview->setAutoFillBackground(true);
    m_preview->setMinimumHeight(70);
    auto* previewText = new QVBoxLayout(m_preview);
    previewText->setContentsMargins(14, 10, 14, 10);
    m_previewTitle = new QLabel(QStringLiteral("Aa — ZorvDesign UI Typography"), m_preview);
    m_previewTitle->setFont(zorvUIFont(18, QFont::Bold));
    m_previewBody = new QLabel(m_preview);
    m_previewBody->setFont(zorvUIFont(13));
    m_previewBody->setWordWrap(true);
    previewText->addWidget(m_previewTitle);
    previewText->addWidget(m_previewBody);
    result->addWidget(m_preview, 1);

    auto* verdict = new QVBoxLayout();
    verdict->setSpacing(4);
    m_ratio = zorvLabel(QString(), zorvMonoFont(22, QFont::Bold), ZorvGlassTokens::textPrimary(), this);
    m_ratio->setObjectName(QStringLiteral("contrastRatio"));
    verdict->addWidget(m_ratio);
    // APCA beside the WCAG ratio: the signed Lc of the active colour as text on this background.
    m_apca = zorvLabel(QString(), zorvMonoFont(13, QFont::Bold), ZorvGlassTokens::textPrimary(), this);
    m_apca->setObjectName(QStringLiteral("apcaLc"));
    zorvKeepLeftToRight({m_background, m_ratio, m_apca}); // hex and ratios read left to right everywhere
    verdict->addWidget(m_apca);
    m_apcaUse = zorvLabel(QString(), zorvUIFont(11), ZorvGlassTokens::textSecondary(), this);
    m_apcaUse->setObjectName(QStringLiteral("apcaUse"));
    verdict->addWidget(m_apcaUse);
    // Four rows in the order AA normal, AA large, AAA normal, AAA large, the same as in badgeName
    // and in the passed array of refresh.
    for (int i = 0; i < 4; ++i) {
        auto* row = new QHBoxLayout();
        row->setSpacing(5);
        m_badgeIcons[i] = new QLabel(this);
        m_badges[i] = zorvLabel(QString(), zorvUIFont(11, QFont::Medium), ZorvGlassTokens::textPrimary(), this);
        m_badges[i]->setObjectName(QStringLiteral("badge_%1").arg(i));
        row->addWidget(m_badgeIcons[i]);
        row->addWidget(m_badges[i], 1);
        verdict->addLayout(row);
    }
    result->addLayout(verdict);
    column->addLayout(result);
    m_versus = zorvLabel(QString(), zorvMonoFont(11), ZorvGlassTokens::textSecondary(), this);
    m_versus->setObjectName(QStringLiteral("versusLine"));
    m_versus->setWordWrap(true); // longer in some languages than the lab is wide
    column->addWidget(m_versus);

    // Background and report have signals of their own; the active colour affects sample, APCA and
    // the last line, and the language the texts. The list relies on all four signals having one
    // pointer type.
    for (auto signal :
         {&ColorLabViewModel::customContrastReportChanged, &ColorLabViewModel::compareBackgroundHexChanged,
          &ColorLabViewModel::colorInspectionChanged, &ColorLabViewModel::languageChanged}) {
        connect(&viewModel, signal, this, &ContrastLabPanel::refresh);
    }
    refresh();
}

// Reads everything from the view model again on each call, so the order in which the signals
// arrive does not matter.
void ContrastLabPanel::refresh()
{
    const ColorLabViewModel& vm = m_viewModel;
    m_title->setText(vm.t(QStringLiteral("WCAG 2.1 Contrast Lab"), QStringLiteral("WCAG 2.1 Kontrast Testi")));
    m_bgLabel->setText(vm.t(QStringLiteral("BG:"), QStringLiteral("Arka Plan:")));
    m_bgLabel->setBuddy(m_background);
    m_background->setAccessibleName(vm.t(QStringLiteral("Background color"), QStringLiteral("Arka plan rengi")));
    // While the field has focus it may hold an unfinished entry, and a refresh caused by something
    // else, such as a new active colour, must not overwrite it.
    if (!m_background->hasFocus() && m_background->text() != vm.compareBackgroundHex()) {
        m_background->setText(vm.compareBackgroundHex());
    }
    m_swap->setText(vm.t(QStringLiteral("Swap"), QStringLiteral("Değiştir")));

    // Text that cannot be read as a hex colour counts as black. The APCA call below uses the same
    // fallback, so sample and value refer to the same background.
    const QColor background =
        DesignRGBColor::fromHex(vm.compareBackgroundHex()).value_or(DesignRGBColor::black).qColor();
    // Changes a copy of the widget's palette and sets it back, so that roles other than Window
    // keep their colours.
    QPalette previewPalette = m_preview->palette();
    previewPalette.setColor(QPalette::Window, background);
    m_preview->setPalette(previewPalette);
    const QColor foreground = vm.activeColor().qColor();
    zorvSetTextColor(m_previewTitle, foreground);
    zorvSetTextColor(m_previewBody, foreground);
    m_previewBody->setText(vm.t(QStringLiteral("Body copy contrast preview at 13pt regular weight."),
                                QStringLiteral("13pt normal kalınlıkta gövde metni kontrast önizlemesi.")));

    // Wraps the view model's t in the form ContrastGradeTexts expects. It refers to the local vm
    // and is used only during this call.
    const auto t = [&vm](const QString& en, const QString& tr) { return vm.t(en, tr); };
    const WCAGContrastReport& report = vm.customContrastReport();
    m_ratio->setText(report.formattedRatio());
    // Same order as badgeName. WCAG asks 4.5, 3, 7 and 4.5 to 1 for these, so a ratio of 4.65:1
    // gives pass, pass, fail, pass.
    const bool passed[4] = {report.aaNormal, report.aaLarge, report.aaaNormal, report.aaaLarge};
    for (int i = 0; i < 4; ++i) {
        m_badgeIcons[i]->setPixmap(ZorvSymbols::pixmap(
            passed[i] ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("xmark.circle.fill"),
            passed[i] ? ZorvGlassTokens::success() : ZorvGlassTokens::danger(), 12, 2.0));
        const QString name = ContrastGradeTexts::badgeName(i, t);
        m_badges[i]->setText(name);
        // Keeps the result on the label as a property, where code can read it without looking at
        // the icon.
        m_badges[i]->setProperty("passed", passed[i]);
        // The icon alone says pass or fail; a screen reader hears it in words.
        const QString verdict = passed[i] ? vm.t(QStringLiteral("passes"), QStringLiteral("geçer"))
                                          : vm.t(QStringLiteral("fails"), QStringLiteral("geçmez"));
        m_badgeIcons[i]->setAccessibleName(verdict);
        m_badges[i]->setAccessibleName(name + QStringLiteral(": ") + verdict);
    }
    // The result, heard in the background field a colour was typed into.
    m_background->setAccessibleDescription(
        vm.t(QStringLiteral("Contrast %1"), QStringLiteral("Kontrast %1")).arg(report.formattedRatio()));
    // The order of arguments matters: text colour first, background second. Unlike the WCAG ratio,
    // APCA tells dark on light from light on dark, so swapping the two gives another value.
    const APCAContrastReport apca = ColorAndGeometryEngine::apcaContrast(
        vm.activeColor(), DesignRGBColor::fromHex(vm.compareBackgroundHex()).value_or(DesignRGBColor::black));
    m_apca->setText(QStringLiteral("APCA ") + apca.formattedLc());
    const auto mark = [](bool passes) { return passes ? QStringLiteral("✓") : QStringLiteral("✗"); };
    // By the limits named in the tooltip, an Lc of -65 would read "Body ✗ · Large ✓ · Non-text ✓",
    // since only the size of the number counts and not its sign.
    m_apcaUse->setText(
        vm.t(QStringLiteral("Body %1 · Large %2 · Non-text %3"), QStringLiteral("Gövde %1 · Büyük %2 · Metin dışı %3"))
            .arg(mark(apca.bodyText), mark(apca.largeText), mark(apca.nonText)));
    // The marks are hard to follow when read aloud, so the accessible name repeats the three
    // results with the same words the badges use.
    const auto word = [&vm](bool passes) {
        return passes ? vm.t(QStringLiteral("passes"), QStringLiteral("geçer"))
                      : vm.t(QStringLiteral("fails"), QStringLiteral("geçmez"));
    };
    m_apcaUse->setAccessibleName(vm.t(QStringLiteral("APCA: body %1, large %2, non-text %3"),
                                      QStringLiteral("APCA: gövde %1, büyük %2, metin dışı %3"))
                                     .arg(word(apca.bodyText), word(apca.largeText), word(apca.nonText)));
    m_apcaUse->setToolTip(vm.t(QStringLiteral("APCA: body text needs |Lc| 75, large text (24 px, or 16 px bold) 60, "
                                              "icons and other non-text 45"),
                               QStringLiteral("APCA: gövde metni |Lc| 75, büyük metin (24 px ya da 16 px kalın) 60, "
                                              "simgeler ve diğer metin dışı öğeler 45 ister")));
    // Measured against pure white and black, so this line depends on the active colour and not on
    // the background chosen above.
    m_versus->setText(ContrastGradeTexts::versusWhiteAndBlack(vm.colorInspection(), t));
}
