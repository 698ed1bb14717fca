/*
 * Binds a format list and a template field to the view model's copy setting. User input goes only
 * into the setting; the setting's signals then call refresh, which rewrites every text and state
 * from the view model. Changes of colour or language take the same path, so the widgets hold no
 * state of their own that could drift from the setting. The view model is kept by reference and
 * must outlive the panel.
 */
#include "ColorCopyFormatPanel.h"

#include "ColorCopyFormatTexts.h"
#include "ZorvDesignApp/ViewModels/ColorCopyFormatSetting.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

ColorCopyFormatPanel::ColorCopyFormatPanel(ColorLabViewModel& viewModel, QWidget* parent)
    : ZorvGlassCard(16, 16, parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("ColorCopyFormatPanel"));
    QVBoxLayout* column = contentLayout();
    column->setSpacing(8);
    m_header = new ZorvCardHeader(QStringLiteral("doc.on.doc"), this);
    column->addWidget(m_header);
    m_formats = new QComboBox(this);
    m_formats->setObjectName(QStringLiteral("copyFormatPicker"));
    for (ColorCopyFormat format : ColorCopyFormats::allCases()) {
        // The text stays empty until refresh fills it in; the format travels as item data, so the
        // handlers do not depend on the order of the rows.
        m_formats->addItem(QString(), static_cast<int>(format));
    }
    // activated is emitted for a choice by the user, not for setCurrentIndex, so refresh cannot
    // write the format back into the setting.
    connect(m_formats, &QComboBox::activated, this, [this](int index) {
        m_viewModel.copyFormat().setFormat(static_cast<ColorCopyFormat>(m_formats->itemData(index).toInt()));
    });
    column->addWidget(m_formats);
    m_template = new QLineEdit(this);
    m_template->setObjectName(QStringLiteral("copyTemplateField"));
    m_template->setFont(zorvMonoFont(12));
    // textEdited, unlike textChanged, stays silent on setText, which keeps refresh from feeding
    // its own text back.
    connect(m_template, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_viewModel.copyFormat().setTemplateText(text); });
    column->addWidget(m_template);
    m_placeholders = zorvLabel(QString(), zorvMonoFont(11), ZorvGlassTokens::textMuted(), this);
    m_placeholders->setWordWrap(true);
    column->addWidget(m_placeholders);
    m_example = zorvLabel(QString(), zorvMonoFont(12), ZorvGlassTokens::textPrimary(), this);
    m_example->setObjectName(QStringLiteral("copyFormatExample"));
    m_example->setWordWrap(true);
    m_example->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_example);

    ColorCopyFormatSetting& setting = viewModel.copyFormat();
    connect(&setting, &ColorCopyFormatSetting::formatChanged, this, &ColorCopyFormatPanel::refresh);
    connect(&setting, &ColorCopyFormatSetting::templateTextChanged, this, &ColorCopyFormatPanel::refresh);
    connect(&viewModel, &ColorLabViewModel::colorInspectionChanged, this, &ColorCopyFormatPanel::refresh);
    connect(&viewModel, &ColorLabViewModel::languageChanged, this, &ColorCopyFormatPanel::refresh);
    // Needs all the widgets above to exist, and gives them their first texts.
    refresh();
}

// Safe to repeat in full at any change, as it reads the setting and never writes to it.
void ColorCopyFormatPanel::refresh()
{
    const ColorLabViewModel& vm = m_viewModel;
    const ColorCopyFormatSetting& setting = vm.copyFormat();
    const DesignRGBColor& color = vm.activeColor();
    auto t = [&vm](const QString& en, const QString& tr) { return vm.t(en, tr); };
    m_header->setTitle(t(QStringLiteral("Eyedropper Copy Format"), QStringLiteral("Damlalık Kopyalama Biçimi")));
    for (int i = 0; i < m_formats->count(); ++i) {
        const auto format = static_cast<ColorCopyFormat>(m_formats->itemData(i).toInt());
        QString text = ColorCopyFormatTexts::label(format, t);
        // A custom template has no fixed result to show in the list; its example, or its error,
        // appears in the label below.
        if (format != ColorCopyFormat::customTemplate) {
            text += QStringLiteral("  ·  ") + ColorCopyFormats::format(color, format);
        }
        m_formats->setItemText(i, text);
    }
    {
        const QSignalBlocker blocker(m_formats);
        m_formats->setCurrentIndex(m_formats->findData(static_cast<int>(setting.format())));
    }
    const bool custom = setting.format() == ColorCopyFormat::customTemplate;
    m_template->setVisible(custom);
    m_placeholders->setVisible(custom);
    // While the user types, the field already holds the setting's text. Setting it again would
    // move the cursor to the end in the middle of an edit.
    if (m_template->text() != setting.templateText()) {
        m_template->setText(setting.templateText());
    }
    m_template->setPlaceholderText(ColorCopyFormatSetting::defaultTemplate);
    // The join supplies only the inner braces, so the outer pair is added here: names L and C
    // would give {L} {C}.
    m_placeholders->setText(QLatin1Char('{') + ColorCopyTemplate::placeholderNames().join(QStringLiteral("} {")) +
                            QStringLiteral("}\n") +
                            t(QStringLiteral("Decimals: {L:.2} · A brace: {{ or }}"),
                              QStringLiteral("Ondalık: {L:.2} · Parantez: {{ ya da }}")));
    const auto& error = setting.templateError();
    // A faulty template matters only while the custom format is chosen; with another format its
    // error is passed over and the copied text is shown.
    if (custom && error) {
        m_example->setText(ColorCopyFormatTexts::errorText(*error, t));
        zorvSetTextColor(m_example, ZorvGlassTokens::danger());
    } else {
        m_example->setText(t(QStringLiteral("Copies: "), QStringLiteral("Kopyalanan: ")) + setting.copyText(color));
        zorvSetTextColor(m_example, ZorvGlassTokens::textPrimary());
    }
}
