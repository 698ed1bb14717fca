/*
 * Lays out a colour scale as a grid of reusable rows and keeps it in step with the view model. The
 * constructor makes the widgets once with empty texts; refresh then fills them from the active
 * scale, first at the end of construction and again after a new inspection or language. No scale
 * is stored here: refresh and a chip's click both ask the view model for it.
 */
#include "ColorScaleCard.h"

#include "ZorvDesignApp/ViewModels/ColorCopyFormatSetting.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignCore/Engine/ColorScale.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvProductPalette.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Icon side in pixels. The button around it is 8 wider and 4 taller, so 28 by 24.
constexpr int chipSide = 20;

// The ratio, one space, then the grade, as in "4.65:1 AA".
QString contrastText(const WCAGContrastReport& report)
{
    return report.formattedRatio() + QStringLiteral(" ") + report.gradeLabel();
}

} // namespace

// The view model is held by reference and must outlive the card. The widgets have the card as
// their parent and are freed with it.
ColorScaleCard::ColorScaleCard(ColorLabViewModel& viewModel, QWidget* parent)
    : ZorvGlassCard(16, 16, parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("ColorScaleCard"));
    QVBoxLayout* column = contentLayout();
    column->setSpacing(10);
    m_header = new ZorvCardHeader(QStringLiteral("paintpalette"), this);
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("saveScale"));
    m_save->setIcon(ZorvSymbols::icon(QStringLiteral("bookmark.fill"), ZorvGlassTokens::textPrimary(), 12));
    zorvSetButtonLook(m_save, ZorvButtonLook::glass);
    connect(m_save, &QPushButton::clicked, this, [this] { m_viewModel.saveScaleAsPalette(); });
    m_header->trailingLayout()->addWidget(m_save);
    column->addWidget(m_header);
    m_caption = zorvLabel(QString(), zorvUIFont(11), ZorvGlassTokens::textMuted(), this);
    m_caption->setWordWrap(true);
    column->addWidget(m_caption);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    for (std::size_t i = 0; i < m_columnTitles.size(); ++i) {
        m_columnTitles[i] = zorvLabel(QString(), zorvUIFont(10, QFont::DemiBold), ZorvGlassTokens::textMuted(), this);
        // Column 1 holds the chips and has no title, so titles 0, 1, 2, 3 go to columns 0, 2, 3,
        // 4.
        grid->addWidget(m_columnTitles[i], 0, i == 0 ? 0 : int(i) + 1);
    }
    for (std::size_t i = 0; i < stepCount; ++i) {
        StepRow& row = m_steps[i];
        // Row 0 is taken by the titles, so step 0 sits in row 1 and step 10 in row 11.
        const int at = int(i) + 1;
        const QString name = QString::number(ColorScales::stepNames[i]);
        row.name = zorvLabel(name, zorvMonoFont(11), ZorvGlassTokens::textSecondary(), this);
        grid->addWidget(row.name, at, 0);
        row.chip = new QPushButton(this);
        // Built from the bare step name, so it stays the same when refresh adds a marker to the
        // visible label.
        row.chip->setObjectName(QStringLiteral("scaleStep_") + name);
        row.chip->setFixedSize(chipSide + 8, chipSide + 4);
        row.chip->setIconSize(QSize(chipSide, chipSide));
        row.chip->setFlat(true);
        row.chip->setCursor(Qt::PointingHandCursor);
        // Captures only the index. The scale and the copy format are read at the click, so the
        // chip copies the present colour in the present format without being connected again.
        connect(row.chip, &QPushButton::clicked, this, [this, i] {
            const ColorScale scale = m_viewModel.activeScale();
            m_viewModel.copyToClipboard(m_viewModel.copyFormat().copyText(scale.steps.at(i).color));
        });
        grid->addWidget(row.chip, at, 1);
        row.hex = zorvLabel(QString(), zorvMonoFont(11), ZorvGlassTokens::textPrimary(), this);
        row.hex->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(row.hex, at, 2);
        row.onWhite = zorvLabel(QString(), zorvMonoFont(11), ZorvGlassTokens::textSecondary(), this);
        grid->addWidget(row.onWhite, at, 3);
        row.onBlack = zorvLabel(QString(), zorvMonoFont(11), ZorvGlassTokens::textSecondary(), this);
        grid->addWidget(row.onBlack, at, 4);
    }
    // Spare width goes to the last column, which keeps the others close together.
    grid->setColumnStretch(4, 1);
    column->addLayout(grid);

    connect(&viewModel, &ColorLabViewModel::colorInspectionChanged, this, &ColorScaleCard::refresh);
    connect(&viewModel, &ColorLabViewModel::languageChanged, this, &ColorScaleCard::refresh);
    // The labels are blank up to here and would stay so until the first signal.
    refresh();
}

// Works on the existing widgets only and neither makes nor deletes one, so it can run on every
// signal.
void ColorScaleCard::refresh()
{
    const ColorLabViewModel& vm = m_viewModel;
    m_header->setTitle(vm.t(QStringLiteral("Tints & Shades"), QStringLiteral("Açık ve Koyu Tonlar")));
    m_save->setText(vm.t(QStringLiteral("Save as Palette"), QStringLiteral("Palet Olarak Kaydet")));
    m_caption->setText(vm.t(QStringLiteral("Even steps in OKLCH lightness, hue kept, every step in sRGB. "
                                           "The active color sits on its nearest step; click a chip to copy it."),
                            QStringLiteral("OKLCH açıklığında eşit adımlar, ton korunur, her adım sRGB içinde. "
                                           "Etkin renk en yakın adımında durur; kopyalamak için bir renge tıklayın.")));
    // Same order as the title labels made in the constructor, which the loop below pairs by index.
    const QString titles[4] = {vm.t(QStringLiteral("Step"), QStringLiteral("Adım")), QStringLiteral("HEX"),
                               vm.t(QStringLiteral("On white"), QStringLiteral("Beyaz üstünde")),
                               vm.t(QStringLiteral("On black"), QStringLiteral("Siyah üstünde"))};
    for (std::size_t i = 0; i < m_columnTitles.size(); ++i) {
        m_columnTitles[i]->setText(titles[i]);
    }
    const ColorScale scale = vm.activeScale();
    const QColor accent = ZorvProductPalette(ZorvProductPalette::deepCrimson).accentColor();
    // Stops at the shorter of rows and scale; a row beyond the scale's end would keep what it
    // showed before.
    for (std::size_t i = 0; i < stepCount && i < scale.steps.size(); ++i) {
        const ColorScaleStep& step = scale.steps[i];
        StepRow& row = m_steps[i];
        row.chip->setIcon(zorvColorChipIcon(step.color.qColor(), chipSide));
        // The chip shows nothing but a colour, so the step is given to it in words, as in "Copy
        // 500".
        zorvNameIconButton(row.chip,
                           vm.t(QStringLiteral("Copy %1").arg(step.name), QStringLiteral("%1 Kopyala").arg(step.name)));
        row.hex->setText(step.color.hexString());
        row.onWhite->setText(contrastText(step.contrastOnWhite));
        row.onBlack->setText(contrastText(step.contrastOnBlack));
        // The input's step stands out.
        row.name->setText(QString::number(step.name) + (step.isInput ? QStringLiteral(" ●") : QString()));
        // Font and colour are set for both cases on every pass: when the input moves from step 500
        // to 600, row 500 has to lose its bold and accent.
        row.name->setFont(zorvMonoFont(11, step.isInput ? QFont::Bold : QFont::Normal));
        zorvSetTextColor(row.name, step.isInput ? accent : ZorvGlassTokens::textSecondary());
        // WCAG asks 4.5:1 for AA at normal text size, so a ratio of 4.65:1 is drawn in the primary
        // colour and 2.68:1 is muted.
        zorvSetTextColor(row.onWhite,
                         step.contrastOnWhite.aaNormal ? ZorvGlassTokens::textPrimary() : ZorvGlassTokens::textMuted());
        zorvSetTextColor(row.onBlack,
                         step.contrastOnBlack.aaNormal ? ZorvGlassTokens::textPrimary() : ZorvGlassTokens::textMuted());
    }
}
