// The command bus end to end on a private session bus: a sibling (the command-line tool in another
// process) queues a command and rings; the listener wakes, takes the file and calls the handler on
// the main thread.

#include "ZorvKit/System/ZorvSuiteCommandBus.h"
#include "support/CliRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

TEST(SuiteBusOverDBus, ASiblingsNotificationWakesTheListener)
{
    if (!ZorvNotificationTransport::shared().isAvailable()) {
        GTEST_SKIP() << "no session bus (run through run-with-session-bus.sh)";
    }
    QTemporaryDir dir;
    ZorvSuiteCommandBus bus(dir.path());
    std::vector<ZorvSuiteCommandEnvelope> received;
    bool mainThread = false;
    auto token = bus.startListening(ZorvSuiteApp::zorvDesign, [&](const ZorvSuiteCommandEnvelope& envelope) {
        mainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        received.push_back(envelope);
    });
    // Let the start-up check pass with nothing to find.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(received.empty());

    const CliResult sent = runCli({"suite", "send", "designToggleRuler", "--to", "ZorvDesign", "--from", "ZorvClip",
                                   "--payload", "from a sibling", "--dir", dir.path()});
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    timer.restart();
    while (received.empty() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].sourceApp, ZorvSuiteApp(ZorvSuiteApp::zorvClip));
    EXPECT_EQ(received[0].payload, QStringLiteral("from a sibling"));
    EXPECT_TRUE(mainThread);
    EXPECT_FALSE(QFile::exists(bus.commandFile(ZorvSuiteApp::zorvDesign))) << "consumed";
}
