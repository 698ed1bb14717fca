/*
 * Packs titles, actions and conditions into plain menu descriptions that hold functions instead of
 * finished values. The factories run none of these functions; whoever reads the element calls them
 * when needed. languageSubmenu() is composed from the other factories, and its list is made afresh
 * at each call of items.
 */
#include "ZorvMenuElement.h"

#include "ZorvKit/Localization/ZorvLanguagePersistenceGuard.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"

// Conditions left out stay empty functions, so a reader must test them before calling: calling an
// empty std::function throws.
ZorvMenuElement ZorvMenuElement::item(std::function<QString()> title, QKeySequence keyEquivalent,
                                      std::function<void()> action, std::function<bool()> isEnabled,
                                      std::function<bool()> isHidden, bool skipWhenEditingText)
{
    ZorvMenuElement element;
    element.kind = Kind::item;
    element.title = std::move(title);
    element.keyEquivalent = std::move(keyEquivalent);
    element.action = std::move(action);
    element.isEnabled = std::move(isEnabled);
    element.isHidden = std::move(isHidden);
    element.skipWhenEditingText = skipWhenEditingText;
    return element;
}

ZorvMenuElement ZorvMenuElement::divider(std::function<bool()> isHidden)
{
    ZorvMenuElement element;
    element.kind = Kind::divider;
    element.isHidden = std::move(isHidden);
    return element;
}

ZorvMenuElement ZorvMenuElement::submenu(std::function<QString()> title,
                                         std::function<std::vector<ZorvMenuElement>()> items)
{
    ZorvMenuElement element;
    element.kind = Kind::submenu;
    element.title = std::move(title);
    element.items = std::move(items);
    return element;
}

ZorvMenuElement ZorvMenuElement::languageSubmenu(std::function<ZorvLanguage()> current,
                                                 std::function<void(ZorvLanguage)> onSelect)
{
    // Captured by value, since the closure outlives this call and its parameters.
    auto title = [current] {
        return zorvText(QStringLiteral("Language"), QStringLiteral("Dil"), std::nullopt, current());
    };
    auto items = [current, onSelect] {
        std::vector<ZorvMenuElement> elements;
        // Read once per list so that all rows agree: either the system row is ticked or the row
        // equal to the current language, never both.
        const bool followsSystem = ZorvLanguage::isFollowingSystem();
        const ZorvLanguage language = current();
        elements.push_back(item(
            [followsSystem, language] {
                return (followsSystem ? QStringLiteral("✓ ") : QString()) +
                       zorvText(QStringLiteral("System Language"), QStringLiteral("Sistem Dili"), std::nullopt,
                                language) +
                       QStringLiteral(" (") + ZorvLanguage::systemResolved().nativeName() + QLatin1Char(')');
            },
            {},
            [onSelect] { ZorvLanguage::applyFollowSystem([onSelect] { onSelect(ZorvLanguage::systemResolved()); }); }));
        elements.push_back(divider());
        for (const ZorvLanguage& each : ZorvLanguage::sortedCases()) {
            // Following the system leaves every language row unticked, even the one it resolves
            // to.
            const bool ticked = !followsSystem && each == language;
            elements.push_back(
                item([each, ticked] { return (ticked ? QStringLiteral("✓ ") : QString()) + each.displayName(); }, {},
                     [each, onSelect] {
                         // Stored before the callback, so a handler that reads the current
                         // language already finds the new one.
                         ZorvLanguage::setCurrent(each);
                         onSelect(each);
                     }));
        }
        return elements;
    };
    return submenu(std::move(title), std::move(items));
}
