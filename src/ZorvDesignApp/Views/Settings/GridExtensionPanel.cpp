/*
 * Tells in one line how the GNOME Shell grid extension stands and offers a button to enable it.
 * The constructor builds an empty label and button, and refresh() fills in texts and visibility
 * from the view model. The panel keeps no state of its own, so a click shows its effect only once
 * the view model signals a change.
 */
#include "GridExtensionPanel.h"

#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

GridExtensionPanel::GridExtensionPanel(OverlaysViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("gridExtension"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    m_status = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), this);
    m_status->setObjectName(QStringLiteral("gridExtensionStatus"));
    m_status->setWordWrap(true);
    column->addWidget(m_status);
    m_enable = new QPushButton(this);
    m_enable->setObjectName(QStringLiteral("enableGridExtension"));
    zorvSetButtonLook(m_enable, ZorvButtonLook::primary);
    connect(m_enable, &QPushButton::clicked, &viewModel, &OverlaysViewModel::enableGridExtension);
    column->addWidget(m_enable, 0, Qt::AlignLeft);

    // The language needs the same refresh as the state, because t() picks the wording at the
    // moment it is called and the label keeps plain text.
    connect(&viewModel, &OverlaysViewModel::gridExtensionStateChanged, this, &GridExtensionPanel::refresh);
    connect(&viewModel, &OverlaysViewModel::languageChanged, this, &GridExtensionPanel::refresh);
    // Without this first call the label and button would stay blank until a signal came.
    refresh();
}

void GridExtensionPanel::refresh()
{
    const OverlaysViewModel& vm = m_viewModel;
    using State = OverlaysViewModel::GridExtensionState;
    // Read once, so that the text, the button and the panel's visibility all follow the same
    // state.
    const State state = vm.gridExtensionState();
    QString status;
    switch (state) {
    case State::none:
        // The text stays empty, as the whole panel is hidden below.
        break;
    case State::enabled:
        status = vm.t(QStringLiteral("Screen grid: GNOME Shell draws it through the ZorvDesign Screen Grid extension, "
                                     "so clicks pass through it to every window."),
                      QStringLiteral("Ekran ızgarası: GNOME Shell onu ZorvDesign Screen Grid uzantısıyla çizer; "
                                     "tıklamalar ondan her pencereye geçer."));
        break;
    case State::disabled:
        status = vm.t(QStringLiteral("Screen grid: the ZorvDesign Screen Grid extension is installed but not enabled. "
                                     "Enabled, it lets clicks pass through the grid to Wayland windows."),
                      QStringLiteral("Ekran ızgarası: ZorvDesign Screen Grid uzantısı kurulu ama etkin değil. Etkin "
                                     "olduğunda tıklamalar ızgaradan Wayland pencerelerine geçer."));
        break;
    case State::notInstalled:
        status = vm.t(
            QStringLiteral("Screen grid: the ZorvDesign Screen Grid extension is not installed (it comes "
                           "with the ZorvDesign package), so clicks on the grid do not reach Wayland windows."),
            QStringLiteral("Ekran ızgarası: ZorvDesign Screen Grid uzantısı kurulu değil (ZorvDesign "
                           "paketiyle gelir); bu yüzden ızgaraya yapılan tıklamalar Wayland pencerelerine ulaşmaz."));
        break;
    }
    m_status->setText(status);
    m_enable->setText(
        vm.t(QStringLiteral("Enable GNOME Shell Extension"), QStringLiteral("GNOME Shell Uzantısını Etkinleştir")));
    // Enabling makes sense for an installed extension that is off; one that is missing has nothing
    // to enable, and the text says where it comes from.
    m_enable->setVisible(state == State::disabled);
    // Hiding the panel itself also gives its space in the card's layout back.
    setVisible(state != State::none);
}
