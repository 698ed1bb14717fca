// The library's files as users and other processes treat them: copied, restored, rewritten in
// place, locked by another user, left read-only, filled with nonsense. No change reported saved
// is lost, no reader crashes, and whatever cannot be done is said, with the reason.

#include "AssetFixtures.h"
#include "ZorvDesignCore/Services/AssetCatalogIndex.h"
#include "ZorvDesignCore/Services/AssetCatalogJournal.h"
#include "ZorvDesignCore/Services/AssetCatalogReader.h"
#include "ZorvDesignCore/Services/AssetCatalogReplay.h"
#include "ZorvDesignCore/Services/AssetCatalogWriter.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace AssetFixtures;
using Record = AssetCatalogJournal::Record;

namespace {

bool run(const QString& command)
{
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), command}) == 0;
}

QString quoted(const QString& path)
{
    return QLatin1Char('\'') + QString(path).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

QStringList namesIn(const std::vector<DesignAssetItem>& items)
{
    QStringList names;
    for (const DesignAssetItem& item : items) {
        names.append(item.name);
    }
    return names;
}

QStringList listedNames(const QString& folder)
{
    QStringList names;
    AssetLibraryEngine(folder, AssetCatalogLoad::indexed).forEachAsset([&](const DesignAssetItem& item) {
        names.append(item.name);
        return true;
    });
    return names;
}

// Makes the catalog impossible to replace while the journal beside it stays writable: read-only
// for a user, a read-only bind mount of the file onto itself for root (whom modes do not stop).
class CatalogThatCannotBeReplaced
{
public:
    explicit CatalogThatCannotBeReplaced(const QString& catalog) : m_catalog(catalog)
    {
        if (::geteuid() != 0) {
            m_held = ::chmod(QFile::encodeName(catalog).constData(), 0444) == 0;
            return;
        }
        m_mounted = run(QStringLiteral("mount --bind %1 %1 && mount -o remount,ro,bind %1").arg(quoted(catalog)));
        m_held = m_mounted;
    }
    ~CatalogThatCannotBeReplaced() { release(); }
    bool isHeld() const { return m_held; }
    void release()
    {
        if (m_mounted) {
            // Lazily: a reader may still hold the file open.
            run(QStringLiteral("umount -l %1").arg(quoted(m_catalog)));
            m_mounted = false;
        } else if (m_held) {
            ::chmod(QFile::encodeName(m_catalog).constData(), 0600);
        }
        m_held = false;
    }

private:
    QString m_catalog;
    bool m_held = false;
    bool m_mounted = false;
};

// Makes a file impossible to rename while it stays writable: its folder read-only for a user,
// the file bind-mounted onto itself for root (a mount point cannot be moved).
class FileThatCannotBeMoved
{
public:
    explicit FileThatCannotBeMoved(const QString& path) : m_path(path)
    {
        if (::geteuid() != 0) {
            m_folder = QFileInfo(path).absolutePath();
            m_held = ::chmod(QFile::encodeName(m_folder).constData(), 0555) == 0;
            return;
        }
        m_held = run(QStringLiteral("mount --bind %1 %1").arg(quoted(path)));
    }
    ~FileThatCannotBeMoved() { release(); }
    bool isHeld() const { return m_held; }
    void release()
    {
        if (m_held && m_folder.isEmpty()) {
            run(QStringLiteral("umount -l %1").arg(quoted(m_path)));
        } else if (m_held) {
            ::chmod(QFile::encodeName(m_folder).constData(), 0700);
        }
        m_held = false;
    }

private:
    QString m_path;
    QString m_folder;
    bool m_held = false;
};

class CatalogSafety : public ::testing::Test
{
protected:
    QString folder() const { return QDir(dir.path()).filePath(QStringLiteral("lib")); }
    QString catalog() const { return QDir(folder()).filePath(QStringLiteral("asset-library.json")); }
    QString journal() const { return QDir(folder()).filePath(QStringLiteral("asset-library.journal")); }
    QString index() const { return QDir(folder()).filePath(QStringLiteral("asset-library.index")); }
    QString svg(const QString& name, const QString& fill = QStringLiteral("#FF6B9D")) const
    {
        return write(
            QDir(dir.path()).filePath(QStringLiteral("files/") + name),
            QStringLiteral(
                R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8"><rect fill="%1" width="8" height="8"/></svg>)")
                .arg(fill)
                .toUtf8());
    }
    // `folded` items in the catalog itself, then `journalled` more in its journal only.
    std::vector<DesignAssetItem> library(int folded, int journalled)
    {
        AssetLibraryEngine engine(folder());
        for (int i = 0; i < folded; ++i) {
            EXPECT_TRUE(engine.importFile(svg(QStringLiteral("c%1.svg").arg(i)), {}, false).hasValue());
        }
        EXPECT_TRUE(engine.foldJournal());
        for (int i = 0; i < journalled; ++i) {
            EXPECT_TRUE(engine.importFile(svg(QStringLiteral("j%1.svg").arg(i)), {}, false).hasValue());
        }
        EXPECT_EQ(journalled > 0, QFile::exists(journal()));
        return engine.allAssets();
    }
    QStringList asideCopies() const
    {
        return QDir(folder()).entryList({QStringLiteral("asset-library.journal.corrupt-*")}, QDir::Files);
    }

    QTemporaryDir dir;
};

} // namespace

// Every way a user copies a folder gives the catalog a new inode (and most a new time): the copy
// keeps its journal's changes, and its next change and its next fold keep them too.
class CopiedLibrary : public CatalogSafety, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(CopiedLibrary, KeepsEveryJournalledChange)
{
    const std::vector<DesignAssetItem> items = library(10, 10);
    ASSERT_EQ(items.size(), 20u);
    const QString method = QString::fromLatin1(GetParam());
    QString target = QDir(dir.path()).filePath(QStringLiteral("copy"));
    std::optional<QTemporaryDir> memory;
    if (method == QLatin1String("tmpfs")) {
        if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
            GTEST_SKIP() << "no /dev/shm here";
        }
        memory.emplace(QStringLiteral("/dev/shm/zorv-copy-XXXXXX"));
        target = memory->filePath(QStringLiteral("copy"));
    }
    const QString from = quoted(folder()), to = quoted(target);
    const QString commands[][2] = {
        {QStringLiteral("cp"), QStringLiteral("cp -r %1 %2")},
        {QStringLiteral("cp -a"), QStringLiteral("cp -a %1 %2")},
        {QStringLiteral("tar"), QStringLiteral("mkdir %2 && tar -C %1 -cf - . | tar -C %2 -xf -")},
        {QStringLiteral("rsync"), QStringLiteral("rsync -a %1/ %2/")},
        {QStringLiteral("tmpfs"), QStringLiteral("cp -a %1 %2")},
    };
    bool copied = false;
    for (const auto& [name, command] : commands) {
        if (name == method) {
            if (name == QLatin1String("rsync") && QStandardPaths::findExecutable(QStringLiteral("rsync")).isEmpty()) {
                GTEST_SKIP() << "rsync is not installed";
            }
            copied = run(command.arg(from, to));
        }
    }
    ASSERT_TRUE(copied) << method.toStdString();
    const QString copyJournal = QDir(target).filePath(QStringLiteral("asset-library.journal"));
    ASSERT_TRUE(QFile::exists(copyJournal));

    EXPECT_EQ(AssetLibraryEngine(target).allAssets(), items);
    EXPECT_EQ(AssetLibraryEngine(target, AssetCatalogLoad::indexed).filter({}), items);

    // A change in the copy adds to its journal instead of starting one over it.
    ASSERT_TRUE(
        AssetLibraryEngine(target, AssetCatalogLoad::indexed).addTag(QStringLiteral("Copied"), items[3].id)->changed);
    std::vector<DesignAssetItem> expected = items;
    expected[3].tags.append(QStringLiteral("Copied"));
    EXPECT_EQ(AssetLibraryEngine(target).allAssets(), expected);

    // The studio's quit-time fold writes them all into the copy's catalog.
    AssetLibraryEngine studio(target, AssetCatalogLoad::later);
    studio.reload();
    ASSERT_TRUE(studio.foldJournal());
    EXPECT_FALSE(QFile::exists(copyJournal));
    EXPECT_EQ(AssetCatalogReader::decode(bytesOf(QDir(target).filePath(QStringLiteral("asset-library.json")))).items,
              expected);
    EXPECT_EQ(AssetLibraryEngine(folder()).allAssets(), items) << "the original is untouched";
}

INSTANTIATE_TEST_SUITE_P(Ways, CopiedLibrary, ::testing::Values("cp", "cp -a", "tar", "rsync", "tmpfs"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A journal of an older version names its catalog by file alone; its next change names the
// catalog's bytes too, so a copy made after that keeps it.
TEST_F(CatalogSafety, AnOlderVersionsJournalLearnsItsCatalogAtTheNextChange)
{
    const std::vector<DesignAssetItem> items = library(2, 0);
    const Record tag{Record::addTag, {}, items[0].id, QStringLiteral("older"), {}, 0, {}};
    ASSERT_TRUE(AssetCatalogJournal::append(journal(), *ZorvFileStamp::of(catalog()), std::nullopt, {}, {tag}));
    EXPECT_TRUE(AssetLibraryEngine(folder()).allAssets()[0].tags.contains(QStringLiteral("older")));
    ASSERT_TRUE(
        AssetLibraryEngine(folder(), AssetCatalogLoad::indexed).addTag(QStringLiteral("newer"), items[1].id)->changed);
    const AssetCatalogJournal::Contents contents = AssetCatalogJournal::read(journal());
    EXPECT_EQ(contents.identity, AssetCatalogIdentity::of(bytesOf(catalog())));
    ASSERT_EQ(contents.records.size(), 2u);

    const QString copy = QDir(dir.path()).filePath(QStringLiteral("copy"));
    ASSERT_TRUE(run(QStringLiteral("cp -r %1 %2").arg(quoted(folder()), quoted(copy))));
    const std::vector<DesignAssetItem> copied = AssetLibraryEngine(copy).allAssets();
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_TRUE(copied[0].tags.contains(QStringLiteral("older")));
    EXPECT_TRUE(copied[1].tags.contains(QStringLiteral("newer")));
}

// The studio holds the journal it last wrote: once it has written an older version's journal
// again naming its catalog, its later changes append to it as it now is.
TEST_F(CatalogSafety, AnOlderVersionsJournalWrittenAgainByTheStudioTakesLaterChangesWhole)
{
    const std::vector<DesignAssetItem> items = library(2, 0);
    const Record tag{Record::addTag, {}, items[0].id, QStringLiteral("older"), {}, 0, {}};
    ASSERT_TRUE(AssetCatalogJournal::append(journal(), *ZorvFileStamp::of(catalog()), std::nullopt, {}, {tag}));
    AssetLibraryEngine studio(folder());
    for (const QString& name : {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}) {
        ASSERT_TRUE(studio.addTag(name, items[1].id)->changed);
    }
    const AssetCatalogJournal::Contents contents = AssetCatalogJournal::read(journal());
    EXPECT_EQ(contents.damagedLines, 0);
    EXPECT_EQ(contents.records.size(), 4u);
    EXPECT_EQ(contents.identity, AssetCatalogIdentity::of(bytesOf(catalog())));
    EXPECT_EQ(AssetLibraryEngine(folder()).health(), AssetCatalogHealth{});
}

// A catalog restored from an older backup over a journal of later changes: the journal does not
// follow it, so it is not applied, and it is set aside rather than written over or deleted.
TEST_F(CatalogSafety, AJournalOfAnotherCatalogIsSetAsideAndSaid)
{
    library(3, 4);
    const QByteArray journalled = bytesOf(journal());
    std::vector<DesignAssetItem> other = AssetCatalogReader::decode(bytesOf(catalog())).items;
    other.pop_back();
    write(catalog(), AssetCatalogWriter::encode(other));

    AssetLibraryEngine reader(folder());
    EXPECT_EQ(reader.allAssets(), other);
    EXPECT_TRUE(reader.health().message(catalog()).contains(QStringLiteral("does not follow this catalog")))
        << reader.health().message(catalog()).toStdString();

    AssetLibraryEngine cli(folder(), AssetCatalogLoad::indexed);
    EXPECT_EQ(cli.filter({}), other);
    ASSERT_TRUE(cli.addTag(QStringLiteral("After"), other[0].id)->changed);
    const QStringList aside = asideCopies();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(bytesOf(QDir(folder()).filePath(aside[0])), journalled) << "every record the user saved is kept";
    EXPECT_TRUE(cli.takeNotices().join(QLatin1Char('\n')).contains(aside[0]));

    ASSERT_TRUE(AssetLibraryEngine(folder()).foldJournal());
    EXPECT_EQ(asideCopies(), aside) << "a fold never removes what was set aside";
    EXPECT_TRUE(AssetLibraryEngine(folder()).allAssets()[0].tags.contains(QStringLiteral("After")));
}

// However often it happens (a synced folder whose catalog and journal keep arriving apart), a
// journal set aside is never removed to make room for the next.
TEST_F(CatalogSafety, EveryJournalSetAsideIsKept)
{
    const std::vector<DesignAssetItem> items = library(3, 0);
    QSet<QByteArray> journals;
    for (int round = 0; round < 7; ++round) {
        const Record tag{Record::addTag, {}, items[0].id, QStringLiteral("round%1").arg(round), {}, 0, {}};
        const AssetCatalogIdentity elsewhere =
            AssetCatalogIdentity::of(QByteArray("another catalog ") + QByteArray::number(round));
        ZorvFileStamp other = *ZorvFileStamp::of(catalog());
        other.inode += 1;
        ASSERT_TRUE(AssetCatalogJournal::append(journal(), other, elsewhere, {}, {tag}));
        journals.insert(bytesOf(journal()));
        ASSERT_TRUE(AssetLibraryEngine(folder(), AssetCatalogLoad::indexed)
                        .addTag(QStringLiteral("t%1").arg(round), items[1].id)
                        ->changed);
        ASSERT_TRUE(AssetLibraryEngine(folder()).foldJournal());
    }
    QSet<QByteArray> kept;
    for (const QString& name : asideCopies()) {
        kept.insert(bytesOf(QDir(folder()).filePath(name)));
    }
    EXPECT_EQ(kept.size(), journals.size());
    EXPECT_TRUE(kept == journals);
}

// The studio and the command line say how many changes the journal they set aside holds.
TEST_F(CatalogSafety, ASetAsideJournalIsSaidWithItsChanges)
{
    for (const AssetCatalogLoad load : {AssetCatalogLoad::now, AssetCatalogLoad::indexed}) {
        QDir(folder()).removeRecursively();
        library(3, 4);
        std::vector<DesignAssetItem> other = AssetCatalogReader::decode(bytesOf(catalog())).items;
        other.pop_back();
        write(catalog(), AssetCatalogWriter::encode(other));
        AssetLibraryEngine engine(folder(), load);
        ASSERT_TRUE(engine.addTag(QStringLiteral("After"), other[0].id)->changed);
        const QString notices = engine.takeNotices().join(QLatin1Char('\n'));
        EXPECT_TRUE(notices.contains(QStringLiteral("its 4 changes were not applied"))) << notices.toStdString();
    }
}

// A journal of another catalog that cannot be set aside (a folder the user may not write, a
// file held in place) is still never written over: the change goes to the catalog written
// whole, or fails, and every record of that journal stays.
TEST_F(CatalogSafety, AJournalOfAnotherCatalogThatCannotBeSetAsideIsNeverWrittenOver)
{
    for (const AssetCatalogLoad load : {AssetCatalogLoad::now, AssetCatalogLoad::indexed}) {
        QDir(folder()).removeRecursively();
        library(3, 4);
        const QByteArray journalled = bytesOf(journal());
        std::vector<DesignAssetItem> other = AssetCatalogReader::decode(bytesOf(catalog())).items;
        other.pop_back();
        write(catalog(), AssetCatalogWriter::encode(other));
        FileThatCannotBeMoved obstacle(journal());
        if (!obstacle.isHeld()) {
            GTEST_SKIP() << "cannot hold the journal in place here";
        }
        AssetLibraryEngine engine(folder(), load);
        const auto tagged = engine.addTag(QStringLiteral("After"), other[0].id);
        obstacle.release();
        EXPECT_EQ(bytesOf(journal()), journalled) << "every record the user saved is kept";
        if (tagged.hasValue()) {
            EXPECT_TRUE(AssetLibraryEngine(folder()).allAssets()[0].tags.contains(QStringLiteral("After")));
        }
    }
}

// Cut short after the new catalog took its place, a fold leaves a journal marked as folded into
// it: the next writer removes it without applying it twice or calling it foreign.
TEST_F(CatalogSafety, AJournalAFoldLeftBehindIsRemovedQuietly)
{
    const std::vector<DesignAssetItem> items = library(2, 3);
    const AssetCatalogJournal::Contents contents = AssetCatalogJournal::read(journal());
    const QByteArray folded = AssetCatalogWriter::encode(items);
    ASSERT_TRUE(AssetCatalogJournal::markFolded(journal(), contents, AssetCatalogIdentity::of(folded)));
    const QString temporary = catalog() + QStringLiteral(".new");
    write(temporary, folded);
    ASSERT_TRUE(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(catalog()).constData()) == 0);

    AssetLibraryEngine reader(folder());
    EXPECT_EQ(reader.allAssets(), items);
    EXPECT_EQ(reader.health().message(catalog()), QString());
    AssetLibraryEngine cli(folder(), AssetCatalogLoad::indexed);
    EXPECT_EQ(cli.filter({}), items) << "the records are in the catalog once";
    ASSERT_TRUE(cli.addTag(QStringLiteral("x"), items[0].id)->changed);
    EXPECT_TRUE(asideCopies().isEmpty());
    EXPECT_TRUE(cli.takeNotices().isEmpty());
    EXPECT_EQ(AssetLibraryEngine(folder()).allAssets().size(), items.size());
}

// Another process rewrites both files in place (cp over them, truncate, an editor) while
// readers read: no reader faults, and each gets one whole version or says it could not.
TEST_F(CatalogSafety, ReadersSurviveFilesRewrittenInPlace)
{
    const std::vector<DesignAssetItem> first = library(6, 0);
    std::vector<DesignAssetItem> second = first;
    second.resize(3);
    for (DesignAssetItem& item : second) {
        item.name += QStringLiteral("-restored");
    }
    const QByteArray versions[] = {AssetCatalogWriter::encode(first), AssetCatalogWriter::encode(second)};
    const QByteArray indexBytes = bytesOf(index());
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int round = 0; !done; ++round) {
            const QByteArray& bytes = versions[round % 2];
            QFile file(catalog());
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(bytes.left(bytes.size() / 2));
            file.flush();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            file.write(bytes.mid(bytes.size() / 2));
            file.close();
            write(index(), round % 3 == 0 ? indexBytes.left(indexBytes.size() / 3) : indexBytes);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    const QStringList expected[] = {namesIn(first), namesIn(second)};
    for (int round = 0; round < 25; ++round) {
        const AssetLibraryEngine indexed(folder(), AssetCatalogLoad::indexed);
        const QStringList found = namesIn(indexed.filter({}));
        EXPECT_TRUE(found == expected[0] || found == expected[1] ||
                    indexed.health().kind != AssetCatalogHealth::healthy)
            << "round " << round << ": " << found.join(QLatin1Char(',')).toStdString();
        const AssetLibraryEngine whole(folder());
        const QStringList read = namesIn(whole.allAssets());
        EXPECT_TRUE(read == expected[0] || read == expected[1] || whole.health().kind != AssetCatalogHealth::healthy)
            << "round " << round << ": " << read.join(QLatin1Char(',')).toStdString();
    }
    done = true;
    writer.join();
}

// A lock file that cannot be opened (another user's, left by root; here one that leads nowhere)
// means no change can be made safely: it fails, saying why, and nothing is written.
TEST_F(CatalogSafety, AChangeThatCannotTakeTheLockFailsWithTheReason)
{
    const std::vector<DesignAssetItem> items = library(2, 1);
    const QByteArray before = bytesOf(catalog()) + bytesOf(journal());
    QFile::remove(catalog() + QStringLiteral(".lock"));
    ASSERT_TRUE(
        QFile::link(QDir(dir.path()).filePath(QStringLiteral("gone/nowhere")), catalog() + QStringLiteral(".lock")));
    for (const AssetCatalogLoad load : {AssetCatalogLoad::now, AssetCatalogLoad::indexed}) {
        AssetLibraryEngine engine(folder(), load);
        const auto tagged = engine.addTag(QStringLiteral("t"), items[0].id);
        ASSERT_FALSE(tagged.hasValue());
        EXPECT_TRUE(tagged.error().errorDescription().contains(QStringLiteral("cannot be locked")))
            << tagged.error().errorDescription().toStdString();
        EXPECT_FALSE(engine.importFile(svg(QStringLiteral("new.svg")), {}, false).hasValue());
        EXPECT_FALSE(engine.foldJournal());
    }
    EXPECT_EQ(bytesOf(catalog()) + bytesOf(journal()), before);
}

// A catalog that cannot be replaced: every change is still saved in the journal, the failure is
// said with its reason, and the fold is tried again at the next multiple of its limit only.
TEST_F(CatalogSafety, AFoldThatFailsIsSaidAndTriedAgainOnlyAtItsNextLimit)
{
    const std::vector<DesignAssetItem> items = library(1, 0);
    CatalogThatCannotBeReplaced obstacle(catalog());
    if (!obstacle.isHeld()) {
        GTEST_SKIP() << "cannot make the catalog read-only here";
    }
    std::vector<int> said;
    for (int change = 1; change <= 25; ++change) {
        // One engine per change, as the command line runs.
        AssetLibraryEngine cli(folder(), AssetCatalogLoad::indexed);
        cli.setJournalFoldRecords(10);
        ASSERT_TRUE(cli.addTag(QStringLiteral("t%1").arg(change), items[0].id)->changed) << change;
        const QStringList notices = cli.takeNotices();
        if (!notices.isEmpty()) {
            said.push_back(change);
            EXPECT_TRUE(notices[0].contains(QStringLiteral("could not be written whole"))) << notices[0].toStdString();
        }
    }
    EXPECT_EQ(said, (std::vector<int>{10, 20}));
    EXPECT_EQ(AssetLibraryEngine(folder()).allAssets()[0].tags.size(), 26) << "svg and every tag, from the journal";

    // In the studio, a failing fold is said once however often it is tried.
    AssetLibraryEngine studio(folder());
    EXPECT_FALSE(studio.foldJournal());
    EXPECT_FALSE(studio.foldJournal());
    EXPECT_EQ(studio.takeNotices().size(), 1);

    obstacle.release();
    ASSERT_TRUE(studio.foldJournal());
    EXPECT_FALSE(QFile::exists(journal()));
    EXPECT_EQ(AssetCatalogReader::decode(bytesOf(catalog())).items[0].tags.size(), 26);
}

// The journal never grows past what readers accept: with the catalog unwritable, a change that
// would take it past its bound fails with the reason, and every record already in it still reads.
TEST_F(CatalogSafety, AJournalAtItsBoundRefusesTheChangeThatWouldPassIt)
{
    const std::vector<DesignAssetItem> items = library(1, 1);
    const AssetCatalogJournal::Contents contents = AssetCatalogJournal::read(journal());
    const QByteArray line =
        AssetCatalogJournal::encodeLine(Record{Record::addTag, {}, QUuid::createUuid(), QString(200, u'x'), {}, 0, {}});
    const qint64 lines = (AssetCatalogJournal::maxWrittenBytes - contents.validBytes) / line.size() - 1;
    {
        QFile file(journal());
        ASSERT_TRUE(file.open(QIODevice::Append));
        const QByteArray block = line.repeated(1000);
        for (qint64 i = 0; i < lines / 1000; ++i) {
            file.write(block);
        }
        file.write(line.repeated(int(lines % 1000)));
    }
    CatalogThatCannotBeReplaced obstacle(catalog());
    if (!obstacle.isHeld()) {
        GTEST_SKIP() << "cannot make the catalog read-only here";
    }
    const auto refused =
        AssetLibraryEngine(folder(), AssetCatalogLoad::indexed).addTag(QString(400, u'y'), items[0].id);
    ASSERT_FALSE(refused.hasValue());
    EXPECT_TRUE(refused.error().errorDescription().contains(QStringLiteral("is full")))
        << refused.error().errorDescription().toStdString();
    const AssetCatalogJournal::Contents after = AssetCatalogJournal::read(journal());
    EXPECT_FALSE(after.refused);
    EXPECT_EQ(after.records.size(), contents.records.size() + std::size_t(lines));
    EXPECT_EQ(AssetLibraryEngine(folder()).allAssets(), items) << "the records reported saved are all there";

    obstacle.release();
    const auto folded = AssetLibraryEngine(folder(), AssetCatalogLoad::indexed).addTag(QString(400, u'y'), items[0].id);
    ASSERT_TRUE(folded.hasValue() && folded->changed) << "with a catalog it can write, it folds";
    EXPECT_FALSE(QFile::exists(journal()));
}

// An index that describes something other than its catalog is made again, whatever it claims.
TEST_F(CatalogSafety, AHostileIndexIsMadeAgain)
{
    const std::vector<DesignAssetItem> items = library(3, 0);
    const QByteArray good = bytesOf(index());
    constexpr qsizetype header = 104;
    constexpr qsizetype entrySize = sizeof(AssetCatalogIndex::Entry);
    const auto withEntries = [&](const std::vector<AssetCatalogIndex::Entry>& entries) {
        QByteArray bytes = good.left(header);
        const quint64 count = entries.size();
        std::memcpy(bytes.data() + 48, &count, sizeof count);
        const quint64 printsLength = 0;
        std::memcpy(bytes.data() + 56, &printsLength, sizeof printsLength);
        bytes.append(reinterpret_cast<const char*>(entries.data()), qsizetype(entries.size()) * entrySize);
        return bytes;
    };
    std::vector<AssetCatalogIndex::Entry> entries(3);
    std::memcpy(entries.data(), good.constData() + header, 3 * entrySize);
    for (auto& entry : entries) {
        entry.flags = 0;
        entry.printLength = 0;
        entry.printOffset = 0;
    }
    struct Case
    {
        const char* name;
        std::vector<AssetCatalogIndex::Entry> entries;
    };
    std::vector<Case> cases;
    {
        // An offset 4 KB before the catalog whose sum with its length wraps round into it.
        auto wrapped = entries;
        wrapped[1].jsonOffset = ~quint64(0) - 4095;
        wrapped[1].jsonLength = 4096 + 100; // ends 100 bytes into the catalog
        cases.push_back({"wrapping offset", wrapped});
    }
    cases.push_back({"one item a thousand times", std::vector<AssetCatalogIndex::Entry>(1000, entries[0])});
    {
        // Each entry where an item lies, but two of them naming one id.
        auto twice = entries;
        std::memcpy(twice[2].id, twice[0].id, sizeof twice[2].id);
        cases.push_back({"one id twice", twice});
    }
    {
        // More items than the catalog's bytes could hold, each of its own id.
        std::vector<AssetCatalogIndex::Entry> many(200, entries[0]);
        for (std::size_t i = 0; i < many.size(); ++i) {
            const QByteArray id = QUuid::createUuid().toRfc4122();
            std::memcpy(many[i].id, id.constData(), 16);
            many[i].jsonOffset = i * 2;
            many[i].jsonLength = 2;
        }
        cases.push_back({"more items than the catalog holds", many});
    }
    for (const Case& c : cases) {
        write(index(), withEntries(c.entries));
        EXPECT_EQ(listedNames(folder()), namesIn(items)) << c.name;
        AssetLibraryEngine cli(folder(), AssetCatalogLoad::indexed);
        EXPECT_EQ(cli.filter({}, std::nullopt, std::nullopt, QStringLiteral("#FF6B9D")).size(), items.size()) << c.name;
        EXPECT_TRUE(cli.addTag(QStringLiteral("t"), items[1].id).hasValue()) << c.name;
    }
}

// A journal written by someone else: a duplicated id neither makes two items nor lets one
// removal take two.
TEST_F(CatalogSafety, AJournalNeverGivesTwoItemsOneId)
{
    const std::vector<DesignAssetItem> items = library(2, 0);
    Record twin{Record::store, items[0], {}, {}, {}, 0, {}};
    twin.item.filePath = QStringLiteral("/elsewhere/twin.svg");
    twin.item.name = QStringLiteral("twin");
    const AssetCatalogIdentity identity = AssetCatalogIdentity::of(bytesOf(catalog()));
    ASSERT_TRUE(AssetCatalogJournal::append(journal(), *ZorvFileStamp::of(catalog()), identity, {}, {twin}));
    for (const AssetCatalogLoad load : {AssetCatalogLoad::now, AssetCatalogLoad::indexed}) {
        EXPECT_EQ(namesIn(AssetLibraryEngine(folder(), load).filter({})), namesIn(items));
    }
    ASSERT_TRUE(AssetLibraryEngine(folder(), AssetCatalogLoad::indexed).removeAsset(items[0].id)->changed);
    EXPECT_EQ(namesIn(AssetLibraryEngine(folder()).allAssets()), QStringList{items[1].name});
}

// Quitting stops a long replay, and nothing is written from the list it did not finish.
TEST_F(CatalogSafety, AStoppedReplayWritesNothing)
{
    const std::vector<DesignAssetItem> items = library(1, 0);
    std::vector<Record> records;
    for (int i = 0; i < 1500; ++i) {
        records.push_back(Record{Record::addTag, {}, items[0].id, QStringLiteral("t%1").arg(i), {}, 0, {}});
    }
    ASSERT_TRUE(AssetCatalogJournal::append(journal(), *ZorvFileStamp::of(catalog()),
                                            AssetCatalogIdentity::of(bytesOf(catalog())), {}, records));
    const QByteArray before = bytesOf(catalog()) + bytesOf(journal());
    AssetLibraryEngine studio(folder(), AssetCatalogLoad::later);
    studio.requestStop();
    studio.reload();
    EXPECT_FALSE(studio.foldJournal());
    EXPECT_FALSE(studio.addTag(QStringLiteral("late"), items[0].id).hasValue());
    EXPECT_EQ(bytesOf(catalog()) + bytesOf(journal()), before);
    EXPECT_EQ(AssetLibraryEngine(folder()).allAssets()[0].tags.size(), 1501);
}

// Saves killed before their rename leave whole temporary copies; the next fold removes them and
// nothing else.
TEST_F(CatalogSafety, AFoldRemovesTheLeftoversOfSavesKilledBeforeTheirRename)
{
    const std::vector<DesignAssetItem> items = library(1, 1);
    const QStringList leftovers{QStringLiteral("asset-library.json.aB3dE9"),
                                QStringLiteral("asset-library.index.Zz0099")};
    // A name a save never takes (all lower-case letters), another file's, the lock.
    const QStringList kept{QStringLiteral("asset-library.json.backup"), QStringLiteral("asset-library.json.lock"),
                           QStringLiteral("notes.aB3dE9")};
    for (const QString& name : leftovers + kept) {
        write(QDir(folder()).filePath(name), QByteArray(1000, 'x'));
        QFile::setPermissions(QDir(folder()).filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    ASSERT_TRUE(AssetLibraryEngine(folder()).foldJournal());
    for (const QString& name : leftovers) {
        EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(name))) << name.toStdString();
    }
    for (const QString& name : kept) {
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(name))) << name.toStdString();
    }
}

// Root changing another user's library leaves every file it writes that user's.
TEST_F(CatalogSafety, FilesWrittenForALibraryKeepItsOwner)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to write as another user";
    }
    const std::vector<DesignAssetItem> items = library(1, 0);
    constexpr uid_t nobody = 65534;
    ASSERT_TRUE(run(QStringLiteral("chown -R %1:%1 %2").arg(nobody).arg(quoted(folder()))));
    QFile::remove(catalog() + QStringLiteral(".lock"));
    AssetLibraryEngine engine(folder(), AssetCatalogLoad::indexed);
    engine.setJournalFoldRecords(2);
    ASSERT_TRUE(engine.addTag(QStringLiteral("a"), items[0].id)->changed);
    struct stat info
    {
    };
    for (const QString& path : {journal(), catalog() + QStringLiteral(".lock")}) {
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        EXPECT_EQ(info.st_uid, nobody) << path.toStdString();
    }
    ASSERT_TRUE(engine.addTag(QStringLiteral("b"), items[0].id)->changed); // folds
    EXPECT_FALSE(QFile::exists(journal()));
    for (const QString& path : {catalog(), index()}) {
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        EXPECT_EQ(info.st_uid, nobody) << path.toStdString();
    }
}

// The copy root keeps of a damaged journal it folds in another user's library is theirs to read.
TEST_F(CatalogSafety, TheCopyOfADamagedJournalKeepsTheLibrarysOwner)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to write as another user";
    }
    const std::vector<DesignAssetItem> items = library(1, 0);
    const AssetCatalogIdentity identity = AssetCatalogIdentity::of(bytesOf(catalog()));
    const auto tag = [&](const QString& text) { return Record{Record::addTag, {}, items[0].id, text, {}, 0, {}}; };
    ASSERT_TRUE(
        AssetCatalogJournal::append(journal(), *ZorvFileStamp::of(catalog()), identity, {}, {tag("a"), tag("b")}));
    QByteArray damaged = bytesOf(journal());
    damaged[damaged.indexOf("\"a\"") + 1] = 'x';
    write(journal(), damaged);
    constexpr uid_t nobody = 65534;
    ASSERT_TRUE(run(QStringLiteral("chown -R %1:%1 %2").arg(nobody).arg(quoted(folder()))));
    AssetLibraryEngine studio(folder());
    ASSERT_TRUE(studio.foldJournal());
    const QStringList copies =
        QDir(folder()).entryList({QStringLiteral("asset-library.journal.damaged-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(QDir(folder()).filePath(copies[0])).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, nobody);
    EXPECT_EQ(bytesOf(QDir(folder()).filePath(copies[0])), damaged);
}

// Root changing another user's library never follows a link that user left in it: files
// elsewhere are neither written nor given to them.
TEST_F(CatalogSafety, LinksInAnotherUsersLibraryAreNotFollowed)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to write as another user";
    }
    constexpr uid_t nobody = 65534;
    for (const QString& name : {QStringLiteral("asset-library.json.lock"), QStringLiteral("asset-library.index"),
                                QStringLiteral("asset-library.json"), QStringLiteral("asset-library.journal")}) {
        QDir(folder()).removeRecursively();
        const std::vector<DesignAssetItem> items = library(1, 1);
        const QString linked = QDir(folder()).filePath(name);
        const QString victim = QDir(dir.path()).filePath(QStringLiteral("victim"));
        QFile::remove(victim);
        write(victim, bytesOf(linked).isEmpty() ? QByteArray("root's own") : bytesOf(linked));
        const QByteArray before = bytesOf(victim);
        ASSERT_TRUE(QFile::remove(linked));
        ASSERT_TRUE(QFile::link(victim, linked));
        ASSERT_TRUE(run(QStringLiteral("chown -hR %1:%1 %2").arg(nobody).arg(quoted(folder()))));
        AssetLibraryEngine engine(folder(), AssetCatalogLoad::indexed);
        engine.setJournalFoldRecords(2);
        [[maybe_unused]] const auto tagged = engine.addTag(QStringLiteral("a"), items[0].id); // folds
        struct stat info
        {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(victim).constData(), &info), 0);
        EXPECT_EQ(info.st_uid, 0u) << name.toStdString();
        EXPECT_EQ(bytesOf(victim), before) << name.toStdString();
    }
}

// The replay that finds items by id and path gives exactly what the plain rules give, record by
// record, over random journals of every kind of change.
TEST(AssetCatalogReplayRules, TheIndexedReplayAgreesWithThePlainRules)
{
    QRandomGenerator random(11);
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<DesignAssetItem> pool;
        for (int i = 0; i < 30; ++i) {
            DesignAssetItem item;
            item.id = QUuid::createUuid();
            item.name = QStringLiteral("i%1").arg(i);
            item.filePath = QStringLiteral("/p/%1.png").arg(i % 24); // some imports again
            item.format = DesignAssetFormat::png;
            item.tags = {QStringLiteral("png")};
            item.featurePrintData = QByteArray("ZFP\x02", 4); // stale: reprints apply
            item.importedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
            pool.push_back(item);
        }
        std::vector<DesignAssetItem> start(pool.begin(), pool.begin() + 8);
        std::vector<Record> records;
        for (int r = 0; r < 60; ++r) {
            const DesignAssetItem& item = pool[random.bounded(int(pool.size()))];
            const QString tag = QStringLiteral("t%1").arg(random.bounded(3));
            switch (random.bounded(6)) {
            case 0:
                records.push_back({Record::store, item, {}, {}, {}, 0, {}});
                break;
            case 1:
                records.push_back({Record::addTag, {}, item.id, tag, {}, 0, {}});
                break;
            case 2:
                records.push_back({Record::removeTag, {}, item.id, tag, {}, 0, {}});
                break;
            case 3:
                records.push_back({Record::remove, {}, item.id, {}, {}, 0, {}});
                break;
            case 4:
                records.push_back({Record::restore, item, {}, {}, {}, qint64(random.bounded(12)), {}});
                break;
            default:
                records.push_back({Record::reprint, {}, item.id, {}, QByteArray("ZFP\x03", 4), 0, QStringLiteral("h")});
                break;
            }
        }
        std::vector<DesignAssetItem> plain = start;
        AssetCatalogReplay::ItemVector list(plain);
        bool plainChanged = false;
        for (const Record& record : records) {
            plainChanged = AssetCatalogReplay::apply(list, record) || plainChanged;
        }
        std::vector<DesignAssetItem> indexed = start;
        EXPECT_EQ(AssetCatalogReplay::applyAll(indexed, records), std::optional(plainChanged)) << "trial " << trial;
        EXPECT_EQ(indexed, plain) << "trial " << trial;
    }
}
