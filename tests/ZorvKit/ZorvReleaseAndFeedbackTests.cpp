/*
 * Covers what the application says about its own releases and where it sends feedback. A version
 * is put together from raw values with fallbacks, a release log is read line by line into records
 * that choose a language for their texts, and a feedback address is built from language, version
 * and base address. Two tests change environment variables, which the whole process shares, so
 * they put them back or unset them when done.
 */
#include "ZorvKit/Localization/ZorvLocalizationStore.h"
#include "ZorvKit/Utilities/ZorvBuildInfo.h"
#include "ZorvKit/Utilities/ZorvFeedbackService.h"
#include "ZorvKit/Utilities/ZorvReleaseLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

TEST(ZorvAppVersion, FallbacksAndDisplay)
{
    // The first value is trimmed and kept, so the fallback "1.0.0" goes unused. The build is empty
    // and takes its fallback "100".
    const ZorvAppVersion version = ZorvAppVersion::fromValues(QStringLiteral(" 2.0.1 "), QString(), "1.0.0", "100");
    EXPECT_EQ(version, (ZorvAppVersion{"2.0.1", "100"}));
    EXPECT_EQ(version.tag(), QStringLiteral("v2.0.1"));
    EXPECT_EQ(version.detailedDisplay(), QStringLiteral("v2.0.1 (100)"));
    EXPECT_EQ(ZorvAppVersion::current().shortVersion, QStringLiteral(ZORV_VERSION));
}

TEST(ZorvReleaseLog, ReadsNewestFirstAndSkipsBadLines)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("release-log.jsonl"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The JSON delimiter is needed because "First (en)" contains a closing bracket followed by a
    // quote, which would end a plain raw string. Each line is parsed by itself, so a bad one costs
    // only its own record.
    file.write(
        R"JSON({"timestamp":"2026-11-01T10:00:00Z","app":"ZorvDesign","toVersion":"1.0.0","toBuild":100,"summary":"First","details":["a"],"summary_i18n":{"pt-BR":"Primeiro","en":"First (en)"},"details_i18n":{"de":["Erste"]}}
{"summary": broken}
{"summary":"Only a summary"}
{"timestamp":"2026-12-01T10:00:00Z","app":"zorvdesign","toVersion":"1.1.0","toBuild":"110"}
{"timestamp":"2026-12-02T10:00:00Z","app":"ZorvColor","toVersion":"3.0.0","toBuild":300,"summary":"Other app"}
)JSON");
    file.close();

    const auto all = ZorvReleaseLogReader::load(path);
    ASSERT_EQ(all.size(), 3u) << "the syntax error and the text build number are skipped";
    // The line without a timestamp comes out between the two dated ones, so the order is the
    // file's lines reversed and not a sort by date.
    EXPECT_EQ(all[0].summary, QStringLiteral("Other app"));
    EXPECT_EQ(all[1].summary, QStringLiteral("Only a summary"));
    EXPECT_EQ(all[1].toBuild, 0);
    EXPECT_TRUE(all[1].app.isEmpty());

    // The application name is compared without regard to case. The record with no application is
    // left out here, though the unfiltered load keeps it.
    const auto mine = ZorvReleaseLogReader::load(path, QStringLiteral("ZORVDESIGN"));
    ASSERT_EQ(mine.size(), 1u);
    const ZorvReleaseLogRecord& first = mine[0];
    EXPECT_EQ(first.id(), QStringLiteral("2026-11-01T10:00:00Z-ZorvDesign-1.0.0-100"));
    EXPECT_EQ(first.shortDate(), QStringLiteral("2026-11-01"));
    // European Portuguese has no entry and takes the Brazilian one. French has neither its own nor
    // a related entry, so it gets the "en" entry before the plain summary.
    EXPECT_EQ(first.localizedSummary(ZorvLanguage::ptPT), QStringLiteral("Primeiro"));
    EXPECT_EQ(first.localizedSummary(ZorvLanguage::fr), QStringLiteral("First (en)"));
    EXPECT_EQ(first.localizedDetails(ZorvLanguage::de), QStringList{"Erste"});
    // The translated details hold only German, without an "en" entry, so the record's plain
    // details are returned.
    EXPECT_EQ(first.localizedDetails(ZorvLanguage::ja), QStringList{"a"});
    ZorvReleaseLogRecord bare;
    bare.summary = QStringLiteral("plain");
    EXPECT_EQ(bare.localizedSummary(ZorvLanguage::ptPT), QStringLiteral("plain"));

    // A file that does not exist gives an empty list, just like a log without records.
    EXPECT_TRUE(ZorvReleaseLogReader::load(QDir(dir.path()).filePath("missing.jsonl")).empty());
}

// A release without its own translation takes the language pack's: the summary, and the details
// only when every one of them is translated.
TEST(ZorvReleaseLog, PackTranslationsStandInForMissingOnes)
{
    QTemporaryDir dir;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    const QString custom = ZorvLocalizationStore::customLanguagePacksDirectory();
    QDir().mkpath(custom);
    QFile pack(QDir(custom).filePath(QStringLiteral("fr.json")));
    ASSERT_TRUE(pack.open(QIODevice::WriteOnly));
    pack.write(R"({"strings":{"Zorv release fixture":"Version d'essai","Detail one":"Détail un"}})");
    pack.close();
    // The shared store outlives single tests and may already hold a French catalog, so it has to
    // reload once the variable and the file are both in place.
    ZorvLocalizationStore::shared().reloadCatalogs();

    ZorvReleaseLogRecord record;
    record.summary = QStringLiteral("Zorv release fixture");
    record.details = {QStringLiteral("Detail one"), QStringLiteral("Detail two")};
    EXPECT_EQ(record.localizedSummary(ZorvLanguage::fr), QStringLiteral("Version d'essai"));
    EXPECT_EQ(record.localizedDetails(ZorvLanguage::fr), record.details) << "half translated stays English";
    EXPECT_EQ(record.localizedSummary(ZorvLanguage::en), record.summary);
    record.details = {QStringLiteral("Detail one")};
    EXPECT_EQ(record.localizedDetails(ZorvLanguage::fr), QStringList{QStringLiteral("Détail un")});
    // The record's own translation now wins over the pack's, which still has one for the same
    // summary.
    record.summaryI18n.insert(QStringLiteral("fr"), QStringLiteral("Sa propre traduction"));
    EXPECT_EQ(record.localizedSummary(ZorvLanguage::fr), QStringLiteral("Sa propre traduction"));

    // The variable goes back first, so that the reload drops the temporary pack and later catalogs
    // are looked for in the usual folders.
    qputenv("XDG_DATA_HOME", previous);
    ZorvLocalizationStore::shared().reloadCatalogs();
}

namespace {

QUrlQuery query(const QUrl& url)
{
    return QUrlQuery(url);
}

} // namespace

TEST(ZorvFeedbackService, AddressForEachLanguageAndOverride)
{
    // A value left in the environment would replace the default base address that the first checks
    // expect.
    qunsetenv("CORVANE_FEEDBACK_BASE_URL");
    const ZorvAppVersion version{QStringLiteral("1.0.0"), QStringLiteral("100")};
    const auto german =
        ZorvFeedbackService::webFeedbackURL("ZorvDesign", version, ZorvFeedbackKind::feature, ZorvLanguage::de);
    ASSERT_TRUE(german.has_value());
    EXPECT_EQ(german->toString(QUrl::RemoveQuery), QStringLiteral("https://corvane.com/de/feedback"));
    const QUrlQuery items = query(*german);
    // The five items are type, source, os, app and version. The system description is compared
    // fully decoded, since it may contain characters that a query stores encoded.
    EXPECT_EQ(items.queryItems(QUrl::FullyDecoded).size(), 5);
    EXPECT_EQ(items.queryItems().at(0).first, QStringLiteral("type"));
    EXPECT_EQ(items.queryItemValue("type"), QStringLiteral("feature"));
    EXPECT_EQ(items.queryItemValue("source"), QStringLiteral("desktop_app"));
    EXPECT_EQ(items.queryItemValue("os", QUrl::FullyDecoded), ZorvFeedbackService::currentOSDescription());
    EXPECT_EQ(items.queryItemValue("app"), QStringLiteral("zorvdesign"));
    EXPECT_EQ(items.queryItemValue("version"), QStringLiteral("1.0.0"));

    // The base address passed in loses its outer white space and its final slash before the path
    // is added. Turkish has a translated page name as well as its own language folder.
    const auto turkish = ZorvFeedbackService::webFeedbackURL(
        "ZorvDesign", version, ZorvFeedbackKind::newApp, ZorvLanguage::tr, QStringLiteral("  https://example.org/ \n"));
    EXPECT_EQ(turkish->toString(QUrl::RemoveQuery), QStringLiteral("https://example.org/tr/geri-bildirim"));
    EXPECT_EQ(query(*turkish).queryItemValue("type"), QStringLiteral("new_app"));

    // A name made only of punctuation leaves nothing to send as app, and the version is empty.
    // Both items are then left out of the query instead of being sent without a value.
    const auto brazil =
        ZorvFeedbackService::webFeedbackURL("!!!", ZorvAppVersion{}, ZorvFeedbackKind::bug, ZorvLanguage::ptBR);
    EXPECT_EQ(brazil->path(), QStringLiteral("/pt-BR/feedback"));
    EXPECT_FALSE(query(*brazil).hasQueryItem("app"));
    EXPECT_FALSE(query(*brazil).hasQueryItem("version"));

    // The environment supplies the base address when the caller gives none, again without its
    // final slash. An address passed as an argument comes before it.
    qputenv("CORVANE_FEEDBACK_BASE_URL", "http://localhost:8080/");
    EXPECT_EQ(ZorvFeedbackService::resolvedBaseURL(), QStringLiteral("http://localhost:8080"));
    EXPECT_EQ(ZorvFeedbackService::resolvedBaseURL(QStringLiteral("https://a.b")), QStringLiteral("https://a.b"));
    qunsetenv("CORVANE_FEEDBACK_BASE_URL");

    // A base that is no web address gives no result, rather than quietly falling back to the
    // default one.
    EXPECT_FALSE(ZorvFeedbackService::webFeedbackURL("ZorvDesign", version, ZorvFeedbackKind::bug, ZorvLanguage::de,
                                                     QStringLiteral("not a web address"))
                     .has_value());
}
