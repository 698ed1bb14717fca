/*
 * Explains how the global shortcuts reach the program on this desktop and, where the user has to
 * bind them, lists the commands with copy buttons. The constructor makes one row for each command
 * the view model reports, and refresh() rewrites texts and visibility when the route or the
 * language changes. The route decides the sentence at the top and whether the commands are shown;
 * a separate flag decides whether they can be added to GNOME's shortcuts with a click.
 */
#include "ShortcutRoutePanel.h"

#include "ZorvDesignApp/ViewModels/DesignDisplayMode.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvLayoutDirection.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ShortcutRoutePanel::ShortcutRoutePanel(OverlaysViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("shortcutRoute"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    m_route = zorvLabel(QString(), zorvUIFont(12), ZorvGlassTokens::textSecondary(), this);
    m_route->setObjectName(QStringLiteral("shortcutRouteLabel"));
    m_route->setWordWrap(true);
    column->addWidget(m_route);

    m_addToDesktop = new QPushButton(this);
    m_addToDesktop->setObjectName(QStringLiteral("addToDesktopShortcuts"));
    zorvSetButtonLook(m_addToDesktop, ZorvButtonLook::primary);
    // The outcome is not looked at here; the panel changes when shortcutRouteChanged arrives.
    connect(m_addToDesktop, &QPushButton::clicked, this, [this] { m_viewModel.addDesktopKeybindings(); });
    column->addWidget(m_addToDesktop, 0, Qt::AlignLeft);

    // The rows sit in a widget of their own, so that one setVisible() shows or hides all of them.
    m_commands = new QWidget(this);
    m_commandGrid = new QGridLayout(m_commands);
    m_commandGrid->setContentsMargins(0, 0, 0, 0);
    m_commandGrid->setHorizontalSpacing(8);
    m_commandGrid->setVerticalSpacing(6);
    // The number of rows and their key caps are fixed here; refresh() only changes the command
    // texts.
    const QList<OverlaysViewModel::ShortcutCommand> commands = m_viewModel.shortcutCommands();
    for (int i = 0; i < commands.size(); ++i) {
        m_commandGrid->addWidget(zorvKeyCap(commands[i].keys, ZorvGlassTokens::textPrimary(), m_commands), i, 0,
                                 Qt::AlignVCenter);
        QLabel* command = zorvLabel(QString(), zorvMonoFont(11), ZorvGlassTokens::textPrimary(), m_commands);
        // The row number in the name ties label and button together, and refresh() finds the copy
        // button by it.
        command->setObjectName(QStringLiteral("shortcutCommand%1").arg(i));
        zorvKeepLeftToRight({command}); // a shell command reads left to right everywhere
        // A command is copied whole: wrapped where it must, never cut.
        command->setWordWrap(true);
        command->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The position in this list is the command's index, on which refresh() and shownCommands()
        // depend.
        m_commandLabels.append(command);
        m_commandGrid->addWidget(command, i, 1);
        auto* copy = new QPushButton(m_commands);
        copy->setObjectName(QStringLiteral("copyShortcutCommand%1").arg(i));
        copy->setIcon(ZorvSymbols::icon(QStringLiteral("doc.on.doc"), ZorvGlassTokens::textSecondary(), 12));
        copy->setFixedSize(28, 24);
        zorvSetButtonLook(copy, ZorvButtonLook::glass);
        // The text is read at the click, so the button copies what the label shows by then, be it
        // the bare command or the compositor's line.
        connect(copy, &QPushButton::clicked, this, [this, command] { m_viewModel.copyToClipboard(command->text()); });
        m_commandGrid->addWidget(copy, i, 2, Qt::AlignVCenter);
    }
    // The command column takes the spare width, which leaves long commands the most room before
    // they wrap.
    m_commandGrid->setColumnStretch(1, 1);
    column->addWidget(m_commands);

    m_displayNote = zorvLabel(QString(), zorvUIFont(11), ZorvGlassTokens::textMuted(), this);
    m_displayNote->setObjectName(QStringLiteral("displayNote"));
    m_displayNote->setWordWrap(true);
    column->addWidget(m_displayNote);

    connect(&viewModel, &OverlaysViewModel::shortcutRouteChanged, this, &ShortcutRoutePanel::refresh);
    connect(&viewModel, &OverlaysViewModel::languageChanged, this, &ShortcutRoutePanel::refresh);
    // Fills the labels for the first time; until then they are empty.
    refresh();
}

QStringList ShortcutRoutePanel::shownCommands() const
{
    QStringList texts;
    // isHidden() tells whether the rows were hidden on purpose. isVisible() would also be false
    // while the window itself is not yet shown, and the list would come back empty.
    if (!m_commands->isHidden()) {
        for (const QLabel* label : m_commandLabels) {
            texts.append(label->text());
        }
    }
    return texts;
}

void ShortcutRoutePanel::refresh()
{
    const OverlaysViewModel& vm = m_viewModel;
    using Route = OverlaysViewModel::ShortcutRoute;
    // Used three times below: for the sentence, the button and the form of the commands.
    const bool canAdd = vm.canAddDesktopKeybindings();
    QString route;
    // There is no default case, so a compiler can warn about a route added without a text.
    switch (vm.shortcutRoute()) {
    case Route::x11Grab:
        route = vm.t(QStringLiteral("Work in every window, through X11 key grabs."),
                     QStringLiteral("X11 tuş yakalamayla her pencerede çalışır."));
        break;
    case Route::kglobalaccel:
        route = vm.t(QStringLiteral("Work in every window, through KDE's global shortcuts. Change them in System "
                                    "Settings → Shortcuts."),
                     QStringLiteral("KDE genel kısayollarıyla her pencerede çalışır. Sistem Ayarları → Kısayollar'dan "
                                    "değiştirin."));
        break;
    case Route::portal:
        route =
            vm.t(QStringLiteral("Work in every window, through the desktop's global shortcuts portal. Your desktop's "
                                "settings can give them other keys."),
                 QStringLiteral("Masaüstünün genel kısayol portalıyla her pencerede çalışır. Masaüstünüzün "
                                "ayarlarından başka tuşlara atanabilir."));
        break;
    case Route::desktopKeybindings:
        route = vm.t(QStringLiteral("Work in every window: GNOME Keyboard Shortcuts run these commands."),
                     QStringLiteral("Her pencerede çalışır: GNOME Klavye Kısayolları bu komutları çalıştırır."));
        break;
    case Route::none:
        // Without a route the user has to act: GNOME can be set up with the button, while
        // elsewhere the lines must be put into the compositor's settings by hand.
        route = canAdd ? vm.t(QStringLiteral("Not bound yet. GNOME can run these commands for you:"),
                              QStringLiteral("Henüz bağlı değil. GNOME bu komutları sizin için çalıştırabilir:"))
                       : vm.t(QStringLiteral("Not bound on this desktop. Bind these commands in your compositor's "
                                             "settings:"),
                              QStringLiteral("Bu masaüstünde bağlı değil. Bu komutları bileşicinizin ayarlarında "
                                             "bağlayın:"));
        break;
    }
    m_route->setText(route);
    m_addToDesktop->setText(
        vm.t(QStringLiteral("Add to GNOME Keyboard Shortcuts"), QStringLiteral("GNOME Klavye Kısayollarına Ekle")));
    m_addToDesktop->setVisible(canAdd);

    // The other routes bind the keys themselves, so there is nothing to copy. Under GNOME's own
    // shortcuts the commands stay in view, because the sentence above refers to them.
    const bool showCommands = vm.shortcutRoute() == Route::none || vm.shortcutRoute() == Route::desktopKeybindings;
    m_commands->setVisible(showCommands);
    const QList<OverlaysViewModel::ShortcutCommand> commands = vm.shortcutCommands();
    // The rows date from construction and the list is fetched anew, so the loop stops at the
    // shorter of the two.
    for (int i = 0; i < m_commandLabels.size() && i < commands.size(); ++i) {
        // GNOME runs the bare command; other compositors take their own configuration line.
        m_commandLabels[i]->setText(canAdd || vm.shortcutRoute() == Route::desktopKeybindings
                                        ? commands[i].command
                                        : commands[i].compositorLine);
        if (auto* copy = m_commands->findChild<QPushButton*>(QStringLiteral("copyShortcutCommand%1").arg(i))) {
            // The button has only an icon, so its name has to be given separately, and again after
            // each language change.
            zorvNameIconButton(copy, vm.t(QStringLiteral("Copy Command"), QStringLiteral("Komutu Kopyala")));
        }
    }

    // settingsNote() gets the translation as a function, so the note comes back in the current
    // language.
    const QString note =
        DesignDisplayMode::of(vm).settingsNote([&vm](const QString& en, const QString& tr) { return vm.t(en, tr); });
    m_displayNote->setText(note);
    // An empty note is hidden, or its label would still take up a gap in the column.
    m_displayNote->setVisible(!note.isEmpty());
}
