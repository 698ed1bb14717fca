// text resolve|match|coverage, log write|tail|clear, version, release-log (feedback-url opens a browser:
// FeedbackCommand.cpp)

#include "CliKit.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"
#include "ZorvKit/Utilities/ZorvReleaseLog.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Cli {
namespace {

// Commands for interface texts, the runtime log, the version and the release history. The text
// commands build a localization store from the --packs folders and ask it for a translation or for
// the gaps in a language. The log commands share the helper below, which makes a fresh logger for
// the application's name and the --dir option, so nothing is kept between calls. The release
// history is read from a file under a size limit, parsed, and printed in the chosen language.
// Where --json is offered, it replaces the readable text with a JSON form of the result.
std::unique_ptr<ZorvAppLogger> logger(const Invocation& invocation)
{
    return std::make_unique<ZorvAppLogger>(appName, invocation.option(QStringLiteral("dir")));
}

int textResolve(const Invocation& invocation)
{
    ZorvLanguage language = ZorvLanguage::en;
    // The absence of --lang has to be caught here, because languageOption also serves commands
    // where the option may be left out. Without this test the text would be resolved in English,
    // the starting value above.
    if (!invocation.option(QStringLiteral("lang"))) {
        return invocation.usage(QStringLiteral("text resolve needs --lang CODE"));
    }
    if (!languageOption(invocation, language)) {
        return usageError;
    }
    const auto en = invocation.option(QStringLiteral("en"));
    if (!en) {
        return invocation.usage(QStringLiteral("text resolve needs --en TEXT"));
    }
    // --packs may be repeated, so the whole list of values is passed instead of a single one.
    const ZorvLocalizationStore store(invocation.options.value(QStringLiteral("packs")));
    // The two optional texts are handled differently: a missing key stays an empty optional, while
    // a missing Turkish text becomes an empty string.
    invocation.out << store.resolve(invocation.option(QStringLiteral("key")), *en,
                                    invocation.option(QStringLiteral("tr")).value_or(QString()), language)
                   << '\n';
    return success;
}

// The text catalogue beside the packs: the first catalogue.json in the store's folders.
std::optional<QJsonArray> textCatalogue(const ZorvLocalizationStore& store, const Invocation& invocation)
{
    // Paths given with --catalogue come first, so they win over a catalogue.json found in the
    // store's folders.
    QStringList candidates = invocation.options.value(QStringLiteral("catalogue"));
    for (const QString& folder : store.candidateDirectories()) {
        candidates.append(QDir(folder).filePath(QStringLiteral("catalogue.json")));
    }
    for (const QString& path : candidates) {
        // A file that cannot be read within 16 MiB, or that holds no array under "entries", is
        // passed over and the next candidate is tried. That goes for a path from --catalogue too.
        if (const auto data = ZorvBoundedFile::read(path, 16 * 1024 * 1024)) {
            const QJsonDocument document = QJsonDocument::fromJson(*data);
            // Invalid JSON needs no test of its own: the document is then empty, its object has no
            // "entries", and the check fails.
            if (document.object().value(u"entries").isArray()) {
                return document.object().value(u"entries").toArray();
            }
        }
    }
    return std::nullopt;
}

// Compares the catalogue with what the language's packs hold, collects the uncovered entries, and
// works out the covered number by subtraction.
int textCoverage(const Invocation& invocation)
{
    ZorvLanguage language = ZorvLanguage::en;
    // As in textResolve, a missing --lang must stop here, or the report would quietly be about
    // English.
    if (!invocation.option(QStringLiteral("lang"))) {
        return invocation.usage(QStringLiteral("text coverage needs --lang CODE"));
    }
    if (!languageOption(invocation, language)) {
        return usageError;
    }
    const ZorvLocalizationStore store(invocation.options.value(QStringLiteral("packs")));
    const auto entries = textCatalogue(store, invocation);
    if (!entries) {
        return invocation.fail(QStringLiteral("no text catalogue (catalogue.json) found"));
    }
    // English and Turkish come from the literals and lack nothing.
    const bool fromLiterals = language == ZorvLanguage::en || language == ZorvLanguage::tr;
    // The catalog is dereferenced only when fromLiterals is false, because the condition in the
    // loop short-circuits for English and Turkish.
    const auto catalog = store.catalog(language);
    QJsonArray missing;
    for (const QJsonValue& value : *entries) {
        const QJsonObject entry = value.toObject();
        const QString en = entry.value(u"en").toString();
        // Templates are looked up among the patterns, where being present is enough. Other kinds
        // are looked up among the strings, where an empty translation counts as missing, just like
        // an absent one.
        const bool covered =
            fromLiterals || (entry.value(u"kind").toString() == u"template" ? catalog->patterns.contains(en)
                                                                            : !catalog->strings.value(en).isEmpty());
        if (!covered) {
            missing.append(QJsonObject{{QStringLiteral("en"), en}, {QStringLiteral("kind"), entry.value(u"kind")}});
        }
    }
    // Counts catalogue entries, not distinct texts, so a text listed twice counts twice. With 200
    // entries and 3 missing, 197 are reported as covered.
    const qsizetype total = entries->size();
    if (invocation.flag(QStringLiteral("json"))) {
        invocation.out << QJsonDocument(QJsonObject{{QStringLiteral("language"), language.rawValue()},
                                                    {QStringLiteral("entries"), total},
                                                    {QStringLiteral("covered"), total - missing.size()},
                                                    {QStringLiteral("missing"), missing}})
                              .toJson(QJsonDocument::Indented);
        // Gaps do not change the exit status; a script that wants to react to them has to read the
        // counts.
        return success;
    }
    // The gaps are listed first and the totals last, so the result stays in view at the end of a
    // long list.
    for (const QJsonValue& item : missing) {
        invocation.out << "missing " << item.toObject().value(u"kind").toString() << ": "
                       << item.toObject().value(u"en").toString() << '\n';
    }
    invocation.out << language.rawValue() << ": " << (total - missing.size()) << " of " << total
                   << " catalogue entries\n";
    return success;
}

// Prints the raw value of the matched language, which may differ from the tag that was typed. No
// match is a failure, not a usage error, because the command itself was well formed.
int textMatch(const Invocation& invocation)
{
    const auto language = ZorvLanguage::match(invocation.positionals.first());
    if (!language) {
        return invocation.fail(
            QStringLiteral("no interface language matches \"%1\"").arg(invocation.positionals.first()));
    }
    invocation.out << language->rawValue() << '\n';
    return success;
}

int logWrite(const Invocation& invocation)
{
    // Lowering the case first lets WARN and Warn pass as warn.
    const auto level = ZorvLogLevelCases::fromRawValue(invocation.positionals.at(0).toLower());
    if (!level) {
        return invocation.usage(QStringLiteral("LEVEL must be debug, info, warn or error"));
    }
    const auto log = logger(invocation);
    // The message is a single positional argument, so text with spaces has to be quoted in the
    // shell; the table allows exactly three positionals.
    if (!log->log(*level, invocation.positionals.at(1), invocation.positionals.at(2))) {
        return invocation.fail(QStringLiteral("could not write the log entry to %1").arg(log->currentLogFileURL()));
    }
    return success;
}

int logTail(const Invocation& invocation)
{
    // The number of entries shown when --limit is absent.
    int limit = 120;
    if (const auto text = invocation.option(QStringLiteral("limit"))) {
        const auto value = parseInteger(*text);
        // The range is checked on the wide integer before the cast below. A value beyond the range
        // of int would otherwise change when narrowed; 1000000 fits.
        if (!value || *value < 1 || *value > 1000000) {
            return invocation.usage(QStringLiteral("--limit needs a positive whole number"));
        }
        limit = static_cast<int>(*value);
    }
    ZorvLogLevel minimum = ZorvLogLevel::debug;
    if (const auto text = invocation.option(QStringLiteral("level"))) {
        const auto value = ZorvLogLevelCases::fromRawValue(text->toLower());
        if (!value) {
            return invocation.usage(QStringLiteral("--level must be debug, info, warn or error"));
        }
        minimum = *value;
    }
    const auto log = logger(invocation);
    // Both forms use the same limit and minimum level but take different routes: JSON is built
    // from the entries in the order the logger returns them, while the text comes ready-made from
    // the logger.
    if (invocation.json()) {
        QJsonArray entries;
        for (const ZorvLogEntry& entry : log->recentEntries(limit, minimum)) {
            entries.append(entry.toJson());
        }
        invocation.printJson(entries);
        return success;
    }
    const QString text = log->exportPlainText(limit, minimum);
    // An empty result prints nothing at all, instead of a stray blank line.
    if (!text.isEmpty()) {
        invocation.out << text << '\n';
    }
    return success;
}

int logClear(const Invocation& invocation)
{
    // The temporary logger lives until the end of this statement, so clear() runs before it is
    // destroyed.
    logger(invocation)->clear();
    return success;
}

// The JSON form separates the version, build number and tag for scripts, while the text form is
// the application's name followed by the detailed display string.
int version(const Invocation& invocation)
{
    const ZorvAppVersion current = ZorvAppVersion::current();
    if (invocation.json()) {
        invocation.printJson(QJsonObject{{QStringLiteral("shortVersion"), current.shortVersion},
                                         {QStringLiteral("buildNumber"), current.buildNumber},
                                         {QStringLiteral("tag"), current.tag()},
                                         {QStringLiteral("detailedDisplay"), current.detailedDisplay()}});
        return success;
    }
    invocation.out << appName << ' ' << current.detailedDisplay() << '\n';
    return success;
}

int releaseLog(const Invocation& invocation)
{
    // English applies when --lang is absent; unlike the text commands, this one does not insist on
    // the option.
    ZorvLanguage language = ZorvLanguage::en;
    if (!languageOption(invocation, language)) {
        return usageError;
    }
    const QString path = invocation.positionals.first();
    // The size limit belongs to the reader, so the command and the parser agree on how large a
    // history may be.
    const auto data = ZorvBoundedFile::read(path, ZorvReleaseLogReader::maxFileBytes);
    if (!data) {
        return invocation.fail(data.error().message);
    }
    int parsed = 0;
    const auto records = ZorvReleaseLogReader::parse(*data, invocation.option(QStringLiteral("app")), &parsed);
    // The parsed count is tested instead of the result list because --app may filter out
    // everything: a valid history without that application is then an empty result, not an error.
    // A blank file passes as well and gives an empty list, while other text without a single
    // record is refused.
    if (parsed == 0 && !data->trimmed().isEmpty()) {
        return invocation.fail(QStringLiteral("%1 holds no release record (one JSON object per line)").arg(path));
    }
    if (invocation.json()) {
        QJsonArray array;
        for (const ZorvReleaseLogRecord& record : records) {
            // Starts from the record's own JSON and adds the derived values, with summary and
            // details in the chosen language. Inserting replaces a key of the same name, so these
            // values win over any the record already has.
            QJsonObject object = record.toJson();
            object.insert(QStringLiteral("id"), record.id());
            object.insert(QStringLiteral("shortDate"), record.shortDate());
            object.insert(QStringLiteral("localizedSummary"), record.localizedSummary(language));
            object.insert(QStringLiteral("localizedDetails"),
                          QJsonArray::fromStringList(record.localizedDetails(language)));
            array.append(object);
        }
        invocation.printJson(array);
        return success;
    }
    for (const ZorvReleaseLogRecord& record : records) {
        // A record with version 1.4 and build 12 starts with "v1.4  Build 12", followed by the
        // bump kind and section joined by a slash, then the short date. The summary goes on an
        // indented line of its own.
        invocation.out << 'v' << record.toVersion << "  Build " << record.toBuild << " · " << record.bumpKind << '/'
                       << record.section << "  " << record.shortDate() << '\n'
                       << "  " << record.localizedSummary(language) << '\n';
        // One indented bullet for each detail; a record without details ends after its summary.
        for (const QString& detail : record.localizedDetails(language)) {
            invocation.out << "  - " << detail << '\n';
        }
    }
    return success;
}

} // namespace

// An empty verb marks a command of one word, such as version. Handlers that index their
// positionals depend on the counts given here: three for log write, one for text match and
// release-log. The dots after --packs in the usage texts say that it may be repeated, which the
// handlers honour by reading the full list of values.
std::vector<Command> kitCommands()
{
    const QStringList json{QStringLiteral("json")};
    const QStringList dir{QStringLiteral("dir")};
    return {
        {QStringLiteral("text"),
         QStringLiteral("resolve"),
         QStringLiteral("--lang CODE --en TEXT [--tr TEXT] [--key KEY] [--packs DIR]..."),
         QStringLiteral("The interface text for a language; each --packs folder is searched before all others."),
         {},
         {QStringLiteral("lang"), QStringLiteral("en"), QStringLiteral("tr"), QStringLiteral("key"),
          QStringLiteral("packs")},
         0,
         0,
         textResolve},
        {QStringLiteral("text"),
         QStringLiteral("coverage"),
         QStringLiteral("--lang CODE [--packs DIR]... [--catalogue FILE] [--json]"),
         QStringLiteral("The text catalogue's entries the language's packs lack, and how many they cover."),
         json,
         {QStringLiteral("lang"), QStringLiteral("packs"), QStringLiteral("catalogue")},
         0,
         0,
         textCoverage},
        {QStringLiteral("text"),
         QStringLiteral("match"),
         QStringLiteral("TAG"),
         QStringLiteral("The interface language a language tag names (exit 1 for none)."),
         {},
         {},
         1,
         1,
         textMatch},
        {QStringLiteral("log"),
         QStringLiteral("write"),
         QStringLiteral("LEVEL CATEGORY MESSAGE [--dir DIR]"),
         QStringLiteral("Append an entry to the runtime log (secrets are masked)."),
         {},
         dir,
         3,
         3,
         logWrite},
        {QStringLiteral("log"),
         QStringLiteral("tail"),
         QStringLiteral("[--limit N] [--level L] [--json] [--dir DIR]"),
         QStringLiteral("The newest log entries as plain text (oldest first), or as JSON (newest first)."),
         json,
         {QStringLiteral("limit"), QStringLiteral("level"), QStringLiteral("dir")},
         0,
         0,
         logTail},
        {QStringLiteral("log"),
         QStringLiteral("clear"),
         QStringLiteral("[--dir DIR]"),
         QStringLiteral("Delete the log file and its rotated copies."),
         {},
         dir,
         0,
         0,
         logClear},
        {QStringLiteral("version"),
         {},
         QStringLiteral("[--json]"),
         QStringLiteral("The application's version and build."),
         json,
         {},
         0,
         0,
         version},
        {QStringLiteral("release-log"),
         {},
         QStringLiteral("FILE [--app NAME] [--lang CODE] [--json]"),
         QStringLiteral("Release history records, newest first, in a language."),
         json,
         {QStringLiteral("app"), QStringLiteral("lang")},
         1,
         1,
         releaseLog},
    };
}

} // namespace Cli
