// The logs card's Folder button asks the file manager over D-Bus and returns at once: the answer
// (or the folder opened instead when the file manager fails) comes later, never while the click
// is still being handled.

#include "ZorvKit/Design/ZorvVersionAndLogsView.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "support/EventPump.h"
#include "support/FakeBusService.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace {

// A file manager that holds every ShowItems call until the test answers it.
class FakeFileManager : public FakeBusService
{
public:
    FakeFileManager()
        : FakeBusService(QStringLiteral("fakeFileManager"), QStringLiteral("org.freedesktop.FileManager1"),
                         QStringLiteral("/org/freedesktop/FileManager1"), false)
    {
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        if (message.member() != u"ShowItems") {
            return false;
        }
        message.setDelayedReply(true);
        const std::lock_guard lock(mutex);
        calls.append(message);
        return true;
    }
    qsizetype callCount() const
    {
        const std::lock_guard lock(mutex);
        return calls.size();
    }
    void failAll()
    {
        const std::lock_guard lock(mutex);
        for (const QDBusMessage& call : std::as_const(calls)) {
            m_bus.send(call.createErrorReply(QDBusError::Failed, QStringLiteral("no window")));
        }
        calls.clear();
    }

    mutable std::mutex mutex;
    QList<QDBusMessage> calls;
};

// Stands in for the desktop's handler of file URLs.
class FolderOpener : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

} // namespace

TEST(LogsFolderButton, AsksTheFileManagerWithoutWaitingForIt)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "needs a session bus";
    }
    FakeFileManager fileManager;
    ASSERT_TRUE(fileManager.ownsName());
    FolderOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    QTemporaryDir folder;
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), folder.path());
    logger.info(QStringLiteral("a line, so the log file exists"), QStringLiteral("test"));
    ZorvVersionAndLogsView view(QStringLiteral("ZorvDesign"),
                                ZorvAppVersion{QStringLiteral("1.0.0"), QStringLiteral("100")}, logger,
                                ZorvProductPalette::deepCrimson, ZorvLanguage::en, {});
    view.setBundledReleaseLoader([] { return std::vector<ZorvReleaseLogRecord>{}; });
    auto* button = view.findChild<QPushButton*>(QStringLiteral("folderButton"));
    ASSERT_NE(button, nullptr);
    const QString label = button->text();

    button->click();
    // Nothing was settled inside the click: the file manager has not answered yet.
    EXPECT_TRUE(opener.opened.isEmpty()) << "the click waited for the file manager";
    ASSERT_TRUE(pumpUntil([&] { return fileManager.callCount() == 1; }));
    fileManager.failAll();
    // Its failure opens the folder instead, later, and the button keeps its label.
    ASSERT_TRUE(pumpUntil([&] { return !opener.opened.isEmpty(); }));
    EXPECT_EQ(opener.opened.front().toLocalFile(), QFileInfo(logger.currentLogFileURL()).absolutePath());
    EXPECT_EQ(button->text(), label);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// With nothing to open the folder either, the button says so once the file manager has failed;
// a view closed before that answer is left alone.
TEST(LogsFolderButton, SaysSoWhenNothingOpensTheFolderAndOutlivesNoView)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "needs a session bus";
    }
    FakeFileManager fileManager;
    ASSERT_TRUE(fileManager.ownsName());
    QTemporaryDir folder;
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), folder.path());
    logger.info(QStringLiteral("a line, so the log file exists"), QStringLiteral("test"));
    const auto makeView = [&logger] {
        auto view = std::make_unique<ZorvVersionAndLogsView>(
            QStringLiteral("ZorvDesign"), ZorvAppVersion{QStringLiteral("1.0.0"), QStringLiteral("100")}, logger,
            ZorvProductPalette::deepCrimson, ZorvLanguage::en, std::vector<ZorvReleaseLogRecord>{});
        view->setBundledReleaseLoader([] { return std::vector<ZorvReleaseLogRecord>{}; });
        return view;
    };
    auto view = makeView();
    auto* button = view->findChild<QPushButton*>(QStringLiteral("folderButton"));
    button->click();
    ASSERT_TRUE(pumpUntil([&] { return fileManager.callCount() == 1; }));
    fileManager.failAll();
    ASSERT_TRUE(pumpUntil([&] { return button->text() == u"No file manager"; }));
    EXPECT_TRUE(button->toolTip().contains(QFileInfo(logger.currentLogFileURL()).absolutePath()));

    view = makeView();
    view->findChild<QPushButton*>(QStringLiteral("folderButton"))->click();
    ASSERT_TRUE(pumpUntil([&] { return fileManager.callCount() == 1; }));
    view.reset();
    fileManager.failAll();
    pumpFor(200);
}

#include "LogsFolderDBusTests.moc"
