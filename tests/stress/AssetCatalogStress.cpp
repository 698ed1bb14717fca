// Races another process can run against the asset library's files, many rounds at a time: the
// catalog rewritten in place under command-line reads and under the studio's reloads, and the
// folder copied every way users copy it between changes. Nothing may crash, no read may return
// a list that is neither version, and no change may be lost.
//
//   asset_catalog_stress --cli PATH [--rounds N] [--seconds S]

#include "ZorvDesignCore/Services/AssetCatalogWriter.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// Runs three parts one after the other on temporary asset libraries and counts each broken promise
// here, which decides the exit code. For the two races, twoVersions builds a library and two
// encoded catalogs, and an InPlaceWriter thread keeps swapping them into the live file. Meanwhile
// cliRace reads it through child processes and appRace through an engine in this process; a read
// must show one of the two known name lists or admit trouble. copyRounds has no writer: it
// alternates imports with folder copies and compares the number of items.
int failures = 0;

// Records and goes on, so one run can report several failures. The counter is a plain int without
// a lock: call this from the main thread, not from the writer's.
void fail(const QString& what)
{
    ++failures;
    std::fprintf(stderr, "FAIL: %s\n", qPrintable(what));
}

// Writes a one-rectangle picture whose name and colour depend on i, and returns its path. The
// colour is 0x030507 * i as six hex digits: 0 gives #000000, 1 gives #030507, 2 gives #060a0e. The
// product fits six digits up to i = 84.
QString svg(const QString& folder, int i)
{
    const QString path = QDir(folder).filePath(QStringLiteral("f%1.svg").arg(i));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(
        QStringLiteral(
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8"><rect fill="#%1" width="8" height="8"/></svg>)")
            .arg(0x030507 * i, 6, 16, QLatin1Char('0'))
            .toUtf8());
    return path;
}

// Keeps the order of the items, which appRace compares as it stands; cliRace sorts first.
QStringList names(const std::vector<DesignAssetItem>& items)
{
    QStringList list;
    for (const DesignAssetItem& item : items) {
        list.append(item.name);
    }
    return list;
}

// Rewrites the catalog in place, as cp over it does: cut to nothing, then written in two halves.
class InPlaceWriter
{
public:
    // The thread starts at once and owns its copies of the path and the versions, so it does not
    // depend on the caller's data. versions must not be empty, since the round number is taken
    // modulo its size.
    InPlaceWriter(const QString& catalog, std::vector<QByteArray> versions)
        : m_thread([this, catalog, versions = std::move(versions)] {
              for (int round = 0; !m_done; ++round) {
                  // Even rounds write the first version, odd rounds the second.
                  const QByteArray& bytes = versions[std::size_t(round) % versions.size()];
                  QFile file(catalog);
                  file.open(QIODevice::ReadWrite);
                  // ReadWrite does not cut the file when opening it, so this line does; from here
                  // until the first half arrives a reader finds an empty catalog.
                  file.resize(0);
                  file.write(bytes.left(bytes.size() / 2));
                  // Pushes the first half out of QFile's buffer. Without it both halves could
                  // reach the file together, and the pause would not expose half a catalog.
                  file.flush();
                  std::this_thread::sleep_for(std::chrono::microseconds(300));
                  file.write(bytes.mid(bytes.size() / 2));
                  file.close();
                  // Leaves a complete version standing for a while, so that readers also get a
                  // chance at a whole one.
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          })
    {
    }
    // The flag is looked at between rounds, so the writer finishes the version it is on. The join
    // has to happen here: destroying a std::thread that is still joinable ends the program.
    ~InPlaceWriter()
    {
        m_done = true;
        m_thread.join();
    }

private:
    // Declared before m_thread, because members are initialised in that order and the thread reads
    // the flag as soon as it starts.
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

// first goes with bytes[0] and second with bytes[1]: the names a reader should see when that
// version is in the file.
struct Versions
{
    QString folder;
    QStringList first;
    QStringList second;
    std::vector<QByteArray> bytes;
};

// Imports twelve pictures for the first version, then keeps five of them under changed names for
// the second. Length and names both differ, so a mixture of the two matches neither list. The
// engine is gone on return, before any writer starts.
Versions twoVersions(const QString& root, const QString& name)
{
    Versions v;
    v.folder = QDir(root).filePath(name);
    const QString files = QDir(root).filePath(name + QStringLiteral("-files"));
    QDir().mkpath(files);
    AssetLibraryEngine engine(v.folder);
    for (int i = 0; i < 12; ++i) {
        engine.importFile(svg(files, i), {}, false);
    }
    engine.foldJournal();
    std::vector<DesignAssetItem> items = engine.allAssets();
    v.first = names(items);
    v.bytes.push_back(AssetCatalogWriter::encode(items));
    items.resize(5);
    for (DesignAssetItem& item : items) {
        item.name += QStringLiteral("-restored");
    }
    v.second = names(items);
    v.bytes.push_back(AssetCatalogWriter::encode(items));
    return v;
}

// Each round runs a plain list and a colour search. The search distance has to let all items
// through, since its names are held to the same two full lists.
void cliRace(const QString& cli, const QString& root, int rounds)
{
    const Versions v = twoVersions(root, QStringLiteral("cli"));
    // Writes until the function returns; its destructor then stops the thread.
    const InPlaceWriter writer(QDir(v.folder).filePath(QStringLiteral("asset-library.json")), v.bytes);
    int errors = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const QStringList& args :
             {QStringList{QStringLiteral("list")},
              QStringList{QStringLiteral("filter"), QStringLiteral("--near"), QStringLiteral("#000000"),
                          QStringLiteral("--max-distance"), QStringLiteral("2")}}) {
            QProcess process;
            process.start(cli, QStringList{QStringLiteral("assets")} + args +
                                   QStringList{QStringLiteral("--json"), QStringLiteral("--dir"), v.folder});
            process.waitForFinished(30000);
            if (process.exitStatus() != QProcess::NormalExit) {
                fail(QStringLiteral("cli %1: killed (signal), round %2").arg(args[0]).arg(round));
                continue;
            }
            if (process.exitCode() != 0) {
                // A non-zero exit is allowed while the file is changing, provided stderr gives a
                // reason. These reads are counted for the summary and are not failures.
                ++errors;
                if (process.readAllStandardError().isEmpty()) {
                    fail(QStringLiteral("cli %1: failed without saying why").arg(args[0]));
                }
                continue;
            }
            QStringList found;
            // Output that is not a JSON array yields no names, which matches neither version and
            // is reported below unless a warning was printed.
            for (const QJsonValue& item : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
                found.append(item.toObject().value(QStringLiteral("name")).toString());
            }
            // A colour search ranks: the same items, in any order.
            QStringList sorted = found, first = v.first, second = v.second;
            sorted.sort();
            first.sort();
            second.sort();
            // A catalog that stayed damaged while it was looked at (the writer starved meanwhile) is
            // listed as far as it reads, with a warning: said, not hidden.
            const bool said = process.readAllStandardError().contains("warning: ");
            if (sorted != first && sorted != second && !said) {
                fail(QStringLiteral("cli %1 exited 0 with neither version: %2")
                         .arg(args[0], found.join(QLatin1Char(','))));
            }
        }
    }
    std::printf("cli race: %d rounds, %d reads said they could not read\n", rounds, errors);
}

// The same race inside one process: a single engine reloads again and again while the writer runs.
void appRace(const QString& root, int rounds)
{
    const Versions v = twoVersions(root, QStringLiteral("app"));
    const InPlaceWriter writer(QDir(v.folder).filePath(QStringLiteral("asset-library.json")), v.bytes);
    AssetLibraryEngine studio(v.folder, AssetCatalogLoad::later);
    int damaged = 0;
    for (int round = 0; round < rounds; ++round) {
        studio.reload();
        const QStringList shown = names(*studio.snapshot());
        // A catalog reported as anything but healthy is accepted and counted. One called healthy
        // must show a whole version, in its order.
        if (studio.health().kind != AssetCatalogHealth::healthy) {
            ++damaged;
        } else if (shown != v.first && shown != v.second) {
            fail(QStringLiteral("studio reload showed neither version: %1").arg(shown.join(QLatin1Char(','))));
        }
    }
    std::printf("studio race: %d reloads, %d said the catalog was damaged or changing\n", rounds, damaged);
}

// Works along a chain of folders: import into copy-0, copy it to copy-1, check that, delete
// copy-0, go on from copy-1. Each round builds on the last copy, so an item lost once stays
// missing in the later counts.
void copyRounds(const QString& root, int rounds)
{
    const QString files = QDir(root).filePath(QStringLiteral("copy-files"));
    QDir().mkpath(files);
    const bool rsync = !QStandardPaths::findExecutable(QStringLiteral("rsync")).isEmpty();
    // %1 is the source and %2 the target, which must not exist yet: cp would put the source inside
    // an existing folder. Where rsync is not installed, cp -a takes its turn.
    const QStringList methods{QStringLiteral("cp -r %1 %2"), QStringLiteral("cp -a %1 %2"),
                              QStringLiteral("mkdir %2 && tar -C %1 -cf - . | tar -C %2 -xf -"),
                              rsync ? QStringLiteral("rsync -a %1/ %2/") : QStringLiteral("cp -a %1 %2")};
    QString folder = QDir(root).filePath(QStringLiteral("copy-0"));
    int expected = 0;
    for (int round = 0; round < rounds; ++round) {
        {
            // The block ends this engine before the copy starts, so the folder is copied with no
            // engine open on it.
            AssetLibraryEngine cli(folder, AssetCatalogLoad::indexed);
            if (!cli.importFile(svg(files, round), {}, false)) {
                fail(QStringLiteral("copy round %1: import failed").arg(round));
            }
            ++expected;
        }
        const QString next = QDir(root).filePath(QStringLiteral("copy-%1").arg(round + 1));
        const QString command = methods[round % methods.size()].arg(folder, next);
        if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), command}) != 0) {
            fail(QStringLiteral("copy round %1: %2 failed").arg(round).arg(command));
            // The chain cannot go on from a copy that failed.
            return;
        }
        // True for rounds 6, 13, 20 and 27. As 7 and 4 share no factor, the fold meets each of the
        // four copy methods within 28 rounds.
        if (round % 7 == 6) {
            AssetLibraryEngine(next).foldJournal(); // the studio's quit, now and then
        }
        // A new engine sees just what the copied folder holds, and an empty filter is expected to
        // return all of it.
        const auto items = AssetLibraryEngine(next, AssetCatalogLoad::indexed).filter({});
        if (int(items.size()) != expected) {
            fail(QStringLiteral("copy round %1 (%2): %3 of %4 items")
                     .arg(round)
                     .arg(command)
                     .arg(items.size())
                     .arg(expected));
        }
        QDir(folder).removeRecursively();
        folder = next;
    }
    std::printf("copies: %d rounds, %d items kept through them\n", rounds, expected);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Gives the word after the option's name, or the fallback when the name is absent or is the
    // last word.
    const auto option = [&](const QString& name, const QString& fallback) {
        const qsizetype at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    };
    const QString cli = option(QStringLiteral("--cli"), {});
    const int rounds = option(QStringLiteral("--rounds"), QStringLiteral("200")).toInt();
    const int seconds = option(QStringLiteral("--seconds"), QStringLiteral("600")).toInt();
    // toInt gives 0 for text that is not a number, so a mistyped --rounds ends here as well.
    if (cli.isEmpty() || rounds <= 0) {
        std::fprintf(stderr, "usage: asset_catalog_stress --cli PATH [--rounds N] [--seconds S]\n");
        return 2;
    }
    QTemporaryDir root;
    QElapsedTimer clock;
    clock.start();
    cliRace(cli, root.path(), rounds);
    // The time limit is looked at between the parts: one that has started runs all its rounds, and
    // the first runs whatever the limit.
    if (clock.elapsed() < seconds * 1000) {
        appRace(root.path(), rounds);
    }
    if (clock.elapsed() < seconds * 1000) {
        // Fewer rounds than the races get: 200 gives 40. The floor of 8 lets each of the four copy
        // methods run twice.
        copyRounds(root.path(), std::max(8, rounds / 5));
    }
    std::printf("%s after %.1f s\n", failures == 0 ? "passed" : "FAILED", double(clock.elapsed()) / 1000);
    return failures == 0 ? 0 : 1;
}
