// "Add to ZorvDesign Library" from a file manager: the desktop file launched by GIO (as Nautilus,
// Thunar and Dolphin start it) with images, SVG and PDF files hands their file URLs to the running
// instance through its door, in order and in calls of the door's bounds.

#include "ZorvDesignApp/Platform/DesignSingleInstance.h"
#include "ZorvDesignCore/Services/DesignInstanceClient.h"
#include "support/EventPump.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The installed desktop file, its programs pointed at the built application.
QString desktopFileIn(const QString& folder)
{
    QFile source(QStringLiteral(ZORV_SOURCE_DIR "/packaging/com.corvane.zorvdesign.desktop"));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(source.readAll());
    // Every command line of the file (the entry's and its action's) is the one that takes files.
    EXPECT_EQ(text.count(QStringLiteral("\nExec=zorvdesign %U\n")), 2) << text.toStdString();
    text.replace(QStringLiteral("\nExec=zorvdesign "), QStringLiteral("\nExec=" ZORV_APP_PATH " "));
    const QString path = QDir(folder).filePath(QStringLiteral("com.corvane.zorvdesign.desktop"));
    QFile target(path);
    EXPECT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(text.toUtf8());
    return path;
}

QStringList filesIn(const QString& folder, const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names) {
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        paths.append(file.fileName());
    }
    return paths;
}

} // namespace

TEST(FileManagerLaunch, GioLaunchHandsTheFilesToTheRunningInstance)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (!QDBusConnection::sessionBus().isConnected() || gio.isEmpty()) {
        GTEST_SKIP() << "needs a session bus and gio (libglib2.0-bin)";
    }
    const TempHome home;
    DesignSingleInstance instance;
    ASSERT_EQ(instance.claim(), DesignSingleInstance::Claim::primary);
    QList<QStringList> received;
    QObject::connect(&instance, &DesignSingleInstance::urlsReceived,
                     [&](const QStringList& list, const QString&) { received.append(list); });
    const QString desktop = desktopFileIn(home.path());

    QStringList many;
    for (int i = 0; i < 100; ++i) {
        many.append(QStringLiteral("shot %1.png").arg(i, 3, 10, QLatin1Char('0')));
    }
    const struct
    {
        const char* what;
        QStringList names;
        qsizetype calls;
    } cases[] = {
        {"names URIs escape",
         {QStringLiteral("a;b.png"), QStringLiteral("[draft] çiçek.svg"), QStringLiteral("report #1 100%.pdf")},
         1},
        {"more than one call holds", many, 2},
    };
    for (const auto& c : cases) {
        received.clear();
        const QStringList files = filesIn(home.path(), c.names);
        QProcess launch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        launch.setProcessEnvironment(environment);
        launch.start(gio, QStringList{QStringLiteral("launch"), desktop} + files);
        // gio returns once the application is started; the application's call needs this loop.
        pumpUntil(
            [&] {
                qsizetype arrived = 0;
                for (const QStringList& part : received) {
                    arrived += part.size();
                }
                return launch.state() == QProcess::NotRunning && arrived >= files.size();
            },
            30000);
        EXPECT_EQ(launch.exitCode(), 0) << c.what << ": " << launch.readAllStandardError().toStdString();
        EXPECT_EQ(received.size(), c.calls) << c.what;
        QStringList paths;
        for (const QStringList& part : received) {
            EXPECT_LE(part.size(), DesignInstanceClient::maxURLsPerCall) << c.what;
            for (const QString& url : part) {
                EXPECT_TRUE(QUrl(url).isLocalFile()) << url.toStdString();
                paths.append(QUrl(url).toLocalFile());
            }
        }
        EXPECT_EQ(paths, files) << c.what;
    }
}

// A launch with plain paths (a file manager's %F, or a terminal) hands over the same file URLs;
// an argument that names no file is no URL.
TEST(FileManagerLaunch, PlainPathsAreHandedOverAsFileURLs)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "needs a session bus";
    }
    const TempHome home;
    DesignSingleInstance instance;
    ASSERT_EQ(instance.claim(), DesignSingleInstance::Claim::primary);
    QStringList received;
    QObject::connect(&instance, &DesignSingleInstance::urlsReceived,
                     [&](const QStringList& list, const QString&) { received += list; });
    const QStringList files = filesIn(home.path(), {QStringLiteral("logo;v2.svg"), QStringLiteral("mood board.png")});
    QProcess launch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    launch.setProcessEnvironment(environment);
    launch.setWorkingDirectory(home.path());
    launch.start(QStringLiteral(ZORV_APP_PATH),
                 {QStringLiteral("logo;v2.svg"), files[1], QStringLiteral("no such file.png"),
                  QStringLiteral("zorvdesign://assets/open")});
    pumpUntil([&] { return launch.state() == QProcess::NotRunning; }, 30000);
    QCoreApplication::processEvents();
    EXPECT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    ASSERT_EQ(received.size(), 3) << received.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QUrl(received[0]).toLocalFile(), files[0]);
    EXPECT_EQ(QUrl(received[1]).toLocalFile(), files[1]);
    EXPECT_EQ(received[2], QStringLiteral("zorvdesign://assets/open"));
}
