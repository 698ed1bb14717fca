#pragma once

// The in-process announcement of a changed interface language.

#include "ZorvLanguage.h"

#include <QObject>

class ZorvLanguageNotifier : public QObject
{
    Q_OBJECT

public:
    static ZorvLanguageNotifier& shared();

Q_SIGNALS:
    // Named after the suite's notification "com.corvane.languageDidChange".
    void zorvLanguageDidChange(ZorvLanguage language);

private:
    ZorvLanguageNotifier() = default;
};
