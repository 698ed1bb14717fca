/*
 * Checks that a file is renamed under a UTC stamp, that older copies of the same file are thinned
 * out while a similarly named one stays, and that a missing source gives no result and creates
 * nothing. Each test works in a temporary directory of its own.
 */
#include "ZorvKit/Utilities/ZorvFileSetAside.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

TEST(ZorvFileSetAside, RenamesWithAUtcStampAndKeepsTheNewest)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("asset-library.json"));
    // A different file with a similar name is never pruned.
    QFile other(QDir(dir.path()).filePath(QStringLiteral("settings.json.corrupt-20000101T000000Z")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    // One hour east of UTC, so 03:04:05 here must be stamped 020405Z; the passes below add 0 to 3
    // seconds.
    QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(3600));
    for (int i = 0; i < 4; ++i) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(i));
        file.close();
        // The limit of 3 includes the copy just made: the fourth pass leaves 020406 to 020408 and
        // drops 020405.
        const auto target = ZorvFileSetAside::setAside(path, now.addSecs(i), 3);
        ASSERT_TRUE(target.has_value());
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    const QStringList copies =
        QDir(dir.path()).entryList({QStringLiteral("asset-library.json.corrupt-*")}, QDir::Files, QDir::Name);
    EXPECT_EQ(copies, (QStringList{QStringLiteral("asset-library.json.corrupt-20260102T020406Z"),
                                   QStringLiteral("asset-library.json.corrupt-20260102T020407Z"),
                                   QStringLiteral("asset-library.json.corrupt-20260102T020408Z")}));
    EXPECT_TRUE(other.exists());
}

TEST(ZorvFileSetAside, AMissingFileIsReportedNotInvented)
{
    QTemporaryDir dir;
    EXPECT_FALSE(ZorvFileSetAside::setAside(QDir(dir.path()).filePath(QStringLiteral("nothing.json"))).has_value());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}
