/*
 * Builds the page for the selected family and keeps its samples drawn. A change of family, face,
 * mode or language makes rebuild() replace the whole page, while a change of sample text goes
 * through updateSamples() and only alters the views recorded during the build. Shaped views then
 * take a longer path: scheduleRender() gathers requests, render() sends one job to the queue, and
 * applyRender() hands the images back by position. The recorded pointers lead into the current
 * page, so they must be emptied before a new one is built.
 */
#include "FontSpecimenStage.h"

#include "FontFaceFonts.h"
#include "FontManagerLocalState.h"
#include "FontShapedSampleView.h"
#include "FontSpecimenRenderQueue.h"
#include "FontVariationPanel.h"
#include "FontVariationState.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignCore/Services/FontCatalogService.h"
#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvFlowLayout.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassCard.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvSymbols.h"
#include "ZorvKit/Design/ZorvToggleSwitch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both comparison columns walk this one list, so A and B show the same sizes in the same order.
const int kComparisonSizes[] = {14, 20, 28, 42};

QPushButton* actionButton(const QString& objectName, const QString& symbol, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setIcon(ZorvSymbols::icon(symbol, ZorvGlassTokens::textSecondary(), 13));
    zorvSetButtonLook(button, ZorvButtonLook::glass);
    return button;
}

// One face of the weights pane: its style and weight over the sample, highlighted when it is
// the active face. A plain button would not grow with its wrapped sample.
class FaceButton : public QAbstractButton
{
public:
    // The flag is fixed for the button's life. Choosing another face changes the local state,
    // whose signal makes rebuild() create new buttons.
    FaceButton(bool active, QWidget* parent) : QAbstractButton(parent), m_active(active)
    {
        setCursor(Qt::PointingHandCursor);
        // QAbstractButton brings no size hint of its own, so the size comes from the layout
        // buildPane() installs on it, including the extra height when the sample wraps.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-pixel inset keeps the 1-pixel border whole: on a button 100 wide the path runs
        // from 0.5 to 99.5, and the pen covers 0 to 100.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        // The active colour wins over the hover colour, so the active face looks the same under
        // the pointer.
        painter.fillPath(shape, m_active       ? ZorvGlassTokens::surface3()
                                : underMouse() ? ZorvGlassTokens::surface2()
                                               : ZorvGlassTokens::surface1());
        painter.setPen(QPen(m_active ? ZorvGlassTokens::borderStrong() : ZorvGlassTokens::borderSubtle(), 1));
        painter.drawPath(shape);
    }
    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        // paintEvent() reads underMouse() for its fill, so entering and leaving must each ask for
        // a repaint.
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    bool m_active;
};

QLabel* sampleLabel(const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    zorvSetTextColor(label, ZorvGlassTokens::textPrimary());
    return label;
}

} // namespace

FontSpecimenStage::FontSpecimenStage(FontLibraryViewModel& viewModel, FontManagerLocalState& state, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_state(state), m_variations(new FontVariationState(this)),
      m_renderQueue(new FontSpecimenRenderQueue(viewModel.background(), this))
{
    setObjectName(QStringLiteral("fontSpecimenStage"));
    // A change of settings redraws the shaped views in place and leaves the page itself standing.
    connect(m_variations, &FontVariationState::settingsChanged, this, &FontSpecimenStage::scheduleRender);
    connect(m_renderQueue, &FontSpecimenRenderQueue::rendered, this, &FontSpecimenStage::applyRender);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 0);
    column->setSpacing(12);

    m_topRow = new QWidget(this);
    auto* top = new QHBoxLayout(m_topRow);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(14);
    m_sampleField = new QLineEdit(m_topRow);
    m_sampleField->setObjectName(QStringLiteral("sampleTextField"));
    m_sampleField->setFont(zorvUIFont(13));
    m_sampleField->setMinimumHeight(30);
    // textEdited fires only for the user's own typing, so the setText() calls in updateSamples()
    // and refreshTopRow() do not write back to the view model.
    connect(m_sampleField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_viewModel.setFontSampleText(text); });
    top->addWidget(m_sampleField, 1);
    m_compare = new ZorvToggleSwitch(QString(), m_topRow);
    m_compare->setObjectName(QStringLiteral("compareSwitch"));
    m_compare->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_compare, &QAbstractButton::toggled, this, [this](bool on) { m_viewModel.setIsFontCompareMode(on); });
    top->addWidget(m_compare);
    column->addWidget(m_topRow);

    m_scroll = new QScrollArea(this);
    zorvMakeClearScrollArea(m_scroll);
    column->addWidget(m_scroll, 1);

    // These signals change which page is shown or the wording on it. The texts are fixed when the
    // widgets are made, so even a language change needs a new page.
    for (auto signal : {&FontLibraryViewModel::selectedFontFamilyNameChanged,
                        &FontLibraryViewModel::allFontFamiliesChanged, &FontLibraryViewModel::isFontCompareModeChanged,
                        &FontLibraryViewModel::compareFontFamilyNameChanged, &FontLibraryViewModel::languageChanged}) {
        connect(&viewModel, signal, this, &FontSpecimenStage::rebuild);
    }
    connect(&state, &FontManagerLocalState::selectedFacePostScriptChanged, this, &FontSpecimenStage::rebuild);
    connect(&state, &FontManagerLocalState::detailSubTabChanged, this, &FontSpecimenStage::rebuild);
    // Typing changes the sample texts in place, so the page keeps its scroll position.
    connect(&viewModel, &FontLibraryViewModel::fontSampleTextChanged, this, &FontSpecimenStage::updateSamples);
    // The top row and the scroll area must exist by now, because rebuild() writes to both.
    rebuild();
}

QString FontSpecimenStage::sampleText(SampleKind kind) const
{
    const QString& text = m_viewModel.fontSampleText();
    // With no text entered, the comparison stays blank while the other kinds fall back to a
    // built-in phrase, the waterfall's with digits added.
    if (!text.isEmpty() || kind == SampleKind::compare) {
        return text;
    }
    return kind == SampleKind::waterfall ? QStringLiteral("ZorvDesign Typography 0123456789")
                                         : QStringLiteral("ZorvDesign Typography");
}

// Sets the text and records the label with its kind, so updateSamples() can find it again. The
// page owns the label; m_samples only points to it, and rebuild() empties that list before the
// page goes.
QLabel* FontSpecimenStage::addSample(QLabel* label, SampleKind kind)
{
    label->setText(sampleText(kind));
    m_samples.push_back({label, kind});
    return label;
}

void FontSpecimenStage::updateSamples()
{
    // When the change came from typing in this field, the texts already match. Setting the same
    // text again would throw the cursor to the end in the middle of an edit.
    if (m_sampleField->text() != m_viewModel.fontSampleText()) {
        m_sampleField->setText(m_viewModel.fontSampleText());
        if (!m_sampleField->hasFocus()) {
            // A line longer than the field shows its beginning, not its last words.
            m_sampleField->setCursorPosition(0);
        }
    }
    for (const SampleLabel& sample : m_samples) {
        sample.label->setText(sampleText(sample.kind));
    }
    // Every shaped view carries the waterfall text, including the large one in the variation
    // panel. The images still show the old text until the render scheduled below returns.
    for (FontShapedSampleView* view : m_shaped) {
        view->setText(sampleText(SampleKind::waterfall));
    }
    scheduleRender();
}

// Makes a view and appends it to m_shaped. That order becomes the order of the job's lines and
// then of the result's images, so nothing may reorder the list between render() and applyRender().
FontShapedSampleView* FontSpecimenStage::addShapedSample(double pixelSize, const QFont& fallback, QWidget* parent)
{
    auto* view = new FontShapedSampleView(pixelSize, fallback, parent);
    view->setText(sampleText(SampleKind::waterfall));
    connect(view, &FontShapedSampleView::widthChanged, this, &FontSpecimenStage::scheduleRender);
    m_shaped.push_back(view);
    return view;
}

// Merges many requests into one job. If a resize changes the width of eight views, the first call
// starts the timer and the other seven return at once. The zero timer fires from the event loop,
// after the current handler has finished changing the page.
void FontSpecimenStage::scheduleRender()
{
    if (m_renderScheduled) {
        return;
    }
    m_renderScheduled = true;
    QTimer::singleShot(0, this, &FontSpecimenStage::render);
}

void FontSpecimenStage::render()
{
    // Cleared before the early return as well, otherwise one skipped render would block all later
    // ones.
    m_renderScheduled = false;
    // Drawn for the widths they are shown at; showing the page resizes them and asks again.
    if (!m_shapedFace || m_shaped.empty() || m_content == nullptr || !m_content->isVisible()) {
        return;
    }
    FontSpecimenJob job;
    // rebuild() only keeps a face that has a file, so the empty fallback is not expected to be
    // used.
    job.filePath = m_shapedFace->filePath.value_or(QString());
    job.postScriptName = m_shapedFace->postScriptName;
    job.styleName = m_shapedFace->styleName;
    job.settings = m_variations->settings();
    for (const FontShapedSampleView* view : m_shaped) {
        // The width is in logical pixels, with the pixel ratio passed beside it. A view that has
        // no width yet asks for 1, so the line width is always positive.
        job.lines.push_back({view->text(), view->pixelSize(), ZorvGlassTokens::textPrimary(), view->devicePixelRatioF(),
                             static_cast<double>(std::max(1, view->width()))});
    }
    // Only the newest number is kept, and applyRender() takes images from that request alone.
    m_latestRender = m_renderQueue->request(std::move(job));
}

// Takes from a result what still fits the page, in three steps: the face must be the current one,
// then the design space is used, and only then are the images matched against the latest request
// and the number of views.
void FontSpecimenStage::applyRender(const FontSpecimenResult& result)
{
    // The user may have moved to another face while this job ran; its axes and images would then
    // belong to the wrong font.
    if (result.faceKey != m_variations->faceKey()) {
        return;
    }
    if (!result.designSpace) {
        // Not a font FreeType reads: the samples stay in Qt's rendering, without the card.
        if (m_panel) {
            m_panel->hide();
        }
        return;
    }
    // Accepted even from an outdated request, since it is asked of the face without the job's
    // settings. If requests 5 and 7 are for one face, result 5 already supplies the axes though
    // its images are dropped.
    m_variations->setDesignSpace(*result.designSpace);
    // The count can differ when the job was stopped early or when the page was rebuilt since, for
    // example from the waterfall's many views to the panel's single one. Pairing by index is valid
    // only if the counts agree.
    if (result.generation != m_latestRender || result.images.size() != m_shaped.size()) {
        return;
    }
    for (std::size_t i = 0; i < m_shaped.size(); ++i) {
        // This may change a view's height but not through a new width request: the view reports
        // width changes only, so applying images does not by itself start another round.
        m_shaped[i]->setImage(result.images[i]);
    }
}

void FontSpecimenStage::refreshTopRow()
{
    const FontLibraryViewModel& vm = m_viewModel;
    m_sampleField->setPlaceholderText(
        vm.t(QStringLiteral("Type custom specimen preview..."), QStringLiteral("Özel font önizleme metni yazın...")));
    ZorvAccessibility::nameByPlaceholder(m_sampleField);
    // As in updateSamples(), an equal text is left alone so that a rebuild during typing does not
    // move the cursor.
    if (m_sampleField->text() != vm.fontSampleText()) {
        m_sampleField->setText(vm.fontSampleText());
    }
    m_compare->setText(vm.t(QStringLiteral("A/B Compare"), QStringLiteral("A/B Karşılaştır")));
    // setChecked() would otherwise emit toggled and write the mode back to the view model in the
    // middle of a rebuild.
    const QSignalBlocker quiet(m_compare);
    m_compare->setChecked(vm.isFontCompareMode());
}

// Replaces the page in a fixed order: forget the old views, settle which face is shaped, build the
// new page, note the focus, swap the pages, restore the focus. The builders depend on m_shapedFace
// and the face key, and the focus must be noted while m_content is still the old page.
void FontSpecimenStage::rebuild()
{
    // The old page is deleted later, but its views must not receive text or images from here on,
    // and the builders append to these lists from empty.
    m_samples.clear();
    m_shaped.clear();
    m_panel = nullptr;
    const std::optional<FontFamilyRecord> family = m_viewModel.selectedFontFamily();
    // The detail view of a face with a file shapes its specimens; its settings last while it shows.
    m_shapedFace.reset();
    // Comparison mode shapes nothing: its columns use plain labels in Qt's rendering, and so does
    // a face without a file.
    if (family && !m_viewModel.isFontCompareMode()) {
        if (const std::optional<FontFaceInfo> active = m_state.activeFace(*family); active && active->filePath) {
            m_shapedFace = active;
        }
    }
    // The key comes from the same function the queue uses, so applyRender() can compare the two
    // directly. Settings and lines stay empty here because the key is made from the path and the
    // two names only.
    m_variations->setFaceKey(
        m_shapedFace ? FontSpecimenRenderQueue::faceKey(
                           {*m_shapedFace->filePath, m_shapedFace->postScriptName, m_shapedFace->styleName, {}, {}})
                     : QString());
    // Without a family there is nothing to type for or compare, so the field and the switch are
    // hidden together.
    m_topRow->setVisible(family.has_value());
    refreshTopRow();
    QWidget* page = nullptr;
    if (!family) {
        page = new QWidget();
        auto* center = new QVBoxLayout(page);
        QLabel* prompt = zorvLabel(m_viewModel.t(QStringLiteral("Select a font family to inspect"),
                                                 QStringLiteral("İncelemek için bir font ailesi seçin")),
                                   zorvUIFont(15), ZorvGlassTokens::textMuted(), page);
        prompt->setObjectName(QStringLiteral("selectFamilyPrompt"));
        prompt->setAlignment(Qt::AlignCenter);
        center->addStretch(1);
        center->addWidget(prompt);
        center->addStretch(1);
    } else if (m_viewModel.isFontCompareMode()) {
        page = buildComparison(*family);
    } else {
        page = buildDetail(*family);
    }
    page->setAutoFillBackground(false);
    // The keyboard focus on the old page (the mode button just pressed) goes to its counterpart on
    // the new one, not to whatever follows in the window's chain.
    QWidget* focused = QApplication::focusWidget();
    // Focus elsewhere, such as in the sample field, is outside the old page and stays where it is.
    const bool focusInside = focused && m_content && m_content->isAncestorOf(focused);
    // The new page holds different objects, so the names of the widget and its parent are what can
    // be carried over. They are copied now, before the old page is taken down.
    const QString focusedName = focusInside ? focused->objectName() : QString();
    const QString focusedParent =
        focusInside && focused->parentWidget() ? focused->parentWidget()->objectName() : QString();
    m_content = page;
    // The old page may hold the button whose click led here: it goes once that click is over.
    if (QWidget* previous = m_scroll->takeWidget()) {
        previous->hide();
        previous->deleteLater();
    }
    m_scroll->setWidget(page);
    if (focusInside) {
        QWidget* again = nullptr;
        QWidget* first = nullptr;
        // Looks for a widget with the same name under a parent of the same name, and remembers the
        // first one Tab can reach as a substitute. When a focused face button triggers the
        // rebuild, its successor has the same face name inside a pane of the same name.
        for (QWidget* candidate : page->findChildren<QWidget*>()) {
            // Visibility is judged relative to the page, which works even while the page itself is
            // not on screen.
            if (!(candidate->focusPolicy() & Qt::TabFocus) || !candidate->isVisibleTo(page)) {
                continue;
            }
            first = first ? first : candidate;
            const bool sameParent =
                candidate->parentWidget() && candidate->parentWidget()->objectName() == focusedParent;
            // A widget without a name could match any other unnamed one, so it goes to the
            // substitute instead.
            if (!focusedName.isEmpty() && candidate->objectName() == focusedName && sameParent) {
                again = candidate;
                break;
            }
        }
        if (QWidget* target = again ? again : first) {
            target->setFocus(Qt::OtherFocusReason);
        }
    }
    // Requested last, when m_shaped holds the new page's views and the page is in the scroll area.
    scheduleRender();
}

// Builds the single-family page from top to bottom: title, facts, actions, the variation panel if
// the face is shaped, the mode switch and the pane for the current mode. The page is made without
// a parent, and the scroll area takes ownership when rebuild() sets it. The family reference is
// valid only during this call, so no handler may capture it.
QWidget* FontSpecimenStage::buildDetail(const FontFamilyRecord& family)
{
    const FontLibraryViewModel& vm = m_viewModel;
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("fontDetail"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 4, 6, 22);
    column->setSpacing(12);

    auto* header = new QHBoxLayout();
    header->setSpacing(10);
    QLabel* name = zorvLabel(family.familyName, zorvUIFont(20, QFont::Bold), ZorvGlassTokens::textPrimary(), page);
    name->setObjectName(QStringLiteral("familyTitle"));
    header->addWidget(name);
    QLabel* classification = zorvLabel(vm.t(FontClassificationCases::labelEN(family.classification),
                                            FontClassificationCases::labelTR(family.classification)),
                                       zorvUIFont(12, QFont::Medium), ZorvGlassTokens::textSecondary(), page);
    classification->setObjectName(QStringLiteral("classificationLabel"));
    header->addWidget(classification);
    if (family.isVariable) {
        QLabel* variable = zorvLabel(QStringLiteral("Variable (") + family.variationAxes.join(QStringLiteral(", ")) +
                                         QStringLiteral(")"),
                                     zorvMonoFont(11, QFont::Bold), ZorvGlassTokens::accentViolet(), page);
        variable->setObjectName(QStringLiteral("variableBadge"));
        header->addWidget(variable);
    }
    header->addStretch(1);
    column->addLayout(header);

    // The number goes through the text whole, so a language pack can choose its plural form.
    const qsizetype faces = qsizetype(family.faces.size());
    QStringList facts{faces == 1 ? vm.t(QStringLiteral("1 style"), QStringLiteral("1 stil"))
                                 : vm.t(QStringLiteral("%1 styles").arg(faces), QStringLiteral("%1 stil").arg(faces))};
    // A count below 1 or a missing path simply leaves its part out. With everything known the line
    // reads like "4 styles · 812 glyphs · Demo.ttf", and with neither just "4 styles".
    if (family.glyphCount >= 1) {
        facts << QStringLiteral("· ") + vm.t(QStringLiteral("%1 glyphs").arg(family.glyphCount),
                                             QStringLiteral("%1 glif").arg(family.glyphCount));
    }
    if (family.primaryFilePath) {
        facts << QStringLiteral("· ") + QFileInfo(*family.primaryFilePath).fileName();
    }
    QLabel* factsLine = zorvLabel(facts.join(QLatin1Char(' ')), zorvUIFont(12), ZorvGlassTokens::textMuted(), page);
    factsLine->setObjectName(QStringLiteral("factsLine"));
    column->addWidget(factsLine);

    auto* actions = new QHBoxLayout();
    actions->setSpacing(8);
    QPushButton* css =
        actionButton(QStringLiteral("copyCSS"), QStringLiteral("chevron.left.forwardslash.chevron.right"), page);
    css->setText(QStringLiteral("CSS @font-face"));
    // Looks the family up again at the click, because the record given to this method is gone by
    // then. The face and the variation settings are also those of that moment.
    connect(css, &QPushButton::clicked, this, [this] {
        if (const auto selected = m_viewModel.selectedFontFamily()) {
            m_viewModel.copyCSSFontFace(*selected, m_state.activeFace(*selected), m_variations->settings());
        }
    });
    actions->addWidget(css);
    QPushButton* swiftUI = actionButton(QStringLiteral("copySwiftUI"), QStringLiteral("textformat"), page);
    swiftUI->setText(QStringLiteral("SwiftUI"));
    // Family and face are looked up at the click here too; the variation settings are not part of
    // this call.
    connect(swiftUI, &QPushButton::clicked, this, [this] {
        if (const auto selected = m_viewModel.selectedFontFamily()) {
            m_viewModel.copySwiftUIFont(*selected, m_state.activeFace(*selected));
        }
    });
    actions->addWidget(swiftUI);
    if (family.primaryFilePath) {
        QPushButton* reveal = actionButton(QStringLiteral("revealFontFile"), QStringLiteral("folder"), page);
        reveal->setText(vm.t(QStringLiteral("Reveal Font File"), QStringLiteral("Font Dosyasını Göster")));
        // Copied into the handler, since the family record does not outlive the build.
        const QString path = *family.primaryFilePath;
        connect(reveal, &QPushButton::clicked, this, [this, path] { m_viewModel.revealFile(path); });
        actions->addWidget(reveal);
    }
    actions->addStretch(1);
    column->addLayout(actions);

    // Added before the pane is built, so the panel's large sample is the first shaped view and
    // takes the first image. In the Unicode and weights modes it is the only one.
    if (m_shapedFace) {
        const QFont font = faceFont(family, *m_shapedFace, 40);
        m_panel = new FontVariationPanel(m_viewModel, *m_variations, addShapedSample(40, font, nullptr), page);
        column->addWidget(m_panel);
    }

    auto* modes = new ZorvSegmentedControl(page);
    modes->setObjectName(QStringLiteral("detailModes"));
    const QString faceCount = QString::number(family.faces.size());
    // The order must agree with the DetailMode values, which are cast to an index just below, and
    // with DetailModeCases::allCases, which the handler indexes. A segment moved here alone would
    // open the wrong pane.
    modes->setSegments({vm.t(QStringLiteral("Waterfall (12–64pt)"), QStringLiteral("Şelale (12–64pt)")),
                        vm.t(QStringLiteral("Unicode & Glyphs"), QStringLiteral("Unicode & Glifler")),
                        vm.t(QStringLiteral("All Weights (") + faceCount + QStringLiteral(")"),
                             QStringLiteral("Tüm Ağırlıklar (") + faceCount + QStringLiteral(")"))});
    modes->setFixedWidth(zorvTextPixels(380));
    modes->setSelectedIndex(static_cast<int>(m_state.detailSubTab()));
    connect(modes, &ZorvSegmentedControl::activated, this,
            [this](int index) { m_state.setDetailSubTab(DetailModeCases::allCases[static_cast<std::size_t>(index)]); });
    column->addWidget(modes);

    column->addWidget(buildPane(family));
    // Takes up the spare height, so a short pane stays at the top instead of spreading out.
    column->addStretch(1);
    return page;
}

// Builds the content under the mode switch for the current mode. The active face may be missing,
// in which case the waterfall and Unicode modes use the family's primary face and the weights mode
// highlights nothing.
QWidget* FontSpecimenStage::buildPane(const FontFamilyRecord& family)
{
    const FontLibraryViewModel& vm = m_viewModel;
    const std::optional<FontFaceInfo> active = m_state.activeFace(family);
    auto* pane = new QWidget();
    // The mode is part of the name, so when rebuild() compares parent names it does not take a
    // widget of one pane for its like in another.
    pane->setObjectName(QStringLiteral("pane_") + DetailModeCases::rawValue(m_state.detailSubTab()));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(10);
    switch (m_state.detailSubTab()) {
    case DetailMode::waterfall: {
        const QString style = active ? active->styleName : QStringLiteral("Regular");
        for (const double size : FontCatalogService::waterfallSizes()) {
            // The fraction is cut off, so a size of 12.5 would be both labelled and drawn as 12.
            const int pixels = static_cast<int>(size);
            auto* row = new QHBoxLayout();
            row->setSpacing(14);
            QLabel* label = zorvLabel(QStringLiteral("%1pt · %2").arg(pixels).arg(style), zorvMonoFont(11),
                                      ZorvGlassTokens::textMuted(), pane);
            label->setObjectName(QStringLiteral("waterfallLabel"));
            label->setFixedWidth(zorvTextPixels(130));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            const QFont font = active ? faceFont(family, *active, pixels) : primaryFaceFont(family, pixels);
            // A face with a file gets a view that takes part in the render jobs, and any other
            // gets a plain label. Each registers itself in its own list, so updateSamples()
            // reaches both. The shaped view receives the same font to use until its image arrives.
            QWidget* sample = m_shapedFace ? static_cast<QWidget*>(addShapedSample(pixels, font, pane))
                                           : addSample(sampleLabel(font, pane), SampleKind::waterfall);
            sample->setObjectName(QStringLiteral("waterfallSample"));
            if (auto* text = qobject_cast<QLabel*>(sample)) {
                text->setAlignment(Qt::AlignLeft | Qt::AlignTop); // its first line at the top, however tall the row
            }
            // The label sits on the sample's first baseline, not at the top of its taller line.
            auto* labelColumn = new QVBoxLayout();
            labelColumn->setSpacing(0);
            labelColumn->addSpacing(std::max(0, sample->contentsMargins().top() +
                                                    QFontMetrics(sample->font()).ascent() -
                                                    QFontMetrics(label->font()).ascent()));
            labelColumn->addWidget(label);
            labelColumn->addStretch(1);
            row->addLayout(labelColumn);
            // The sample takes all the width the fixed label leaves, so resizing the stage changes
            // its line breaks and, for a shaped view, asks for a new image.
            row->addWidget(sample, 1);
            column->addLayout(row);
        }
        break;
    }
    case DetailMode::unicode: {
        const QFont font = active ? faceFont(family, *active, 22) : primaryFaceFont(family, 22);
        for (const UnicodeSpecimenBlock& block : FontCatalogService::unicodeSpecimenBlocks()) {
            auto* card = new ZorvGlassCard(14, 12, pane);
            card->setObjectName(QStringLiteral("unicode_") + block.id);
            card->contentLayout()->setSpacing(8);
            card->contentLayout()->addWidget(zorvLabel(vm.t(block.titleEN, block.titleTR),
                                                       zorvUIFont(12, QFont::DemiBold),
                                                       ZorvGlassTokens::textSecondary(), card));
            QLabel* characters = sampleLabel(font, card);
            // Set directly and not through addSample(), so typing in the sample field leaves these
            // fixed characters alone. They are plain labels even for a shaped face, so the panel's
            // settings do not affect them.
            characters->setText(block.characters);
            card->contentLayout()->addWidget(characters);
            column->addWidget(card);
        }
        break;
    }
    case DetailMode::weights: {
        for (const FontFaceInfo& face : family.faces) {
            // Faces are told apart by PostScript name, the same value the click stores, so the
            // button pressed is the one highlighted after the rebuild.
            auto* button = new FaceButton(active && active->postScriptName == face.postScriptName, pane);
            button->setObjectName(QStringLiteral("face_") + face.postScriptName);
            auto* inner = new QVBoxLayout(button);
            inner->setContentsMargins(14, 10, 14, 10);
            inner->setSpacing(4);
            QLabel* title = zorvLabel(QStringLiteral("%1  ·  w%2").arg(face.styleName).arg(face.cssWeight()),
                                      zorvMonoFont(11), ZorvGlassTokens::textMuted(), button);
            // Each face is drawn in its own font through Qt, not through the render queue, and
            // follows the typed text like the other recorded labels.
            QLabel* sample = addSample(sampleLabel(faceFont(family, face, 22), button), SampleKind::weights);
            sample->setTextInteractionFlags(Qt::NoTextInteraction);
            // The labels cover most of the button. Letting the mouse pass through them, with text
            // selection off, makes a press on the text count as a press on the face.
            for (QLabel* label : {title, sample}) {
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
                inner->addWidget(label);
            }
            // A copy for the handler: the face belongs to a record that is gone when the click
            // comes.
            const QString postScript = face.postScriptName;
            connect(button, &QAbstractButton::clicked, this,
                    [this, postScript] { m_state.setSelectedFacePostScript(postScript); });
            column->addWidget(button);
        }
        break;
    }
    }
    return pane;
}

// Puts the selected family in column A beside the chosen one in column B, at equal stretch. Both
// records are passed by pointer and read only while the columns are built, so the local copy of B
// may end with this call.
QWidget* FontSpecimenStage::buildComparison(const FontFamilyRecord& family)
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("fontComparison"));
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(0, 4, 6, 22);
    columns->setSpacing(14);
    columns->addWidget(buildComparisonColumn(QStringLiteral("A · ") + family.familyName, &family, false), 1);
    const std::optional<FontFamilyRecord> other = m_viewModel.compareFontFamily();
    // The title of B carries no family name because the picker beside it shows the choice. Without
    // a chosen family the column gets a null pointer and shows a dash.
    columns->addWidget(buildComparisonColumn(QStringLiteral("B · "), other ? &*other : nullptr, true), 1);
    return page;
}

// Builds one column; a null family is allowed and gives a dash in place of the samples. The card
// has no parent until the caller adds it to the page's layout.
QWidget* FontSpecimenStage::buildComparisonColumn(const QString& title, const FontFamilyRecord* family, bool withPicker)
{
    auto* card = new ZorvGlassCard(16, 14);
    card->setObjectName(withPicker ? QStringLiteral("columnB") : QStringLiteral("columnA"));
    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(10);
    auto* heading = new QHBoxLayout();
    QLabel* titleLabel = zorvLabel(title, zorvUIFont(14, QFont::DemiBold), ZorvGlassTokens::textPrimary(), card);
    titleLabel->setObjectName(QStringLiteral("columnTitle"));
    heading->addWidget(titleLabel);
    if (withPicker) {
        auto* picker = new QComboBox(card);
        picker->setObjectName(QStringLiteral("comparePicker"));
        picker->setFixedWidth(zorvTextPixels(170));
        // Index 0 stands for no choice, so the families begin at 1 and every index test below
        // relies on this entry coming first.
        picker->addItem(QStringLiteral("—"));
        for (const FontFamilyRecord& candidate : m_viewModel.allFontFamilies()) {
            picker->addItem(candidate.familyName);
        }
        const std::optional<QString>& chosen = m_viewModel.compareFontFamilyName();
        // A chosen name that is no longer in the list gives -1 from findText(), which is raised to
        // 0, so the picker shows the dash. The third family in the list is found at 3.
        picker->setCurrentIndex(chosen ? std::max(0, picker->findText(*chosen)) : 0);
        // activated comes only from the user's choice, so setting the index above does not write
        // to the view model. A changed name leads to a rebuild, which makes a new picker.
        connect(picker, &QComboBox::activated, this, [this, picker](int index) {
            m_viewModel.setCompareFontFamilyName(index <= 0 ? std::nullopt
                                                            : std::optional<QString>(picker->itemText(index)));
        });
        heading->addWidget(picker);
    }
    heading->addStretch(1);
    column->addLayout(heading);
    if (!family) {
        QLabel* none = zorvLabel(QStringLiteral("—"), zorvUIFont(20), ZorvGlassTokens::textMuted(), card);
        none->setObjectName(QStringLiteral("noComparison"));
        column->addWidget(none);
    } else {
        // Samples use the family's primary face, whichever face is selected in the detail view.
        for (const int size : kComparisonSizes) {
            column->addWidget(
                zorvLabel(QStringLiteral("%1pt").arg(size), zorvMonoFont(11), ZorvGlassTokens::textMuted(), card));
            QLabel* sample = addSample(sampleLabel(primaryFaceFont(*family, size), card), SampleKind::compare);
            sample->setObjectName(QStringLiteral("compareSample"));
            column->addWidget(sample);
        }
    }
    // Keeps the content at the top when the other column is taller, so equal sizes start from the
    // same edge.
    column->addStretch(1);
    return card;
}
