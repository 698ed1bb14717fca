/*
 * Lays out the mockup tab in two columns, the stage with header, preview and export row, and the
 * scrolling controls, and keeps its texts in step with the view model. The buttons only call the
 * view model; what they change comes back through its signals. A change of configuration or source
 * file rewrites the status line, and a change of language rewrites all the texts set here, the
 * status line included.
 */
#include "MockupStudioTabView.h"

#include "MockupControlsPanel.h"
#include "MockupPreviewView.h"
#include "ZorvDesignApp/ViewModels/MockupStudioViewModel.h"
#include "ZorvDesignApp/Views/Studio/StudioControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

MockupStudioTabView::MockupStudioTabView(MockupStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("MockupStudioTabView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* stage = new QVBoxLayout();
    stage->setContentsMargins(22, 16, 18, 18);
    stage->setSpacing(12);
    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    // The labels and buttons start without text; retranslate fills them in at the end of the
    // constructor.
    m_title = zorvLabel(QString(), zorvUIFont(18, QFont::Bold), ZorvGlassTokens::textPrimary(), this);
    titles->addWidget(m_title);
    m_status = zorvLabel(QString(), zorvMonoFont(11), ZorvGlassTokens::textSecondary(), this);
    m_status->setObjectName(QStringLiteral("mockupStatus"));
    titles->addWidget(m_status);
    header->addLayout(titles, 1);
    m_reset = new QPushButton(this);
    m_reset->setObjectName(QStringLiteral("resetScreen"));
    m_reset->setIcon(ZorvSymbols::icon(QStringLiteral("arrow.clockwise"), ZorvGlassTokens::textSecondary(), 13));
    zorvSetButtonLook(m_reset, ZorvButtonLook::glass);
    // Nothing is updated here: the status line and this button's visibility follow when
    // sourceFileNameChanged arrives.
    connect(m_reset, &QPushButton::clicked, this, [this] { m_viewModel.clearSourceImage(); });
    header->addWidget(m_reset);
    m_pick = new QPushButton(this);
    m_pick->setObjectName(QStringLiteral("pickScreenshot"));
    m_pick->setIcon(ZorvSymbols::icon(QStringLiteral("photo.badge.plus"), zorvColor(0, 0.9), 13));
    zorvSetButtonLook(m_pick, ZorvButtonLook::primary);
    connect(m_pick, &QPushButton::clicked, this, [this] { m_viewModel.promptLoadScreenshot(); });
    header->addWidget(m_pick);
    stage->addLayout(header);

    // The preview has the stretch in this column, so it takes the spare height while the header
    // and the export row keep theirs.
    m_preview = new MockupPreviewView(viewModel, this);
    stage->addWidget(m_preview, 1);

    auto* exportRow = new QHBoxLayout();
    exportRow->setSpacing(8);
    m_caption = zorvLabel(QString(), zorvUIFont(11), ZorvGlassTokens::textMuted(), this);
    exportRow->addWidget(m_caption, 1);
    m_copy = new QPushButton(this);
    m_copy->setObjectName(QStringLiteral("copyPNG"));
    m_copy->setIcon(ZorvSymbols::icon(QStringLiteral("doc.on.clipboard"), ZorvGlassTokens::textSecondary(), 13));
    zorvSetButtonLook(m_copy, ZorvButtonLook::glass);
    connect(m_copy, &QPushButton::clicked, this, [this] { m_viewModel.copyToClipboard(); });
    exportRow->addWidget(m_copy);
    m_export = new QPushButton(this);
    m_export->setObjectName(QStringLiteral("exportPNG"));
    m_export->setIcon(ZorvSymbols::icon(QStringLiteral("square.and.arrow.down.fill"), zorvColor(0, 0.9), 13));
    zorvSetButtonLook(m_export, ZorvButtonLook::primary);
    connect(m_export, &QPushButton::clicked, this, [this] { m_viewModel.exportPNG(); });
    exportRow->addWidget(m_export);
    stage->addLayout(exportRow);
    row->addLayout(stage, 1);

    row->addWidget(zorvDivider(this, Qt::Vertical));

    auto* scroll = new QScrollArea(this);
    zorvMakeClearScrollArea(scroll);
    // The panel and the vertical scroll bar beside it, as wide as the style draws it: no room short,
    // or a horizontal bar appears for the last pixels.
    scroll->setFixedWidth(zorvTextPixels(MockupControlsPanel::panelWidth) +
                          scroll->verticalScrollBar()->sizeHint().width());
    // Made without a parent because setWidget hands the panel to the scroll area, which then owns
    // it.
    m_controls = new MockupControlsPanel(viewModel);
    scroll->setWidget(m_controls);
    row->addWidget(scroll);

    // Both signals have the same signature, so one list can hold their member pointers. Either one
    // can change a part of the status line: the frame and canvas come from the configuration, the
    // last part from the source file.
    for (auto signal : {&MockupStudioViewModel::configChanged, &MockupStudioViewModel::sourceFileNameChanged}) {
        connect(&viewModel, signal, this, &MockupStudioTabView::refreshStatus);
    }
    connect(&viewModel, &MockupStudioViewModel::languageChanged, this, &MockupStudioTabView::retranslate);
    // Must come last: it writes to the title, the caption and all four buttons, then to the status
    // line, so each of them has to exist by now.
    retranslate();
}

QString MockupStudioTabView::statusText() const
{
    // Joins the frame's title, the canvas size in pixels and the source name. The frame title is
    // the English one in either language; the built-in screen's name is translated. The source is
    // appended after the arg calls, so a file name that contains %1 is shown as it is and not
    // filled in with a number.
    const MockupRenderConfig& config = m_viewModel.config();
    const QSize canvas = MockupCanvasPresetCases::pixelSize(config.canvasPreset);
    const QString source = m_viewModel.sourceFileName().value_or(
        m_viewModel.t(QStringLiteral("Built-in Demo Screen"), QStringLiteral("Dahili Örnek Ekran")));
    return MockupDeviceFrameCases::titleEN(config.deviceFrame) +
           QStringLiteral(" · %1 × %2 px · ").arg(canvas.width()).arg(canvas.height()) + source;
}

void MockupStudioTabView::retranslate()
{
    const MockupStudioViewModel& vm = m_viewModel;
    m_title->setText(vm.t(QStringLiteral("HiDPI Mockup Compositor"), QStringLiteral("HiDPI Mockup Kompozitörü")));
    m_reset->setText(vm.t(QStringLiteral("Reset Screen"), QStringLiteral("Ekranı Sıfırla")));
    m_pick->setText(vm.t(QStringLiteral("Drop / Pick Screenshot"), QStringLiteral("Ekran Görüntüsü Seç")));
    m_caption->setText(
        vm.t(QStringLiteral("Lossless HiDPI PNG export"), QStringLiteral("Kayıpsız HiDPI PNG dışa aktarma")));
    m_copy->setText(vm.t(QStringLiteral("Copy PNG"), QStringLiteral("PNG Kopyala")));
    m_export->setText(vm.t(QStringLiteral("Export Lossless PNG"), QStringLiteral("Kayıpsız PNG İndir")));
    // The status line holds a translated part too, the name used when no file is loaded.
    refreshStatus();
}

void MockupStudioTabView::refreshStatus()
{
    m_status->setText(statusText());
    // Without a loaded file there is nothing to reset, so the button is hidden and the header
    // gives its room to the titles.
    m_reset->setVisible(m_viewModel.sourceFileName().has_value());
}
