/*
 * Shows one active colour in several notations and offers the ways to change it. Typing, Return
 * and the buttons only call the view model; its signals then run refresh, which writes the new
 * state into the widgets. The rows for the notations are tied together by index alone: names,
 * value labels and the values computed in refresh share one order. The contrast and palette panels
 * below are handed the same view model and are not touched by refresh.
 */
#include "ColorStudioCard.h"

#include "ContrastLabPanel.h"
#include "SwatchPalettePanel.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvKit/Design/ZorvColorSwatch.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvLayoutDirection.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The order is shared with the values array in refresh, so a change here needs the same change
// there. The names also become part of the object names, as in "format_HEX" and "copy_HEX".
const char* const kFormatNames[6] = {"HEX", "sRGB", "HSL", "HSB", "OKLCH", "SwiftUI"};
// Index of "OKLCH" in the list above; it has to move along if the list is reordered.
constexpr int kOKLCHRow = 4;

} // namespace

// Builds the static layout, connects it and ends with refresh, which supplies the texts. The view
// model is kept by reference and must outlive the card.
ColorStudioCard::ColorStudioCard(ColorLabViewModel& viewModel, QWidget* parent)
    : ZorvGlassCard(16, 16, parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("ColorStudioCard"));
    QVBoxLayout* column = contentLayout();
    column->setSpacing(12);
    m_header = new ZorvCardHeader(QStringLiteral("eyedropper.halffull"), this);
    column->addWidget(m_header);

    auto* entry = new QHBoxLayout();
    entry->setSpacing(8);
    m_hexField = new QLineEdit(this);
    m_hexField->setObjectName(QStringLiteral("hexField"));
    m_hexField->setPlaceholderText(QStringLiteral("#FF6B9D"));
    m_hexField->setFont(zorvMonoFont(13));
    m_hexField->setMinimumWidth(zorvTextPixels(120));
    // textEdited fires for the user's edits but not for setText, so when refresh writes the field,
    // the text is not sent back to the view model.
    connect(m_hexField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_viewModel.setHexInputText(text); });
    // Return and the Apply button do the same; the text itself has already reached the view model
    // with each edit.
    connect(m_hexField, &QLineEdit::returnPressed, this, [this] { m_viewModel.applyHexInput(); });
    entry->addWidget(m_hexField, 1);
    m_apply = new QPushButton(this);
    m_apply->setObjectName(QStringLiteral("applyHex"));
    zorvSetButtonLook(m_apply, ZorvButtonLook::glass);
    connect(m_apply, &QPushButton::clicked, this, [this] { m_viewModel.applyHexInput(); });
    entry->addWidget(m_apply);
    m_pick = new QPushButton(this);
    m_pick->setObjectName(QStringLiteral("pickColor"));
    m_pick->setIcon(ZorvSymbols::icon(QStringLiteral("eyedropper"), zorvColor(0, 0.9), 13));
    zorvSetButtonLook(m_pick, ZorvButtonLook::primary);
    connect(m_pick, &QPushButton::clicked, this, [this] { m_viewModel.pickScreenColor(); });
    entry->addWidget(m_pick);
    column->addLayout(entry);

    auto* body = new QHBoxLayout();
    body->setSpacing(14);
    auto* swatchColumn = new QVBoxLayout();
    m_swatch = new ZorvColorSwatch(QSize(150, 110), 12, this);
    // A layout inside the swatch puts the hex label on top of the colour, which is why refresh has
    // to choose a text colour that can be read on it.
    auto* swatchLayout = new QVBoxLayout(m_swatch);
    m_swatchHex = new QLabel(m_swatch);
    m_swatchHex->setObjectName(QStringLiteral("swatchHex"));
    m_swatchHex->setAlignment(Qt::AlignCenter);
    m_swatchHex->setFont(zorvMonoFont(15, QFont::Bold));
    swatchLayout->addWidget(m_swatchHex);
    swatchColumn->addWidget(m_swatch);
    m_token = zorvLabel(QString(), zorvMonoFont(12), ZorvGlassTokens::textSecondary(), this);
    m_token->setObjectName(QStringLiteral("tailwindToken"));
    zorvKeepLeftToRight({m_hexField, m_swatchHex, m_token}); // colour values read left to right everywhere
    swatchColumn->addWidget(m_token);
    // Takes up the spare height, so swatch and token stay at the top beside a taller format grid.
    swatchColumn->addStretch(1);
    body->addLayout(swatchColumn);

    auto* formats = new QGridLayout();
    formats->setHorizontalSpacing(10);
    formats->setVerticalSpacing(4);
    for (int i = 0; i < 6; ++i) {
        const bool highlighted = i == kOKLCHRow;
        QLabel* name = zorvLabel(QString::fromLatin1(kFormatNames[i]), zorvUIFont(11, QFont::DemiBold),
                                 highlighted ? ZorvProductPalette(ZorvProductPalette::deepCrimson).accentColor()
                                             : ZorvGlassTokens::textMuted(),
                                 this);
        name->setFixedWidth(zorvTextPixels(56));
        // Empty until refresh fills it; the copy button of this row reads its text from here.
        m_formatValues[i] = zorvLabel(QString(), zorvMonoFont(12, highlighted ? QFont::Bold : QFont::Normal),
                                      ZorvGlassTokens::textPrimary(), this);
        m_formatValues[i]->setObjectName(QStringLiteral("format_") + QString::fromLatin1(kFormatNames[i]));
        m_formatValues[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        zorvKeepLeftToRight({m_formatValues[i]});
        auto* copy = new QPushButton(this);
        copy->setObjectName(QStringLiteral("copy_") + QString::fromLatin1(kFormatNames[i]));
        copy->setIcon(ZorvSymbols::icon(QStringLiteral("doc.on.doc"), ZorvGlassTokens::textSecondary(), 12));
        copy->setFixedSize(28, 24);
        zorvNameIconButton(copy, m_viewModel.t(QStringLiteral("Copy %1").arg(QString::fromLatin1(kFormatNames[i])),
                                               QStringLiteral("%1 Kopyala").arg(QString::fromLatin1(kFormatNames[i]))));
        zorvSetButtonLook(copy, ZorvButtonLook::glass);
        // Copies the label's text as it stands at the click, so what lands on the clipboard is
        // what the row shows, whatever copy format is chosen elsewhere. The index is captured by
        // value because the loop variable is gone by then.
        connect(copy, &QPushButton::clicked, this,
                [this, i] { m_viewModel.copyToClipboard(m_formatValues[i]->text()); });
        // Read as "HEX: #FF6B9D", and labelled by its row's name.
        name->setBuddy(m_formatValues[i]);
        formats->addWidget(name, i, 0);
        formats->addWidget(m_formatValues[i], i, 1);
        formats->addWidget(copy, i, 2);
    }
    // The value column gets the spare width; names and copy buttons keep their fixed sizes.
    formats->setColumnStretch(1, 1);
    body->addLayout(formats, 1);
    column->addLayout(body);

    column->addWidget(zorvDivider(this));
    // This panel makes its own connections to the view model in its constructor, so nothing has to
    // be forwarded to it.
    column->addWidget(new ContrastLabPanel(viewModel, this));
    column->addWidget(zorvDivider(this));
    column->addWidget(new SwatchPalettePanel(viewModel, this));

    // The braced list works because the three signals have one common pointer type; a signal with
    // other parameters would need its own connect.
    for (auto signal : {&ColorLabViewModel::colorInspectionChanged, &ColorLabViewModel::hexInputTextChanged,
                        &ColorLabViewModel::languageChanged}) {
        connect(&viewModel, signal, this, &ColorStudioCard::refresh);
    }
    refresh();
}

// Rewrites the whole card whichever signal came, so no part depends on knowing what changed.
void ColorStudioCard::refresh()
{
    const ColorLabViewModel& vm = m_viewModel;
    const ColorInspectionResult& inspection = vm.colorInspection();
    m_header->setTitle(vm.t(QStringLiteral("Eyedropper Color Studio · OKLCH & WCAG 2.1"),
                            QStringLiteral("Damlalık Renk Stüdyosu · OKLCH & WCAG 2.1")));
    // setText moves the cursor to the end and clears selection and undo history, even for equal
    // text. Comparing first leaves the field alone while its own typing comes back through
    // hexInputTextChanged.
    if (m_hexField->text() != vm.hexInputText()) {
        m_hexField->setText(vm.hexInputText());
    }
    m_hexField->setAccessibleName(vm.t(QStringLiteral("Hex color"), QStringLiteral("Hex renk")));
    m_apply->setText(vm.t(QStringLiteral("Apply"), QStringLiteral("Uygula")));
    m_pick->setText(
        vm.t(QStringLiteral("Pick Screen Color (Ctrl+Alt+C)"), QStringLiteral("Ekrandan Renk Al (Ctrl+Alt+C)")));
    m_swatch->setColor(vm.activeColor().qColor());
    m_swatchHex->setText(inspection.hex);
    // White text when white contrasts at least as well as black.
    const bool whiteText = inspection.contrastOnWhite.ratio >= inspection.contrastOnBlack.ratio;
    // A colour with 2.68:1 on white and 7.84:1 on black gets black text. On a tie white is used.
    zorvSetTextColor(m_swatchHex, whiteText ? Qt::white : Qt::black);
    m_token->setText(QStringLiteral("Tailwind: ") + inspection.tailwindMatch.token);
    // One value for each entry of kFormatNames, in the same order. Index 4 has to stay the OKLCH
    // value, since the constructor made that row bold.
    const QString values[6] = {inspection.hex,
                               inspection.rgbCSS,
                               inspection.hsl.cssString(),
                               inspection.hsb.formatted(),
                               inspection.oklch.cssString(),
                               inspection.swiftUICode};
    for (int i = 0; i < 6; ++i) {
        m_formatValues[i]->setText(values[i]);
        // The notation is put in front of the value because the value label alone would not tell a
        // screen reader which format it is.
        m_formatValues[i]->setAccessibleName(QString::fromLatin1(kFormatNames[i]) + QStringLiteral(": ") + values[i]);
    }
    // Heard where the focus is (the field a hex was typed into), not only on labels elsewhere.
    m_hexField->setAccessibleDescription(QStringList{inspection.hex, inspection.oklch.cssString(),
                                                     QStringLiteral("Tailwind ") + inspection.tailwindMatch.token}
                                             .join(QStringLiteral(", ")));
}
