#pragma once

// Input to the X server through xdotool, as a user's keyboard and mouse would give it.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

inline void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(process.waitForFinished(5000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
}

// Presses and releases a combination such as "ctrl+alt+r".
inline void pressKeys(const char* keys)
{
    xdotool({QStringLiteral("key"), QString::fromLatin1(keys)});
}
