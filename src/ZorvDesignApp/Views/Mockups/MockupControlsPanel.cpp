/*
 * Builds the column of controls that edits a mockup configuration: preset buttons, device frames,
 * canvas size, backdrop, captions and sliders. Each editing control passes the view model a small
 * function that changes one setting, and refresh(), connected to configChanged, copies the
 * configuration back into the widgets. Several widget lists are matched by position with a table
 * or an allCases array, so the order of creation in the constructor matters to retranslate() and
 * refresh(). A language change runs retranslate(), which ends in refresh() because the frame
 * titles are written there.
 */
#include "MockupControlsPanel.h"

#include "MockupBackdropControls.h"
#include "ZorvDesignApp/ViewModels/MockupStudioViewModel.h"
#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// One slider over a double setting: its English and Turkish names, its range, and a pointer to the
// member it edits. The member pointer lets one loop build, connect and refresh sliders for
// different settings.
struct SliderRow
{
    const char* en;
    const char* tr;
    double minimum;
    double maximum;
    double MockupRenderConfig::*field;
};

// The order is fixed by sliderValueText(), which picks the unit from the row number: rows 0 and 2
// are percentages, row 1 is pixels and row 3 degrees. A row moved here must be moved there too.
const SliderRow kSliders[4] = {
    {"Padding", "Kenar Boşluğu", 0.04, 0.22, &MockupRenderConfig::paddingRatio},
    {"Corner Radius", "Köşe Yarıçapı", 0, 44, &MockupRenderConfig::cornerRadius},
    {"Shadow Depth", "Gölge Derinliği", 0, 1, &MockupRenderConfig::shadowDepth},
    {"3D Tilt Angle", "3D Eğim Açısı", -12, 12, &MockupRenderConfig::tiltDegrees},
};

// A backdrop preset: its three-stop gradient in a rounded rectangle, its title below, a ring
// around the chosen one.
class BackdropSwatch : public QAbstractButton
{
public:
    // The preset's title becomes the button text, which paintEvent() draws shortened when it is
    // too wide; the tooltip keeps it whole.
    BackdropSwatch(MockupBackgroundPreset preset, QWidget* parent) : QAbstractButton(parent), m_preset(preset)
    {
        setText(MockupBackgroundPresetCases::title(preset));
        setToolTip(text());
        setCheckable(true);
        ZorvAccessibility::setButtonKind(this, ZorvButtonKind::choice);
        setCursor(Qt::PointingHandCursor);
        setFont(zorvUIFont(10, QFont::Medium));
        // The first 38 pixels hold the gradient and its ring at a fixed size; only the title's
        // share goes through zorvTextPixels().
        setFixedHeight(38 + zorvTextPixels(20));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {66, 38 + zorvTextPixels(20)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The swatch covers y 2 to 36, and the 2 pixel margin leaves room for the ring.
        const QRectF swatch(2, 2, width() - 4, 34);
        const auto stops = MockupBackgroundPresetCases::gradientRGBStops(m_preset);
        QLinearGradient gradient(swatch.topLeft(), swatch.bottomRight());
        for (std::size_t i = 0; i < stops.size(); ++i) {
            // Dividing by 2 places three stops at 0, 0.5 and 1. A fourth would land at 1.5,
            // outside the 0 to 1 range a gradient accepts, so the divisor depends on there being
            // three.
            gradient.setColorAt(static_cast<qreal>(i) / 2, stops[i].qColor());
        }
        painter.setBrush(gradient);
        painter.setPen(QPen(ZorvGlassTokens::borderStrong(), 1));
        // The half-pixel inset puts the 1 pixel outline on whole pixels: its centre at 2.5 covers
        // 2 to 3.
        painter.drawRoundedRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        if (isChecked()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(ZorvGlassTokens::textPrimary(), 2));
            // Moved out by 1, the 2 pixel pen is centred at 1 and covers 0 to 2, so the ring
            // touches the widget's edge without being cut. At the bottom it ends at y 38, where
            // the title begins.
            painter.drawRoundedRect(swatch.adjusted(-1, -1, 1, 1), 9, 9);
        }
        painter.setPen(isChecked() ? ZorvGlassTokens::textPrimary() : ZorvGlassTokens::textSecondary());
        painter.setFont(font());
        const QRectF title(0, 38, width(), zorvTextPixels(18));
        painter.drawText(title, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }

private:
    MockupBackgroundPreset m_preset;
};

QLabel* heading(QWidget* parent)
{
    return zorvLabel(QString(), zorvUIFont(12, QFont::DemiBold), ZorvGlassTokens::textSecondary(), parent);
}

} // namespace

// Lays the sections out from top to bottom, then connects the view model and fills in texts and
// values through retranslate().
MockupControlsPanel::MockupControlsPanel(MockupStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("mockupControls"));
    setFixedWidth(zorvTextPixels(panelWidth));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 20);
    column->setSpacing(8);
    // Adds an empty heading and records it; retranslate() gives the headings their texts by
    // position, so the calls must follow the order of its titles table. The first heading gets no
    // extra space above it.
    const auto section = [&] {
        QLabel* label = heading(this);
        if (!m_headings.empty()) {
            column->addSpacing(8);
        }
        column->addWidget(label);
        m_headings.push_back(label);
    };

    // The whole configuration to and from a preset file (which `mockup render --config` reads).
    auto* presets = new QHBoxLayout();
    presets->setSpacing(6);
    m_savePreset = new QPushButton(this);
    m_savePreset->setObjectName(QStringLiteral("saveMockupPreset"));
    m_savePreset->setIcon(
        ZorvSymbols::icon(QStringLiteral("square.and.arrow.down"), ZorvGlassTokens::textSecondary(), 13));
    zorvSetButtonLook(m_savePreset, ZorvButtonLook::glass);
    connect(m_savePreset, &QPushButton::clicked, this, [this] { m_viewModel.savePreset(); });
    m_loadPreset = new QPushButton(this);
    m_loadPreset->setObjectName(QStringLiteral("loadMockupPreset"));
    m_loadPreset->setIcon(ZorvSymbols::icon(QStringLiteral("folder"), ZorvGlassTokens::textSecondary(), 13));
    zorvSetButtonLook(m_loadPreset, ZorvButtonLook::glass);
    connect(m_loadPreset, &QPushButton::clicked, this, [this] { m_viewModel.loadPreset(); });
    presets->addWidget(m_savePreset, 1);
    presets->addWidget(m_loadPreset, 1);
    column->addLayout(presets);
    column->addSpacing(4);

    section();
    auto* frames = new QGridLayout();
    frames->setSpacing(6);
    int index = 0;
    // m_frames follows allCases, and refresh() uses the same index for both to find each button's
    // frame.
    for (const MockupDeviceFrame frame : MockupDeviceFrameCases::allCases) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("frame_") + MockupDeviceFrameCases::rawValue(frame));
        button->setIcon(
            ZorvSymbols::icon(MockupDeviceFrameCases::symbolName(frame), ZorvGlassTokens::textSecondary(), 14));
        zorvSetButtonLook(button, ZorvButtonLook::glass);
        ZorvAccessibility::setButtonKind(button, ZorvButtonKind::choice);
        // The click only changes the configuration; refresh() marks the chosen button.
        connect(button, &QPushButton::clicked, this,
                [this, frame] { m_viewModel.updateConfig([frame](MockupRenderConfig& c) { c.deviceFrame = frame; }); });
        frames->addWidget(button, index, 0);
        m_frames.push_back(button);
        ++index;
    }
    column->addLayout(frames);

    section();
    m_canvas = new QComboBox(this);
    m_canvas->setObjectName(QStringLiteral("canvasPicker"));
    for (const MockupCanvasPreset preset : MockupCanvasPresetCases::allCases) {
        // "16:9 (1920×1080)" holds no letter to set its direction: a left-to-right mark keeps it
        // from reading 1080×1920 in a right-to-left language.
        m_canvas->addItem(QChar(0x200E) + MockupCanvasPresetCases::title(preset),
                          MockupCanvasPresetCases::rawValue(preset));
    }
    // The row number indexes allCases because the items were added in that order. activated is not
    // sent for the setCurrentIndex() call in refresh(), so showing a preset does not store it
    // again.
    connect(m_canvas, &QComboBox::activated, this, [this](int chosen) {
        const MockupCanvasPreset preset = MockupCanvasPresetCases::allCases[static_cast<std::size_t>(chosen)];
        m_viewModel.updateConfig([preset](MockupRenderConfig& c) { c.canvasPreset = preset; });
    });
    column->addWidget(m_canvas);

    section();
    auto* backdrops = new QGridLayout();
    backdrops->setHorizontalSpacing(6);
    backdrops->setVerticalSpacing(4);
    index = 0;
    for (const MockupBackgroundPreset preset : MockupBackgroundPresetCases::allCases) {
        // Made without a parent: setLayout() on m_swatches below adopts the buttons held by the
        // grid.
        auto* button = new BackdropSwatch(preset, nullptr);
        button->setObjectName(QStringLiteral("backdrop_") + MockupBackgroundPresetCases::rawValue(preset));
        connect(button, &QAbstractButton::clicked, this, [this, preset] {
            m_viewModel.updateConfig([preset](MockupRenderConfig& c) { c.backgroundPreset = preset; });
            refresh(); // a click on the chosen swatch must not leave it unchecked
        });
        // Four swatches to a row: index 5 goes to row 1, column 1.
        backdrops->addWidget(button, index / 4, index % 4);
        m_backdrops.push_back(button);
        ++index;
    }
    m_swatches = new QWidget(this);
    m_swatches->setLayout(backdrops);
    backdrops->setContentsMargins(0, 0, 0, 0);
    // Placed above the swatches because it holds the kind picker, which decides whether they are
    // shown.
    m_backdropControls = new MockupBackdropControls(viewModel, this);
    column->addWidget(m_backdropControls);
    column->addWidget(m_swatches);

    section();
    // Builds one caption field bound to the member passed in. The handler captures the member
    // pointer by value, as it runs long after this lambda's arguments are gone.
    const auto captionField = [&](const QString& objectName, QString MockupRenderConfig::*field) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(objectName);
        edit->setFont(zorvUIFont(12));
        // textEdited reports typing but not setText(), so refresh() can write the field without
        // starting another edit.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            m_viewModel.updateConfig([field, text](MockupRenderConfig& c) { c.*field = text; });
        });
        column->addWidget(edit);
        return edit;
    };
    m_headline = captionField(QStringLiteral("headlineField"), &MockupRenderConfig::headline);
    m_subtitle = captionField(QStringLiteral("subtitleField"), &MockupRenderConfig::subtitle);
    m_windowTitle = captionField(QStringLiteral("windowTitleField"), &MockupRenderConfig::windowTitle);

    column->addSpacing(8);
    auto* sliders = new QGridLayout();
    sliders->setHorizontalSpacing(8);
    sliders->setVerticalSpacing(2);
    // Each entry of m_sliders takes the row of kSliders with the same index, so the array must not
    // be longer than the table.
    for (std::size_t i = 0; i < m_sliders.size(); ++i) {
        const SliderRow& slider = kSliders[i];
        m_sliderNames[i] = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), this);
        m_sliderValues[i] = zorvLabel(QString(), zorvMonoFont(11), ZorvGlassTokens::textPrimary(), this);
        m_sliderValues[i]->setObjectName(QStringLiteral("sliderValue_%1").arg(i));
        m_sliderValues[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_sliders[i] = new ZorvValueSlider(slider.minimum, slider.maximum, 0, this);
        m_sliders[i]->setObjectName(QStringLiteral("slider_%1").arg(i));
        m_sliders[i]->setLabel(m_sliderNames[i], m_sliderValues[i]);
        // Heard as the label shows it: percentages in whole percent, the tilt in tenths of a degree.
        const bool percent =
            slider.field == &MockupRenderConfig::paddingRatio || slider.field == &MockupRenderConfig::shadowDepth;
        const bool tilt = slider.field == &MockupRenderConfig::tiltDegrees;
        m_sliders[i]->setSpokenUnits(percent ? 100 : 1, percent ? 0.01 : tilt ? 0.1 : 1);
        const auto field = slider.field;
        connect(m_sliders[i], &ZorvValueSlider::valueChanged, this, [this, field](double value) {
            m_viewModel.updateConfig([field, value](MockupRenderConfig& c) { c.*field = value; });
        });
        // Each slider uses two grid rows, labels above and the slider across both columns below:
        // slider 2 takes rows 4 and 5.
        const int row = static_cast<int>(i) * 2;
        sliders->addWidget(m_sliderNames[i], row, 0);
        sliders->addWidget(m_sliderValues[i], row, 1);
        sliders->addWidget(m_sliders[i], row + 1, 0, 1, 2);
    }
    // The shadow's offset; until moved it follows the depth, as presets without it always did.
    for (std::size_t i = 0; i < m_offsetSliders.size(); ++i) {
        // Index 0 is the horizontal offset and index 1 the vertical one, here, in the handler and
        // in refresh().
        m_offsetNames[i] = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), this);
        m_offsetValues[i] = zorvLabel(QString(), zorvMonoFont(11), ZorvGlassTokens::textPrimary(), this);
        m_offsetValues[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_offsetSliders[i] = new ZorvValueSlider(-120, 120, 1, this);
        m_offsetSliders[i]->setObjectName(QStringLiteral("shadowOffset_%1").arg(i));
        m_offsetSliders[i]->setLabel(m_offsetNames[i], m_offsetValues[i]);
        connect(m_offsetSliders[i], &ZorvValueSlider::valueChanged, this, [this, i](double value) {
            m_viewModel.updateConfig([i, value](MockupRenderConfig& c) {
                // A move changes one coordinate but stores both, so the first move starts from the
                // offset on display. With depth 0.5 and no offset set, that is (0, 13); moving X
                // to 20 stores (20, 13), and from then on the depth no longer shifts Y.
                QPointF offset = c.shadowOffset.value_or(shownShadowOffset(c));
                (i == 0 ? offset.rx() : offset.ry()) = value;
                c.shadowOffset = offset;
            });
        });
        // Continues the row numbering after the sliders above: with four of them, the offsets
        // start at rows 8 and 10.
        const int row = static_cast<int>(m_sliders.size() + i) * 2;
        sliders->addWidget(m_offsetNames[i], row, 0);
        sliders->addWidget(m_offsetValues[i], row, 1);
        sliders->addWidget(m_offsetSliders[i], row + 1, 0, 1, 2);
    }
    column->addLayout(sliders);
    column->addStretch(1);

    connect(&viewModel, &MockupStudioViewModel::configChanged, this, &MockupControlsPanel::refresh);
    connect(&viewModel, &MockupStudioViewModel::languageChanged, this, &MockupControlsPanel::retranslate);
    // Needs every widget in place, and also brings in the first values through refresh().
    retranslate();
}

// Gives the stored offset, or one derived from the depth when none is stored: depth 0.5 gives 13
// px down. The clamp limits the derived offset to 0 to 26 px, even for a depth outside 0 to 1.
// Both refresh() and the offset sliders' handler use it, so an edit starts from what is shown.
QPointF MockupControlsPanel::shownShadowOffset(const MockupRenderConfig& config)
{
    // What the frames use when no offset is set: straight down by 26 px at full depth.
    return config.shadowOffset.value_or(QPointF(0, 26 * std::clamp(config.shadowDepth, 0.0, 1.0)));
}

// index is a row of kSliders. Percentages and pixels lose their fraction through the cast, so a
// padding of 0.125 reads 12% and a radius of 18.9 reads 18px; the tilt is rounded to one decimal,
// so -4.46 reads -4.5°.
QString MockupControlsPanel::sliderValueText(int index, double value)
{
    switch (index) {
    case 0:
    case 2:
        return QString::number(static_cast<int>(value * 100)) + QStringLiteral("%");
    case 1:
        return QString::number(static_cast<int>(value)) + QStringLiteral("px");
    default:
        return QString::asprintf("%.1f°", value);
    }
}

// Sets the headings, placeholders, preset buttons and slider names in the current language.
void MockupControlsPanel::retranslate()
{
    const MockupStudioViewModel& vm = m_viewModel;
    const QString titles[4][2] = {
        {QStringLiteral("Device Frame"), QStringLiteral("Cihaz Çerçevesi")},
        {QStringLiteral("Output Aspect & Resolution"), QStringLiteral("Çıktı Oranı & Çözünürlük")},
        {QStringLiteral("Chromatophore & Editorial Backdrop"), QStringLiteral("Chromatophore & Editoryal Arka Plan")},
        {QStringLiteral("Marketing Caption"), QStringLiteral("Tanıtım Başlığı")}};
    // Headings and titles are paired by position, so a new section() call in the constructor needs
    // its row in titles at the same place.
    for (std::size_t i = 0; i < m_headings.size(); ++i) {
        m_headings[i]->setText(vm.t(titles[i][0], titles[i][1]));
    }
    m_headline->setPlaceholderText(vm.t(QStringLiteral("Headline (leave empty to hide)"),
                                        QStringLiteral("Ana başlık (gizlemek için boş bırakın)")));
    ZorvAccessibility::nameByPlaceholder(m_headline);
    m_subtitle->setPlaceholderText(vm.t(QStringLiteral("Subtitle"), QStringLiteral("Alt başlık")));
    ZorvAccessibility::nameByPlaceholder(m_subtitle);
    m_savePreset->setText(vm.t(QStringLiteral("Save Preset…"), QStringLiteral("Ön Ayarı Kaydet…")));
    m_loadPreset->setText(vm.t(QStringLiteral("Load Preset…"), QStringLiteral("Ön Ayarı Yükle…")));
    m_windowTitle->setPlaceholderText(
        vm.t(QStringLiteral("Browser URL / Title"), QStringLiteral("Tarayıcı URL / Başlık")));
    ZorvAccessibility::nameByPlaceholder(m_windowTitle);
    for (std::size_t i = 0; i < m_sliderNames.size(); ++i) {
        m_sliderNames[i]->setText(vm.t(QString::fromUtf8(kSliders[i].en), QString::fromUtf8(kSliders[i].tr)));
    }
    m_offsetNames[0]->setText(vm.t(QStringLiteral("Shadow Offset X"), QStringLiteral("Gölge Kayması X")));
    m_offsetNames[1]->setText(vm.t(QStringLiteral("Shadow Offset Y"), QStringLiteral("Gölge Kayması Y")));
    // Also needed for the texts: the frame buttons get their translated titles in refresh().
    refresh();
}

// Copies the whole configuration into the widgets, whichever setting changed. The widgets' own
// edits also come through here, so a write must not disturb a field in use.
void MockupControlsPanel::refresh()
{
    const MockupRenderConfig& config = m_viewModel.config();
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        const MockupDeviceFrame frame = MockupDeviceFrameCases::allCases[i];
        const bool chosen = frame == config.deviceFrame;
        // In a button's text a single & marks a shortcut letter and is not drawn, so the title is
        // escaped first.
        m_frames[i]->setText(zorvEscapeMnemonic(
            m_viewModel.t(MockupDeviceFrameCases::titleEN(frame), MockupDeviceFrameCases::titleTR(frame))));
        // The chosen frame shows a checkmark in place of its own symbol; the others get theirs
        // back, which clears the mark from the previous choice.
        m_frames[i]->setIcon(
            ZorvSymbols::icon(chosen ? QStringLiteral("checkmark") : MockupDeviceFrameCases::symbolName(frame),
                              chosen ? ZorvGlassTokens::textPrimary() : ZorvGlassTokens::textSecondary(), 14));
        zorvSetGlassButtonActive(m_frames[i], chosen);
    }
    for (std::size_t i = 0; i < m_backdrops.size(); ++i) {
        // setChecked() does not send clicked, so marking the chosen swatch does not write the
        // preset again.
        m_backdrops[i]->setChecked(MockupBackgroundPresetCases::allCases[i] == config.backgroundPreset);
    }
    // Looks the preset up in allCases rather than using its enum number as the row; without a
    // match the picker stays where it is.
    for (std::size_t i = 0; i < MockupCanvasPresetCases::allCases.size(); ++i) {
        if (MockupCanvasPresetCases::allCases[i] == config.canvasPreset) {
            m_canvas->setCurrentIndex(static_cast<int>(i));
        }
    }
    const auto showText = [](QLineEdit* edit, const QString& text) {
        // While the user types, the configuration already holds the same text, so the field is
        // left alone and the cursor stays put. Only a text from elsewhere, such as a loaded
        // preset, is written.
        if (edit->text() != text) {
            edit->setText(text);
            edit->setCursorPosition(0); // long captions show their beginning
        }
    };
    showText(m_headline, config.headline);
    showText(m_subtitle, config.subtitle);
    showText(m_windowTitle, config.windowTitle);
    // The browser title belongs to the browser frame; other frames keep it but do not show it.
    m_windowTitle->setVisible(MockupDeviceFrameCases::showsWindowTitle(config.deviceFrame));
    // For the other kinds the fields in m_backdropControls take the place of the swatches.
    m_swatches->setVisible(config.backdrop.kind == MockupBackdropKind::preset);
    const QPointF offset = shownShadowOffset(config);
    for (std::size_t i = 0; i < m_offsetSliders.size(); ++i) {
        const double value = i == 0 ? offset.x() : offset.y();
        m_offsetSliders[i]->setDisplayedValue(value);
        // Rounded to the nearest pixel, unlike the pixel value in sliderValueText(): a depth of
        // 0.6 with no offset set gives 15.6 and reads 16px.
        m_offsetValues[i]->setText(QString::number(std::lround(value)) + QStringLiteral("px"));
    }
    for (std::size_t i = 0; i < m_sliders.size(); ++i) {
        // Reads the setting through the same member pointer the slider's handler writes through.
        const double value = config.*(kSliders[i].field);
        m_sliders[i]->setDisplayedValue(value);
        m_sliderValues[i]->setText(sliderValueText(static_cast<int>(i), value));
    }
}
