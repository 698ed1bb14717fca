// assets import|list|filter|similar|duplicates|reprint|tag|untag|remove|tags|svg

#include "CliCommand.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvDesignCore/Services/AssetCatalogWriter.h"
#include "ZorvDesignCore/Services/AssetDuplicateFinder.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvDesignCore/Services/DesignAssetItem.h"
#include "ZorvDesignCore/Services/DesignAssetItemJson.h"
#include "ZorvKit/Utilities/ZorvThumbnailCache.h"

#include <QElapsedTimer>
#include <QFileDevice>
#include <QFileInfo>
#include <QJsonArray>

#include <csignal>
#include <signal.h>

namespace Cli {
namespace {

// "png, jpg, … or other": every format, as --format takes it.
QString formatChoices()
{
    // Built from the same list of cases that the parser's names come from, so a new format shows
    // up in the error text by itself. With three names a, b and c the result is "a, b or c".
    // takeLast needs at least one name in the list.
    QStringList names;
    for (const DesignAssetFormat format : DesignAssetFormatCases::allCases) {
        names.append(DesignAssetFormatCases::rawValue(format));
    }
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// What the library found and did that the user must hear of (a journal set aside, a catalog that
// could not be written whole) is said as a warning once the command is done with it.
struct NoticesSaid
{
    // Borrowed, so the Invocation must outlive the library. It is null in a default-made deleter,
    // which is what a Library built from nullptr carries; unique_ptr doesn't call its deleter for
    // a null pointer, so that null is not followed.
    const Invocation* invocation = nullptr;
    void operator()(AssetLibraryEngine* library) const
    {
        // The notices are taken from the library itself, so this has to come before the delete. As
        // the deleter runs on whichever return a command takes, the warnings follow the command's
        // own output, error returns included.
        for (const QString& notice : library->takeNotices()) {
            invocation->err << "zorvdesign-cli: warning: " << notice << '\n';
        }
        invocation->err.flush();
        delete library;
    }
};
using Library = std::unique_ptr<AssetLibraryEngine, NoticesSaid>;

// The library, or nothing (after saying why) when its catalog cannot be read: an unreadable
// catalog is never shown as an empty library. A catalog read only in part is used, with a warning.
Library engine(const Invocation& invocation)
{
    // Through the catalog's index and journal: a call never reads a large library whole unless
    // its command needs every item decoded.
    Library library(new AssetLibraryEngine(invocation.option(QStringLiteral("dir")), AssetCatalogLoad::indexed),
                    NoticesSaid{&invocation});
    // Three outcomes: unreadable ends the command, other damage warns and goes on, healthy says
    // nothing.
    const AssetCatalogHealth health = library->health();
    if (health.kind == AssetCatalogHealth::unreadable) {
        // The error is said here, so a caller that gets nullptr just returns failure and adds no
        // message of its own. The half-opened library is destroyed on the way out, which prints
        // its notices after this error.
        invocation.fail(health.message(library->catalogFileURL()));
        return nullptr;
    }
    if (health.kind != AssetCatalogHealth::healthy) {
        invocation.err << "zorvdesign-cli: warning: " << health.message(library->catalogFileURL()) << '\n';
        invocation.err.flush();
    }
    return library;
}

// Whether what the command read stands: a catalog another process kept rewriting in place while
// the command read it (the index no longer matching, the whole read refused) is an error, never
// an empty or short list with success.
bool readHeld(const Invocation& invocation, const AssetLibraryEngine& library)
{
    // Asks again after the work is done, because the state can have changed since engine() looked.
    // Damage short of unreadable passes here: engine() has a warning for it when it opens the
    // catalog.
    const AssetCatalogHealth health = library.health();
    if (health.kind == AssetCatalogHealth::unreadable) {
        invocation.fail(health.message(library.catalogFileURL()));
        return false;
    }
    return true;
}

// The item's own JSON form plus three values worked out from the item, so that a script need not
// compute them. They are added here and not in DesignAssetItemJson::toJson, whose output stays
// without them. insert would replace a key of the same name.
QJsonObject itemJson(const DesignAssetItem& item)
{
    QJsonObject object = DesignAssetItemJson::toJson(item);
    object.insert(QStringLiteral("dimensionsText"), item.dimensionsText());
    object.insert(QStringLiteral("formattedSize"), item.formattedSize());
    object.insert(QStringLiteral("hasVisionFeaturePrint"), item.hasVisionFeaturePrint());
    return object;
}

// Names and tags come from files and users: a terminal sees them escaped.
void printItem(const Invocation& invocation, const DesignAssetItem& item)
{
    // The id is printed without braces and in capitals. idArgument reads it back in that form,
    // since QUuid::fromString takes the braces as optional and ignores letter case, so an id can
    // be copied from a listing into another command.
    invocation.out << item.id.toString(QUuid::WithoutBraces).toUpper() << "  "
                   << DesignAssetFormatCases::displayBadge(item.format) << "  " << printable(item.name) << "  "
                   << item.dimensionsText() << "  " << item.formattedSize() << "  "
                   << printable(item.dominantHexColors.join(QLatin1Char(' '))) << "  ["
                   << printable(item.tags.join(QStringLiteral(", "))) << "]\n";
}

void printItems(const Invocation& invocation, const std::vector<DesignAssetItem>& items)
{
    // One array for the whole result, so with no items JSON output is still a valid empty array,
    // while the text form prints nothing.
    if (invocation.json()) {
        QJsonArray array;
        for (const DesignAssetItem& item : items) {
            array.append(itemJson(item));
        }
        invocation.printJson(array);
        return;
    }
    for (const DesignAssetItem& item : items) {
        printItem(invocation, item);
    }
}

// Turns a command-line id into a QUuid. On a bad one it has already reported the usage error, so
// callers return usageError without a further message.
std::optional<QUuid> idArgument(const Invocation& invocation, const QString& text)
{
    // fromString gives the null id for text it cannot parse, so one test covers every malformed
    // id. The all-zero id is refused by the same test.
    const QUuid id = QUuid::fromString(text);
    if (id.isNull()) {
        invocation.usage(QStringLiteral("\"%1\" is not an asset id").arg(text));
        return std::nullopt;
    }
    return id;
}

// Empty when the library has no asset with this id. Commands use it to tell an unknown id from a
// valid request with nothing to show.
std::optional<DesignAssetItem> findItem(const AssetLibraryEngine& library, const QUuid& id)
{
    return library.asset(id);
}

// Walks the paths in the order given, gathering plain files into batches and handing folders over
// one at a time. An error is reported and remembered but does not stop the rest, and what did get
// imported is printed at the end even if the exit code is failure.
int assetsImport(const Invocation& invocation)
{
    const auto library = engine(invocation);
    if (!library) {
        return failure;
    }
    // The previews the import decodes anyway go to the desktop's thumbnail cache, as the
    // studio's imports do, so file managers and the studio find them.
    library->setThumbnailCache(std::make_shared<const ZorvThumbnailCache>());
    QStringList tags;
    // Split at commas and nothing more: "a, b" becomes "a" and " b" with its space, and "a,,b" has
    // an empty piece in the middle. The pieces go to the library as they are.
    if (const auto text = invocation.option(QStringLiteral("tags"))) {
        tags = text->split(QLatin1Char(','));
    }
    const bool vision = !invocation.flag(QStringLiteral("no-vision"));
    std::vector<DesignAssetItem> imported;
    bool failed = false;
    // Shared by the three kinds of failure below: a name that cannot be decoded, a file, a folder.
    // One call is enough to make the final exit code failure.
    auto report = [&](const AssetLibraryError& error) {
        invocation.err << "zorvdesign-cli: " << printable(error.errorDescription()) << '\n';
        failed = true;
    };
    // Files between two folders are imported together with one save; each folder saves as it
    // goes, so a long folder import keeps its progress.
    QStringList files;
    // Imports the gathered files and empties the list, so it can be called before a folder and
    // again at the end. An empty list returns early, which spares the library a call when two
    // folders stand side by side.
    auto importFiles = [&] {
        if (files.isEmpty()) {
            return;
        }
        const auto results = library->importFiles(files, tags, vision);
        // Cleared before the results are looked at, so that the early return on an error also
        // leaves the list empty. Otherwise the next call would import the same files again.
        files.clear();
        // Errors come at two levels: this one is for the batch as a whole and gives a single
        // message, while those inside the loop belong to single files and leave the others
        // imported.
        if (!results) {
            report(results.error());
            return;
        }
        for (const AssetImportResult& result : *results) {
            if (result) {
                imported.push_back(*result);
            } else {
                report(result.error());
            }
        }
    };
    // For "a.png b.png pics c.png", with pics a folder, the calls are importFiles with a.png and
    // b.png, importFolder with pics, then importFiles with c.png.
    for (qsizetype i = 0; i < invocation.positionals.size(); ++i) {
        const QString& path = invocation.positionals.at(i);
        // Tested before the path is used, since the decoded text would not name the file the user
        // meant. The raw bytes go into the error instead. The index must be that of positionals,
        // which is why the loop counts.
        if (const auto bytes = invocation.undecodablePositional(i)) {
            report({AssetLibraryError::invalidFileName, *bytes});
            continue;
        }
        // A path that does not exist is not a directory either, so it joins the files and the
        // library's answer for it is what gets reported.
        if (!QFileInfo(path).isDir()) {
            files.append(path);
            continue;
        }
        // The files named before this folder go in first, which keeps both the imports and the
        // printed result in command-line order.
        importFiles();
        std::vector<AssetLibraryError> skipped;
        const auto items =
            library->importFolder(path, true, tags, vision, AssetLibraryEngine::defaultMaxFolderFiles, {}, &skipped);
        // Skipped files are reported before the folder's own result is checked, so they are heard
        // of even when the folder import fails. One skipped file is enough for a failure exit.
        for (const AssetLibraryError& error : skipped) {
            report(error);
        }
        if (!skipped.empty()) {
            invocation.err << "zorvdesign-cli: " << skipped.size() << (skipped.size() == 1 ? " file" : " files")
                           << " of " << printable(path) << " skipped\n";
        }
        if (!items) {
            report(items.error());
            continue;
        }
        imported.insert(imported.end(), items->begin(), items->end());
    }
    // Files named after the last folder, or all of them when no folder was given, are still
    // waiting here. Without this call they would be dropped silently.
    importFiles();
    printItems(invocation, imported);
    return failed ? failure : success;
}

// Streamed: each item is written as it is read, so a listing never holds the library.
int assetsList(const Invocation& invocation)
{
    const auto library = engine(invocation);
    if (!library) {
        return failure;
    }
    bool listed = true;
    if (invocation.json()) {
        // The JSON below is written straight to the device, past the text stream's buffer. Text
        // still held in that buffer has to go out first or it would land after the JSON.
        invocation.out.flush();
        // Null when the stream writes to a string and not to a device; the writer then goes
        // through the stream itself.
        QIODevice* device = invocation.out.device();
        AssetCatalogWriter::ListingWriter writer([&](QByteArrayView bytes) {
            if (device) {
                // A short write counts as failed: the rest of the bytes would be missing and the
                // JSON broken.
                return device->write(bytes.data(), bytes.size()) == bytes.size();
            }
            invocation.out << QString::fromUtf8(bytes);
            return true;
        });
        // Made on two threads a batch at a time, written in order. A write that fails stops the
        // listing; that is said as a failed output, not a damaged index.
        bool written = true;
        // Two results are kept apart: listed says whether the library could read its items,
        // written whether the output took the bytes. The callback stores its answer in written as
        // well as returning it, since the return value alone goes to the library and would be lost
        // here.
        listed = library->encodeEachBatch(
            &AssetCatalogWriter::ListingWriter::encodeItems,
            [&](QByteArrayView bytes, std::size_t count) { return written = writer.addEncoded(bytes, count); });
        // Finishes the JSON only if every batch was written. For an empty library no batch comes,
        // written is still true, and finish runs all the same.
        written = written && writer.finish();
        // The stream flushes its device only when it wrote something itself.
        if (auto* file = qobject_cast<QFileDevice*>(device)) {
            file->flush();
        }
        // If the listing failed as well, this is skipped and the message about the index further
        // down is given.
        if (listed && !written) {
            return failure; // the output's own check says why, once
        }
    } else {
        listed = library->forEachAsset([&](const DesignAssetItem& item) {
            printItem(invocation, item);
            // Ends the listing once the stream has failed, for instance on a closed pipe, and
            // doesn't go on reading a large library for nobody.
            return invocation.out.status() == QTextStream::Ok;
        });
    }
    invocation.out.flush();
    if (!listed) {
        return invocation.fail(QStringLiteral(
            "the asset catalog's index was damaged and has been removed; run the command again to rebuild it"));
    }
    // The items are already out by now, so the exit code and message are the one way left to tell
    // the reader that the list may be short.
    return readHeld(invocation, *library) ? success : failure;
}

// The options are checked before the library is opened, so a mistyped one is answered as a usage
// error without touching the catalog. The search itself is one call to the library, with absent
// options passed on as absent.
int assetsFilter(const Invocation& invocation)
{
    std::optional<DesignAssetFormat> format;
    if (const auto text = invocation.option(QStringLiteral("format"))) {
        // Lowered first, so --format PNG and --format png mean the same.
        format = DesignAssetFormatCases::fromRawValue(text->toLower());
        if (!format) {
            return invocation.usage(QStringLiteral("--format must be %1").arg(formatChoices()));
        }
    }
    // The help text in assetCommands states this default as a written-out number; change both
    // together.
    double maxDistance = 0.22;
    if (const auto text = invocation.option(QStringLiteral("max-distance"))) {
        const auto value = parseNumber(*text);
        if (!value || *value < 0) {
            return invocation.usage(QStringLiteral("--max-distance needs a number of 0 or more"));
        }
        maxDistance = *value;
    }
    const auto near = invocation.option(QStringLiteral("near"));
    // Parsed here just to refuse a bad colour early. The library is given the text, not the parsed
    // colour.
    if (near && !DesignRGBColor::fromHex(*near)) {
        return invocation.usage(QStringLiteral("--near needs a colour such as #FF6B9D"));
    }
    const auto library = engine(invocation);
    if (!library) {
        return failure;
    }
    const std::vector<DesignAssetItem> found =
        library->filter(invocation.option(QStringLiteral("query")).value_or(QString()),
                        invocation.option(QStringLiteral("tag")), format, near, maxDistance);
    // The matches are held in memory, so unlike assetsList this can check the read before printing
    // and show nothing from a broken one.
    if (!readHeld(invocation, *library)) {
        return failure;
    }
    printItems(invocation, found);
    return success;
}

int assetsSimilar(const Invocation& invocation)
{
    // first() needs a non-empty list. The command's entry in assetCommands asks for exactly one
    // argument, and this relies on it.
    const auto id = idArgument(invocation, invocation.positionals.first());
    if (!id) {
        return usageError;
    }
    int limit = 16;
    if (const auto text = invocation.option(QStringLiteral("limit"))) {
        const auto value = parseInteger(*text);
        if (!value) {
            return invocation.usage(QStringLiteral("--limit needs a whole number"));
        }
        // Clamped while still 64 bits wide, because a plain cast could turn a huge number into an
        // unrelated one. 5000000000 becomes 100000, and -7 becomes -1, so the library sees a
        // single negative value.
        limit = static_cast<int>(std::clamp<qint64>(*value, -1, 100000));
    }
    const auto library = engine(invocation);
    if (!library) {
        return failure;
    }
    // Without this check an unknown id could look like an asset that has nothing similar to it.
    if (!findItem(*library, *id)) {
        return invocation.fail(QStringLiteral("no asset has the id %1").arg(invocation.positionals.first()));
    }
    const auto matches = library->findVisuallySimilar(*id, limit);
    if (!readHeld(invocation, *library)) {
        return failure;
    }
    if (invocation.json()) {
        QJsonArray array;
        // JSON carries the raw distance next to the percentage, so scripts can apply a threshold
        // of their own; the text form below shows a percentage without decimals.
        for (const AssetSimilarityMatch& match : matches) {
            array.append(QJsonObject{{QStringLiteral("asset"), itemJson(match.asset)},
                                     {QStringLiteral("distance"), static_cast<double>(match.distance)},
                                     {QStringLiteral("usedVisionAI"), match.usedVisionAI},
                                     {QStringLiteral("similarityPercent"), match.similarityPercent()}});
        }
        invocation.printJson(array);
        return success;
    }
    for (const AssetSimilarityMatch& match : matches) {
        // "print" is padded to the seven letters of "palette", so the names after it line up.
        invocation.out << QString::number(match.similarityPercent(), 'f', 0) << "%  "
                       << (match.usedVisionAI ? "print  " : "palette") << "  " << printable(match.asset.name) << "  "
                       << printable(match.asset.filePath) << '\n';
    }
    return success;
}

int assetsDuplicates(const Invocation& invocation)
{
    const auto library = engine(invocation);
    if (!library) {
        return failure;
    }
    // A bare switch here, whereas for filter the option of the same name takes a colour.
    const bool near = invocation.flag(QStringLiteral("near"));
    const auto matches = library->findDuplicates(near);
    if (!readHeld(invocation, *library)) {
        return failure;
    }
    if (invocation.json()) {
        QJsonArray array;
        for (const AssetDuplicateMatch& match : matches) {
            array.append(QJsonObject{{QStringLiteral("first"), itemJson(match.first)},
                                     {QStringLiteral("second"), itemJson(match.second)},
                                     {QStringLiteral("distance"), static_cast<double>(match.distance)},
                                     {QStringLiteral("exact"), match.exact}});
        }
        invocation.printJson(array);
        return success;
    }
    for (const AssetDuplicateMatch& match : matches) {
        // Both labels are ten characters wide, which keeps the paths in one column: "exact" has
        // five spaces after it, and a distance of 0.05 is written "near 0.050".
        invocation.out << (match.exact ? QStringLiteral("exact     ")
                                       : QStringLiteral("near %1").arg(static_cast<double>(match.distance), 0, 'f', 3))
                       << "  " << printable(match.first.filePath) << "  " << printable(match.second.filePath) << '\n';
    }
    return success;
}

// Written by the signal handler and read by the progress callback. volatile sig_atomic_t is the
// type the language allows a handler to write, and volatile keeps the read in the callback from
// being optimised away. It is a global because a handler cannot be given other data.
volatile std::sig_atomic_t interruptRequested = 0;

int assetsReprint(const Invocation& invocation)
{
    const auto library = engine(invocation);
    if (!library) {
        return failure;
    }
    // Ctrl-C or a TERM stops after the files in hand, saving them: the next run goes on from there.
    interruptRequested = 0;
    // The empty braces zero the structure, so no flags are set. In particular SA_RESTART is off,
    // and a blocking system call that a signal interrupts may return with EINTR.
    struct sigaction stop
    {
    };
    // The lambda has to stay without captures, or it would not convert to the plain function
    // pointer that sa_handler is. It does nothing but set the flag, since very little is allowed
    // inside a handler.
    stop.sa_handler = [](int) { interruptRequested = 1; };
    struct sigaction previousInt
    {
    };
    struct sigaction previousTerm
    {
    };
    // The former handlers are kept so they can be put back after the run. While these are in place
    // a second Ctrl-C sets the same flag again and does not end the process.
    sigaction(SIGINT, &stop, &previousInt);
    sigaction(SIGTERM, &stop, &previousTerm);
    if (const int stale = library->stalePrintCount(); stale > 0) {
        invocation.err << "zorvdesign-cli: printing " << stale << (stale == 1 ? " asset" : " assets") << " again\n";
        invocation.err.flush();
    }
    QElapsedTimer sinceReport;
    sinceReport.start();
    // Called with the progress so far, and its return value decides whether to go on: false once a
    // signal has come. Lines are at least half a second apart, except the last, which is printed
    // regardless. If 3 of 900 are done after 120 ms, nothing is printed yet.
    const auto report = library->reprintStalePrints([&](int done, int total) {
        if (done == total || sinceReport.hasExpired(500)) {
            invocation.err << "zorvdesign-cli: " << done << " of " << total << '\n';
            invocation.err.flush();
            sinceReport.restart();
        }
        return interruptRequested == 0;
    });
    // Restored before the result is looked at, so the error return below leaves the old handlers
    // in place too, and Ctrl-C acts as before during the output.
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    // An error here is about the run as a whole. Files that could not be printed again are listed
    // in report->failed and do not stop the others.
    if (!report) {
        return invocation.fail(report.error().errorDescription());
    }
    for (const AssetLibraryError& error : report->failed) {
        invocation.err << "zorvdesign-cli: " << printable(error.errorDescription()) << '\n';
    }
    if (report->remaining > 0) {
        invocation.err << "zorvdesign-cli: stopped with " << report->remaining << " left; run it again to go on\n";
    }
    // Made an int once, for the JSON value and the comparisons: QJsonValue has no constructor that
    // takes a size_t unambiguously.
    const int failed = static_cast<int>(report->failed.size());
    if (invocation.json()) {
        invocation.printJson(QJsonObject{{QStringLiteral("reprinted"), report->reprinted},
                                         {QStringLiteral("failed"), failed},
                                         {QStringLiteral("remaining"), report->remaining}});
    } else {
        invocation.out << report->reprinted << (report->reprinted == 1 ? " asset" : " assets") << " printed again";
        if (failed > 0) {
            invocation.out << "; " << failed << (failed == 1 ? " file" : " files")
                           << " could not be read and keep the old print";
        }
        invocation.out << '\n';
    }
    // The conditional covers the whole "or". With 8 assets reprinted, 1 failed and 1 remaining the
    // exit is failure, although the 8 are done.
    return failed > 0 || report->remaining > 0 ? failure : success;
}

// The body of both tag and untag, which differ in one library call. Positional 0 is the id and 1
// the tag; the entries in assetCommands ask for exactly two, so at() stays in range.
int editTag(const Invocation& invocation, bool add)
{
    const auto id = idArgument(invocation, invocation.positionals.at(0));
    if (!id) {
        return usageError;
    }
    const auto library = engine(invocation);
    if (!library) {
        return failure;
    }
    if (!findItem(*library, *id)) {
        return invocation.fail(QStringLiteral("no asset has the id %1").arg(invocation.positionals.at(0)));
    }
    // The library takes the tag first and the id second, the reverse of the command line.
    const auto edited = add ? library->addTag(invocation.positionals.at(1), *id)
                            : library->removeTag(invocation.positionals.at(1), *id);
    if (!edited) {
        return invocation.fail(edited.error().errorDescription());
    }
    // Another process may have removed the asset between the check and the edit.
    const auto item = findItem(*library, *id);
    if (!item) {
        return invocation.fail(QStringLiteral("no asset has the id %1").arg(invocation.positionals.at(0)));
    }
    // The tags come from the item read after the edit, so this is what the library now holds and
    // not an echo of the argument.
    invocation.out << item->tags.join(QStringLiteral(", ")) << '\n';
    return success;
}

// Looks the id up first so that an unknown one is an error with a message. Success prints nothing.
int assetsRemove(const Invocation& invocation)
{
    const auto id = idArgument(invocation, invocation.positionals.first());
    if (!id) {
        return usageError;
    }
    const auto library = engine(invocation);
    if (!library) {
        return failure;
    }
    if (!findItem(*library, *id)) {
        return invocation.fail(QStringLiteral("no asset has the id %1").arg(invocation.positionals.first()));
    }
    const auto removed = library->removeAsset(*id);
    if (!removed) {
        return invocation.fail(removed.error().errorDescription());
    }
    return success;
}

// One tag to a line, so the output can be piped. A library without tags prints nothing and still
// succeeds.
int assetsTags(const Invocation& invocation)
{
    const auto library = engine(invocation);
    if (!library) {
        return failure;
    }
    for (const QString& tag : library->allTags()) {
        invocation.out << tag << '\n';
    }
    return success;
}

int assetsSVG(const Invocation& invocation)
{
    const auto id = idArgument(invocation, invocation.positionals.first());
    if (!id) {
        return usageError;
    }
    const auto library = engine(invocation);
    if (!library) {
        return failure;
    }
    const auto item = findItem(*library, *id);
    // An unknown id and an asset whose markup cannot be had both end as an empty markup, which is
    // why the one message below is worded to fit either.
    const auto markup = item ? library->readSVGMarkup(*item) : std::nullopt;
    if (!markup) {
        return invocation.fail(
            QStringLiteral("no readable SVG asset has the id %1").arg(invocation.positionals.first()));
    }
    // Written as it is, with no newline added, so redirecting the output to a file adds nothing to
    // the markup.
    invocation.out << *markup;
    return success;
}

} // namespace

// The table that ties command names to the functions above. An entry gives, in order: group, name,
// arguments, help, switches without a value, options with a value, least and greatest number of
// positionals (-1 for no upper limit), and the function. The order matters because the fields are
// filled by position. A function's flag() and option() calls must agree with the two lists: "near"
// is an option for filter and a switch for duplicates.
std::vector<Command> assetCommands()
{
    const QString group = QStringLiteral("assets");
    // The lists shared by several entries: json goes where switches are expected and dir where
    // options with a value are. An entry with empty braces for its switches, such as tag or svg,
    // offers no JSON output.
    const QStringList json{QStringLiteral("json")};
    const QStringList dir{QStringLiteral("dir")};
    return {
        {group,
         QStringLiteral("import"),
         QStringLiteral("PATH... [--dir DIR] [--tags a,b] [--no-vision] [--json]"),
         QStringLiteral("Import files, and folders recursively (250 files at most each); exit 1 if any file failed."),
         {QStringLiteral("json"), QStringLiteral("no-vision")},
         {QStringLiteral("dir"), QStringLiteral("tags")},
         1,
         -1,
         assetsImport},
        {group, QStringLiteral("list"), QStringLiteral("[--dir DIR] [--json]"),
         QStringLiteral("Every asset, newest first."), json, dir, 0, 0, assetsList},
        {group,
         QStringLiteral("filter"),
         QStringLiteral("[--query Q] [--tag T] [--format F] [--near HEX] [--max-distance D] [--json] [--dir DIR]"),
         QStringLiteral("Search by text, tag, format and colour proximity (default distance 0.22)."),
         json,
         {QStringLiteral("query"), QStringLiteral("tag"), QStringLiteral("format"), QStringLiteral("near"),
          QStringLiteral("max-distance"), QStringLiteral("dir")},
         0,
         0,
         assetsFilter},
        {group,
         QStringLiteral("similar"),
         QStringLiteral("ID [--limit N] [--json] [--dir DIR]"),
         QStringLiteral("Assets ranked by visual similarity to one (default 16)."),
         json,
         {QStringLiteral("limit"), QStringLiteral("dir")},
         1,
         1,
         assetsSimilar},
        {group,
         QStringLiteral("duplicates"),
         QStringLiteral("[--near] [--json] [--dir DIR]"),
         QStringLiteral("Pairs of assets with the same file content, and with --near pictures whose prints are within "
                        "%1 of each other (re-encodes, resizes, light edits), exact pairs first, then "
                        "the closest; each pair in list order (newest first).")
             .arg(static_cast<double>(AssetDuplicateFinder::defaultNearDistance)),
         {QStringLiteral("json"), QStringLiteral("near")},
         dir,
         0,
         0,
         assetsDuplicates},
        {group, QStringLiteral("reprint"), QStringLiteral("[--dir DIR] [--json]"),
         QStringLiteral(
             "Print again, from their files, assets whose feature print an older version made; progress on "
             "stderr; an interrupted run keeps what it did and the next goes on; exit 1 if a file could not be "
             "read or the run was stopped."),
         json, dir, 0, 0, assetsReprint},
        {group,
         QStringLiteral("tag"),
         QStringLiteral("ID TAG [--dir DIR]"),
         QStringLiteral("Add a tag to an asset."),
         {},
         dir,
         2,
         2,
         [](const Invocation& i) { return editTag(i, true); }},
        {group,
         QStringLiteral("untag"),
         QStringLiteral("ID TAG [--dir DIR]"),
         QStringLiteral("Remove a tag (any letter case) from an asset."),
         {},
         dir,
         2,
         2,
         [](const Invocation& i) { return editTag(i, false); }},
        {group,
         QStringLiteral("remove"),
         QStringLiteral("ID [--dir DIR]"),
         QStringLiteral("Remove an asset from the library (the file stays)."),
         {},
         dir,
         1,
         1,
         assetsRemove},
        {group,
         QStringLiteral("tags"),
         QStringLiteral("[--dir DIR]"),
         QStringLiteral("Every tag in use, sorted."),
         {},
         dir,
         0,
         0,
         assetsTags},
        {group,
         QStringLiteral("svg"),
         QStringLiteral("ID [--dir DIR]"),
         QStringLiteral("The markup of an SVG asset."),
         {},
         dir,
         1,
         1,
         assetsSVG},
    };
}

} // namespace Cli
