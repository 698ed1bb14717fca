/*
 * Turns the --lang option into a language value.
 */
#include "CliKit.h"

#include "ZorvKit/Localization/ZorvLanguage.h"

namespace Cli {

// Without --lang the caller's language stays as it was and the result is still true, so a caller
// sets its default beforehand.
bool languageOption(const Invocation& invocation, ZorvLanguage& language)
{
    const auto text = invocation.option(QStringLiteral("lang"));
    if (!text) {
        return true;
    }
    const auto matched = ZorvLanguage::match(*text);
    if (!matched) {
        invocation.usage(QStringLiteral("\"%1\" is not one of the interface languages").arg(*text));
        return false;
    }
    language = *matched;
    return true;
}

} // namespace Cli
