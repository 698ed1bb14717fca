/*
 * Turns a URL into an app command. The scheme is checked first, then the host selects the tool,
 * and for the ruler and the guides the first path component selects show, hide or toggle. All
 * three are lowered before comparison, so case does not matter. Another scheme or an unknown host
 * gives no command, while an unknown action falls back to toggle.
 */
#include "DesignURLCommand.h"

#include <QStringList>
#include <QUrl>

namespace {

enum class OverlayAction
{
    show,
    hide,
    toggle
};

// Expects lower-case text. With host "ruler", the path "/on" shows it, "/stop" hides it, and no
// path or an unknown word toggles it.
OverlayAction overlayAction(const QString& action)
{
    if (action == u"show" || action == u"on" || action == u"start") {
        return OverlayAction::show;
    }
    if (action == u"hide" || action == u"off" || action == u"stop") {
        return OverlayAction::hide;
    }
    return OverlayAction::toggle;
}

DesignURLCommand::Case pick(OverlayAction action, DesignURLCommand::Case show, DesignURLCommand::Case hide,
                            DesignURLCommand::Case toggle)
{
    // Has no default branch, so a compiler can warn when an action is added and not handled here.
    switch (action) {
    case OverlayAction::show:
        return show;
    case OverlayAction::hide:
        return hide;
    case OverlayAction::toggle:
        break;
    }
    return toggle;
}

} // namespace

QString DesignURLCommand::rawValue() const
{
    // The texts equal the enumerator names. openStudio leaves the switch for the final return,
    // which gives every path a value.
    switch (value) {
    case DesignURLCommand::rulerToggle:
        return QStringLiteral("rulerToggle");
    case DesignURLCommand::rulerShow:
        return QStringLiteral("rulerShow");
    case DesignURLCommand::rulerHide:
        return QStringLiteral("rulerHide");
    case DesignURLCommand::guidesToggle:
        return QStringLiteral("guidesToggle");
    case DesignURLCommand::guidesShow:
        return QStringLiteral("guidesShow");
    case DesignURLCommand::guidesHide:
        return QStringLiteral("guidesHide");
    case DesignURLCommand::colorPick:
        return QStringLiteral("colorPick");
    case DesignURLCommand::openFonts:
        return QStringLiteral("openFonts");
    case DesignURLCommand::openAssets:
        return QStringLiteral("openAssets");
    case DesignURLCommand::openMockups:
        return QStringLiteral("openMockups");
    case DesignURLCommand::openStudio:
        break;
    }
    return QStringLiteral("openStudio");
}

std::optional<DesignURLCommand> DesignURLCommand::parse(const QUrl& url)
{
    // An empty URL has an empty scheme and stops here, so it does not reach the empty-host case
    // below.
    if (url.scheme().toLower() != u"zorvdesign") {
        return std::nullopt;
    }
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    // Path components as the file-URL convention splits them: "/" separators carry no action.
    const QStringList components = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Only the first component counts: "/Show/now" gives "show". The list must be tested first, as
    // first() needs at least one element.
    const QString action = components.isEmpty() ? QString() : components.first().toLower();

    if (host == u"ruler") {
        return pick(overlayAction(action), DesignURLCommand::rulerShow, DesignURLCommand::rulerHide,
                    DesignURLCommand::rulerToggle);
    }
    if (host == u"guides" || host == u"grid") {
        return pick(overlayAction(action), DesignURLCommand::guidesShow, DesignURLCommand::guidesHide,
                    DesignURLCommand::guidesToggle);
    }
    if (host == u"color" || host == u"eyedropper" || host == u"picker") {
        // From here on the action is ignored: these commands have no show or hide form.
        return DesignURLCommand::colorPick;
    }
    if (host == u"fonts" || host == u"font") {
        return DesignURLCommand::openFonts;
    }
    if (host == u"assets" || host == u"library") {
        return DesignURLCommand::openAssets;
    }
    if (host == u"mockups" || host == u"mockup") {
        return DesignURLCommand::openMockups;
    }
    // A URL with the right scheme but no host opens the studio; without this test it would count
    // as an unknown host.
    if (host == u"open" || host == u"studio" || host.isEmpty()) {
        return DesignURLCommand::openStudio;
    }
    return std::nullopt;
}
