#include "ZorvLanguageNotifier.h"

ZorvLanguageNotifier& ZorvLanguageNotifier::shared()
{
    static ZorvLanguageNotifier notifier;
    return notifier;
}
