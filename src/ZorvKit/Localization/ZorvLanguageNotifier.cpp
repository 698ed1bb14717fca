/*
 * Creates the shared notifier on first use, in the calling thread.
 */
#include "ZorvLanguageNotifier.h"

ZorvLanguageNotifier& ZorvLanguageNotifier::shared()
{
    static ZorvLanguageNotifier notifier;
    return notifier;
}
#include "moc_ZorvLanguageNotifier.cpp"
