// The global shortcuts (the three tools, and the studio to bring it back once hidden): registered
// with the desktop's back end, or, where the compositor gives a plain client none, bound in the
// desktop's own shortcuts to the command line.

#include "DesignBackgroundWork.h"
#include "DesignMainThread.h"
#include "OverlaysViewModel.h"
#include "ZorvDesignApp/Platform/DesignDesktopKeybindings.h"
#include "ZorvKit/System/ZorvGlobalHotkeyManager.h"
#include "ZorvKit/System/ZorvKeyNames.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"

namespace {

// Offers one table of shortcuts to the desktop by whichever way it accepts. registerGlobalHotkeys
// tries the hotkey manager; if that gives no route and the desktop has keybindings of its own,
// checkDesktopKeybindings looks them up on the background pool and applyDesktopKeybindings sets
// the route on the main thread. A portal that refuses later joins the same path through
// shortcutRouteFailed. addDesktopKeybindings writes the bindings on request and then reads the
// list again. Tasks carry copies and a weak guard, and change the view model only through
// applyOnMainThread.
struct HotkeyRow
{
    // Names the same key as `key` below: the hotkey manager is given the code, while labels and
    // desktop bindings are built from the letter. Changing a shortcut means changing both, and the
    // log line as well.
    std::uint32_t keyCode;
    QChar key;
    // Becomes the binding's id, by which addDesktopKeybindings finds the outcome of each row, so
    // two rows must not share one.
    const char* id;
    const char* title;
    // The address given to the command line's `open`, for bindings that start a process instead of
    // calling `action`.
    const char* url;
    // A plain function pointer, so the lambdas in the table can capture nothing; the view model is
    // passed in when the shortcut fires.
    void (*action)(OverlaysViewModel&);
    const char* logLine;
};

// A row added here is registered, listed among the commands and bound in the desktop without
// further code, and it raises the count that applyDesktopKeybindings requires.
const HotkeyRow hotkeyRows[] = {
    {15, QLatin1Char('R'), "zorvdesign-ruler", "Toggle Laser Ruler", "zorvdesign://ruler/toggle",
     [](OverlaysViewModel& vm) { vm.toggleLaserRuler(std::nullopt); },
     "Registered global hotkey Ctrl+Alt+R (Laser Ruler)"},
    {5, QLatin1Char('G'), "zorvdesign-grid", "Toggle Screen Grid", "zorvdesign://guides/toggle",
     [](OverlaysViewModel& vm) { vm.toggleGuideGrid(std::nullopt); },
     "Registered global hotkey Ctrl+Alt+G (Screen Guides/Grid)"},
    {8, QLatin1Char('C'), "zorvdesign-color", "Pick Screen Color", "zorvdesign://color/pick",
     [](OverlaysViewModel& vm) { vm.pickScreenColor(); }, "Registered global hotkey Ctrl+Alt+C (Screen Eyedropper)"},
    {2, QLatin1Char('D'), "zorvdesign-studio", "Open ZorvDesign Studio", "zorvdesign://studio",
     [](OverlaysViewModel& vm) { vm.openStudio(); }, "Registered global hotkey Ctrl+Alt+D (Open ZorvDesign Studio)"},
};

// The key is taken as the last character of the label: "Ctrl+Alt+R" gives "r" and so
// "<Control><Alt>r". A key whose name is longer than one character would be cut short.
QList<DesignDesktopKeybindings::Binding> keybindings(const QList<OverlaysViewModel::ShortcutCommand>& commands)
{
    QList<DesignDesktopKeybindings::Binding> result;
    for (const auto& command : commands) {
        // GTK's accelerator syntax, as GNOME stores it.
        result.append({command.id, QStringLiteral("ZorvDesign: ") + command.title, command.command,
                       QStringLiteral("<Control><Alt>") + command.keys.right(1).toLower()});
    }
    return result;
}

} // namespace

QList<OverlaysViewModel::ShortcutCommand> OverlaysViewModel::shortcutCommands() const
{
    // Lower-cased because the tests below look for lower-case names anywhere in the text, so
    // "Hyprland" matches "hyprland".
    const QString desktop = m_services.session.currentDesktop.toLower();
    QList<ShortcutCommand> commands;
    for (const HotkeyRow& row : hotkeyRows) {
        ShortcutCommand command{ZorvKeyNames::controlOption(row.key),
                                QString::fromLatin1(row.id),
                                QString::fromLatin1(row.title),
                                m_services.cliCommand + QStringLiteral(" open ") + QString::fromLatin1(row.url),
                                {}};
        // Sway gets the letter in lower case, as in "bindsym Ctrl+Alt+r exec" and the command,
        // while the Hyprland line below keeps it in upper case.
        if (desktop.contains(QLatin1String("sway"))) {
            command.compositorLine =
                QStringLiteral("bindsym Ctrl+Alt+%1 exec %2").arg(row.key.toLower(), command.command);
        } else if (desktop.contains(QLatin1String("hyprland"))) {
            command.compositorLine = QStringLiteral("bind = CTRL ALT, %1, exec, %2").arg(row.key, command.command);
        } else {
            // For other desktops the bare command is given, to be entered in their own shortcut
            // settings.
            command.compositorLine = command.command;
        }
        commands.append(command);
    }
    return commands;
}

void OverlaysViewModel::registerGlobalHotkeys()
{
    QPointer<OverlaysViewModel> guard(this);
    int registered = 0;
    for (const HotkeyRow& row : hotkeyRows) {
        const ZorvHotkeyDescriptor descriptor{row.keyCode,
                                              ZorvHotkeyDescriptor::controlKey | ZorvHotkeyDescriptor::optionKey};
        const auto action = row.action;
        const std::optional<std::uint32_t> id = m_services.hotkeys.registerHotkey(
            descriptor,
            [guard, action] {
                if (guard) {
                    action(*guard);
                }
            },
            QStringLiteral("ZorvDesign: ") + QString::fromLatin1(row.title));
        // A row that could not be registered is passed over without a log line, and the remaining
        // rows are still tried.
        if (id) {
            ++registered;
            m_services.logger.info(QString::fromLatin1(row.logLine), QStringLiteral("hotkey"));
        }
    }
    // One registered row is enough to take the manager's route: three of four still count as
    // x11Grab, for example. With none registered the route keeps its initial `none`.
    if (registered > 0) {
        switch (m_services.hotkeys.route()) {
        case ZorvHotkeyBackend::Route::x11Grab:
            m_shortcutRoute = ShortcutRoute::x11Grab;
            break;
        case ZorvHotkeyBackend::Route::kglobalaccel:
            m_shortcutRoute = ShortcutRoute::kglobalaccel;
            break;
        case ZorvHotkeyBackend::Route::portal:
            m_shortcutRoute = ShortcutRoute::portal;
            // The portal answers later; should it turn the shortcuts down, Settings offers the
            // compositor binding instead.
            connect(&m_services.hotkeys, &ZorvGlobalHotkeyManager::routeUnavailable, this,
                    &OverlaysViewModel::shortcutRouteFailed, Qt::UniqueConnection);
            break;
        case ZorvHotkeyBackend::Route::none:
            break;
        }
    }
    // The lookup runs in the background, so logging here would report `none` before the answer is
    // known; the return leaves the log line to the task.
    if (m_shortcutRoute == ShortcutRoute::none && m_services.desktopKeybindings) {
        checkDesktopKeybindings(); // logs once it knows
        return;
    }
    logShortcutRoute();
}

void OverlaysViewModel::logShortcutRoute()
{
    QString line;
    switch (m_shortcutRoute) {
    case ShortcutRoute::x11Grab:
        line = QStringLiteral("Global shortcuts: X11 key grabs");
        break;
    case ShortcutRoute::kglobalaccel:
        line = QStringLiteral("Global shortcuts: KDE's shortcut service (kglobalaccel)");
        break;
    case ShortcutRoute::portal:
        line = QStringLiteral("Global shortcuts: the desktop's GlobalShortcuts portal");
        break;
    case ShortcutRoute::desktopKeybindings:
        line = QStringLiteral("Global shortcuts: GNOME Keyboard Shortcuts run %1").arg(m_services.cliCommand);
        break;
    // Spells out each key with its command, so the log alone is enough to bind them by hand.
    case ShortcutRoute::none: {
        QStringList commands;
        for (const ShortcutCommand& command : shortcutCommands()) {
            commands.append(command.keys + QStringLiteral(": ") + command.command);
        }
        line = QStringLiteral("Global shortcuts: none on %1; bind in the desktop or compositor: %2")
                   .arg(m_services.session.desktopName(), commands.join(QStringLiteral("; ")));
        break;
    }
    }
    m_services.logger.info(line, QStringLiteral("hotkey"));
}

void OverlaysViewModel::shortcutRouteFailed(const QString& reason)
{
    // Only a route that still rests on the portal can be lost this way. The first refusal sets
    // `none`, so a repeated signal ends here.
    if (m_shortcutRoute != ShortcutRoute::portal) {
        return;
    }
    m_services.logger.warn(QStringLiteral("Global shortcuts: the GlobalShortcuts portal turned them down: ") + reason,
                           QStringLiteral("hotkey"));
    // Listeners hear at once that the portal is out; if the lookup below finds another state,
    // applyDesktopKeybindings signals again.
    m_shortcutRoute = ShortcutRoute::none;
    Q_EMIT shortcutRouteChanged();
    if (m_services.desktopKeybindings) {
        checkDesktopKeybindings();
    } else {
        logShortcutRoute();
    }
}

void OverlaysViewModel::checkDesktopKeybindings()
{
    QPointer<OverlaysViewModel> guard(this);
    // The task's own shared pointer keeps the keybindings object alive should this view model go
    // first.
    std::shared_ptr<DesignDesktopKeybindings> desktop = m_services.desktopKeybindings;
    // Built before the task starts, since shortcutCommands reads this object's services, which the
    // pool thread must not touch.
    const auto bindings = keybindings(shortcutCommands());
    m_services.background.run([guard, desktop, bindings](const std::atomic<bool>&) {
        const QSet<QString> installed = desktop->installed(bindings);
        applyOnMainThread(guard, [installed](OverlaysViewModel& vm) {
            // Must come before the log call, which reads the route set here.
            vm.applyDesktopKeybindings(installed);
            vm.logShortcutRoute();
        });
    });
}

void OverlaysViewModel::applyDesktopKeybindings(const QSet<QString>& installed)
{
    const int all = int(std::size(hotkeyRows));
    // All or nothing: with four rows, four installed give desktopKeybindings and nothing left to
    // add, while three give `none` and the offer to add the missing one.
    const ShortcutRoute route = installed.size() == all ? ShortcutRoute::desktopKeybindings : ShortcutRoute::none;
    const bool canAdd = installed.size() < all;
    // One signal covers both values. On a first lookup that finds nothing, the route stays `none`
    // but canAdd turns true, which alone is reason to signal.
    if (route != m_shortcutRoute || canAdd != m_canAddDesktopKeybindings) {
        m_shortcutRoute = route;
        m_canAddDesktopKeybindings = canAdd;
        Q_EMIT shortcutRouteChanged();
    }
}

void OverlaysViewModel::addDesktopKeybindings()
{
    // A second request is ignored while the first is still at work; the flag is cleared on the
    // main thread once the outcome is in.
    if (!m_services.desktopKeybindings || m_isAddingDesktopKeybindings) {
        return;
    }
    m_isAddingDesktopKeybindings = true;
    QPointer<OverlaysViewModel> guard(this);
    std::shared_ptr<DesignDesktopKeybindings> desktop = m_services.desktopKeybindings;
    const auto bindings = keybindings(shortcutCommands());
    m_services.background.run([guard, desktop, bindings](const std::atomic<bool>&) {
        const QHash<QString, DesignDesktopKeybindings::Outcome> outcomes = desktop->add(bindings);
        // Read again after the writing, so the route follows what the desktop now holds and not
        // what `add` reports.
        const QSet<QString> installed = desktop->installed(bindings);
        applyOnMainThread(guard, [outcomes, installed](OverlaysViewModel& vm) {
            vm.m_isAddingDesktopKeybindings = false;
            vm.applyDesktopKeybindings(installed);
            QStringList taken;
            bool failed = false;
            for (const ShortcutCommand& command : vm.shortcutCommands()) {
                // A command without a reported outcome counts as failed.
                const auto outcome = outcomes.value(command.id, DesignDesktopKeybindings::Outcome::failed);
                if (outcome == DesignDesktopKeybindings::Outcome::keyTaken) {
                    taken.append(command.keys);
                } else if (outcome == DesignDesktopKeybindings::Outcome::failed) {
                    failed = true;
                }
            }
            // One message covers the whole run, and failure outranks taken keys: with one of each,
            // only the failure is told.
            if (failed) {
                vm.m_services.logger.warn(QStringLiteral("Could not write GNOME keyboard shortcuts"),
                                          QStringLiteral("hotkey"));
                vm.toast(vm.t(QStringLiteral("Could not add the shortcuts to GNOME's settings"),
                              QStringLiteral("Kısayollar GNOME ayarlarına eklenemedi")),
                         true);
            } else if (!taken.isEmpty()) {
                const QString keys = taken.join(QStringLiteral(", "));
                vm.m_services.logger.warn(QStringLiteral("GNOME keyboard shortcuts already use ") + keys,
                                          QStringLiteral("hotkey"));
                vm.toast(
                    vm.t(QStringLiteral("%1 already belongs to another GNOME shortcut and was left as it is").arg(keys),
                         QStringLiteral("%1 başka bir GNOME kısayoluna ait; olduğu gibi bırakıldı").arg(keys)),
                    true);
            } else {
                // The route was already updated above, so this logs the state after the addition.
                vm.logShortcutRoute();
                vm.toast(vm.t(QStringLiteral("Added to GNOME Keyboard Shortcuts"),
                              QStringLiteral("GNOME Klavye Kısayollarına eklendi")),
                         false);
            }
        });
    });
}
