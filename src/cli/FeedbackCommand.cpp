// feedback-url: its service can also open the address in a browser, which needs Qt Gui, so it lives
// in the commands module.

#include "CliKit.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/Utilities/ZorvFeedbackService.h"

namespace Cli {
namespace {

// Builds the address of the feedback form and prints it. The language, kind, application name and
// version start from defaults, and the matching options replace them one by one before the service
// assembles the address. Bad option values end with a usage error, while a base that yields no
// address is an ordinary failure.
int feedbackURL(const Invocation& invocation)
{
    ZorvLanguage language = ZorvLanguage::current();
    if (!languageOption(invocation, language)) {
        return usageError;
    }
    ZorvFeedbackKind kind = ZorvFeedbackKind::feature;
    if (const auto text = invocation.option(QStringLiteral("kind"))) {
        const auto value = ZorvFeedbackKindCases::fromRawValue(*text);
        if (!value) {
            return invocation.usage(QStringLiteral("--kind must be bug, feature, new_app or general"));
        }
        kind = *value;
    }
    ZorvAppVersion current = ZorvAppVersion::current();
    if (const auto text = invocation.option(QStringLiteral("version"))) {
        // Only the short version is replaced; the rest of the record, such as the build number,
        // stays that of the running application.
        current.shortVersion = *text;
    }
    const auto url =
        ZorvFeedbackService::webFeedbackURL(invocation.option(QStringLiteral("app")).value_or(appName), current, kind,
                                            language, invocation.option(QStringLiteral("base")));
    if (!url) {
        return invocation.fail(QStringLiteral("the base address does not form a web address"));
    }
    // Full encoding percent-encodes characters such as spaces, so the printed address stays in one
    // piece when pasted into a shell or browser.
    invocation.out << url->toString(QUrl::FullyEncoded) << '\n';
    return success;
}

} // namespace

std::vector<Command> feedbackCommands()
{
    return {
        {QStringLiteral("feedback-url"),
         {},
         QStringLiteral("[--lang CODE] [--kind KIND] [--app NAME] [--version V] [--base URL]"),
         QStringLiteral("The feedback form's address."),
         {},
         {QStringLiteral("lang"), QStringLiteral("kind"), QStringLiteral("app"), QStringLiteral("version"),
          QStringLiteral("base")},
         0,
         0,
         feedbackURL},
    };
}

} // namespace Cli
