/*
 * Edits the backdrop part of the mockup configuration: a kind picker, with a block of gradient
 * fields and a block of picture fields under it. User input goes out as small updateConfig() edits
 * on the view model; display comes back through refresh(), which runs on configChanged and rereads
 * the whole backdrop. The constructor makes the widgets first, then calls retranslate() for the
 * texts, which ends in refresh(). Slider moves are stored at once, while the hex fields hold their
 * text until applyStops() accepts or drops it.
 */
#include "MockupBackdropControls.h"

#include "ZorvDesignApp/ViewModels/MockupStudioViewModel.h"
#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A name and value line over a slider, as the panel's other sliders are laid out.
ZorvValueSlider* sliderRow(QWidget* parent, QVBoxLayout* column, double minimum, double maximum, QLabel*& name,
                           QLabel*& value)
{
    // Both labels are handed back through the reference parameters, so that retranslate() can
    // write the name and refresh() the value. They share grid row 0, and the slider spans both
    // columns of row 1.
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    name = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), parent);
    value = zorvLabel(QString(), zorvMonoFont(11), ZorvGlassTokens::textPrimary(), parent);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* slider = new ZorvValueSlider(minimum, maximum, 1, parent);
    slider->setLabel(name, value);
    grid->addWidget(name, 0, 0);
    grid->addWidget(value, 0, 1);
    grid->addWidget(slider, 1, 0, 1, 2);
    column->addLayout(grid);
    return slider;
}

} // namespace

MockupBackdropControls::MockupBackdropControls(MockupStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("backdropKind"));
    // Items go in by allCases order, so a row number is also an index into allCases; the handler
    // below and retranslate() both rely on it. The English titles stand only until retranslate()
    // runs at the end of the constructor.
    for (MockupBackdropKind kind : MockupBackdropKindCases::allCases) {
        m_kind->addItem(MockupBackdropKindCases::titleEN(kind), MockupBackdropKindCases::rawValue(kind));
    }
    // activated comes from the user's choice, not from setCurrentIndex(), so refresh() can set the
    // row without writing the kind back.
    connect(m_kind, &QComboBox::activated, this, [this](int chosen) {
        const MockupBackdropKind kind = MockupBackdropKindCases::allCases[static_cast<std::size_t>(chosen)];
        m_viewModel.updateConfig([kind](MockupRenderConfig& c) { c.backdrop.kind = kind; });
    });
    column->addWidget(m_kind);

    m_gradientPart = new QWidget(this);
    auto* gradient = new QVBoxLayout(m_gradientPart);
    gradient->setContentsMargins(0, 0, 0, 0);
    gradient->setSpacing(6);
    auto* stops = new QHBoxLayout();
    stops->setSpacing(6);
    for (std::size_t i = 0; i < m_stops.size(); ++i) {
        m_stops[i] = new QLineEdit(m_gradientPart);
        m_stops[i]->setObjectName(QStringLiteral("gradientStop_%1").arg(i));
        m_stops[i]->setFont(zorvMonoFont(12));
        // Seven characters hold exactly one #RRGGBB value.
        m_stops[i]->setMaxLength(7);
        // editingFinished comes on Return or when the focus leaves, so a half-typed colour such as
        // #12 is not judged at each key.
        connect(m_stops[i], &QLineEdit::editingFinished, this, &MockupBackdropControls::applyStops);
        stops->addWidget(m_stops[i], 1);
    }
    gradient->addLayout(stops);
    m_angle = sliderRow(m_gradientPart, gradient, 0, 360, m_angleName, m_angleValue);
    m_angle->setObjectName(QStringLiteral("gradientAngle"));
    connect(m_angle, &ZorvValueSlider::valueChanged, this, [this](double value) {
        m_viewModel.updateConfig([value](MockupRenderConfig& c) { c.backdrop.gradientAngle = value; });
    });
    column->addWidget(m_gradientPart);

    m_picturePart = new QWidget(this);
    auto* picture = new QVBoxLayout(m_picturePart);
    picture->setContentsMargins(0, 0, 0, 0);
    picture->setSpacing(6);
    m_choosePicture = new QPushButton(m_picturePart);
    m_choosePicture->setObjectName(QStringLiteral("chooseBackdropPicture"));
    m_choosePicture->setIcon(ZorvSymbols::icon(QStringLiteral("photo"), ZorvGlassTokens::textSecondary(), 13));
    zorvSetButtonLook(m_choosePicture, ZorvButtonLook::glass);
    // The click only asks the view model; the label below takes its text from the configuration's
    // picturePath in refresh().
    connect(m_choosePicture, &QPushButton::clicked, this, [this] { m_viewModel.promptChooseBackdropPicture(); });
    picture->addWidget(m_choosePicture);
    m_pictureName = zorvLabel(QString(), zorvUIFont(11), ZorvGlassTokens::textSecondary(), m_picturePart);
    m_pictureName->setObjectName(QStringLiteral("backdropPictureName"));
    picture->addWidget(m_pictureName);
    m_blur = sliderRow(m_picturePart, picture, 0, MockupBackdrop::maximumBlur, m_blurName, m_blurValue);
    m_blur->setObjectName(QStringLiteral("pictureBlur"));
    connect(m_blur, &ZorvValueSlider::valueChanged, this, [this](double value) {
        m_viewModel.updateConfig([value](MockupRenderConfig& c) { c.backdrop.pictureBlur = value; });
    });
    column->addWidget(m_picturePart);

    connect(&viewModel, &MockupStudioViewModel::configChanged, this, &MockupBackdropControls::refresh);
    connect(&viewModel, &MockupStudioViewModel::languageChanged, this, &MockupBackdropControls::retranslate);
    // Comes last because it writes to widgets made all through the constructor; its closing
    // refresh() gives them their first values.
    retranslate();
}

// Two or three valid stops are taken; anything else puts the fields back as they were.
void MockupBackdropControls::applyStops()
{
    // Gathers the fields from left to right and skips blank ones, so a first and third colour with
    // an empty middle field become a two-stop gradient. Each colour is stored as hexString() gives
    // it, not as it was typed.
    QStringList colours;
    for (QLineEdit* field : m_stops) {
        const QString text = field->text().trimmed();
        if (text.isEmpty()) {
            continue;
        }
        const auto colour = DesignRGBColor::fromHex(text);
        if (!colour) {
            // One unreadable colour drops the whole edit: the configuration keeps its old stops,
            // and valid colours in the other fields are not taken either.
            refresh();
            return;
        }
        colours.append(colour->hexString());
    }
    if (colours.size() < 2) {
        refresh();
        return;
    }
    // The list is replaced as a whole, so emptying the third field of a three-stop gradient leaves
    // two stops. The same edit makes gradient the kind in use.
    m_viewModel.updateConfig([colours](MockupRenderConfig& c) {
        c.backdrop.kind = MockupBackdropKind::gradient;
        c.backdrop.gradientColors = colours;
    });
}

void MockupBackdropControls::retranslate()
{
    const MockupStudioViewModel& vm = m_viewModel;
    for (std::size_t i = 0; i < MockupBackdropKindCases::allCases.size(); ++i) {
        const MockupBackdropKind kind = MockupBackdropKindCases::allCases[i];
        // Changing the text in place keeps the chosen row and the raw value stored with each item,
        // which clearing and refilling the picker would lose.
        m_kind->setItemText(static_cast<int>(i),
                            vm.t(MockupBackdropKindCases::titleEN(kind), MockupBackdropKindCases::titleTR(kind)));
    }
    m_kind->setAccessibleName(vm.t(QStringLiteral("Backdrop Type"), QStringLiteral("Arka Plan Türü")));
    const QString stopNames[3][2] = {
        {QStringLiteral("First colour"), QStringLiteral("İlk renk")},
        {QStringLiteral("Second colour"), QStringLiteral("İkinci renk")},
        {QStringLiteral("Third colour (optional)"), QStringLiteral("Üçüncü renk (isteğe bağlı)")}};
    for (std::size_t i = 0; i < m_stops.size(); ++i) {
        m_stops[i]->setPlaceholderText(i == 2 ? vm.t(QStringLiteral("Optional"), QStringLiteral("İsteğe bağlı"))
                                              : QStringLiteral("#RRGGBB"));
        m_stops[i]->setAccessibleName(vm.t(stopNames[i][0], stopNames[i][1]));
    }
    m_angleName->setText(vm.t(QStringLiteral("Gradient Angle"), QStringLiteral("Gradyan Açısı")));
    m_choosePicture->setText(vm.t(QStringLiteral("Choose Picture…"), QStringLiteral("Resim Seç…")));
    m_blurName->setText(vm.t(QStringLiteral("Blur"), QStringLiteral("Bulanıklık")));
    refresh();
}

void MockupBackdropControls::refresh()
{
    const MockupBackdrop& backdrop = m_viewModel.config().backdrop;
    // The enum's number serves as the row, so the enumerators must count from 0 in the order of
    // allCases.
    m_kind->setCurrentIndex(static_cast<int>(backdrop.kind));
    // At most one of the two blocks shows; for the preset kind both are hidden.
    m_gradientPart->setVisible(backdrop.kind == MockupBackdropKind::gradient);
    m_picturePart->setVisible(backdrop.kind == MockupBackdropKind::picture);
    for (std::size_t i = 0; i < m_stops.size(); ++i) {
        // A gradient of two colours leaves the third field empty.
        const QString text = static_cast<qsizetype>(i) < backdrop.gradientColors.size()
                                 ? backdrop.gradientColors[static_cast<qsizetype>(i)]
                                 : QString();
        // The field with the focus keeps its text, so a configuration change that arrives while
        // the user types does not overwrite it. Equal text is not set again, as setText() would
        // move the cursor and clear the undo history.
        if (!m_stops[i]->hasFocus() && m_stops[i]->text() != text) {
            m_stops[i]->setText(text);
        }
    }
    m_angle->setDisplayedValue(backdrop.gradientAngle);
    m_angleValue->setText(QString::asprintf("%.0f°", backdrop.gradientAngle));
    m_pictureName->setText(backdrop.picturePath.isEmpty()
                               ? m_viewModel.t(QStringLiteral("No picture chosen"), QStringLiteral("Resim seçilmedi"))
                               : QFileInfo(backdrop.picturePath).fileName());
    m_blur->setDisplayedValue(backdrop.pictureBlur);
    // The cast drops the fraction, so a blur of 12.7 reads 12px; the angle above is rounded
    // instead, and 12.7 would read 13°.
    m_blurValue->setText(QString::number(static_cast<int>(backdrop.pictureBlur)) + QStringLiteral("px"));
}
