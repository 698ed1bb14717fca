// The kit's views: the language picker's stored choice, the log viewer's level filter and the
// feedback button.

#include "ZorvKit/Design/ZorvFeedbackButton.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvLanguagePicker.h"
#include "ZorvKit/Design/ZorvVersionAndLogsView.h"
#include "ZorvKit/Design/ZorvVersionBadgeButton.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Picks an entry as a user would. setCurrentIndex alone does not emit activated, which Qt keeps
// for user choices, so the helper emits it by hand. The ASSERT ends only this helper: after a
// missing code the calling test still runs on.
void chooseEntry(ZorvLanguagePicker& picker, const QString& code)
{
    QComboBox* combo = picker.comboBox();
    // The language codes sit in the entries' user data, not in their visible text, so the lookup
    // works whatever language the labels are in. findData gives -1 for an absent code.
    const int index = combo->findData(code);
    ASSERT_GE(index, 0) << code.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

} // namespace

// "System" stays stored as system, and a fresh picker shows the system entry again.
TEST(ZorvLanguagePicker, SystemChoiceSurvivesAReload)
{
    // The current language is static state that outlives a picker, so the test sets a known start
    // value here and puts English back at the end.
    ZorvLanguage::setCurrent(ZorvLanguage::de);
    {
        // The inner scope destroys this picker before the next one is built, so the second can
        // learn the choice only from what was stored.
        ZorvLanguagePicker picker;
        EXPECT_EQ(picker.comboBox()->currentData().toString(), QStringLiteral("de"));
        std::vector<ZorvLanguage> written;
        QObject::connect(&picker, &ZorvLanguagePicker::selectionChanged,
                         [&written](ZorvLanguage language) { written.push_back(language); });
        chooseEntry(picker, ZorvLanguage::systemPreferenceCode);
        // The signal carries the language the system preference resolves to, while the stored code
        // stays "system". Comparing whole vectors also requires exactly one emission for the one
        // choice.
        EXPECT_EQ(written, std::vector<ZorvLanguage>{ZorvLanguage::systemResolved()});
    }
    EXPECT_EQ(ZorvLanguage::storedPreferenceCode(), ZorvLanguage::systemPreferenceCode);
    ZorvLanguagePicker reloaded;
    EXPECT_TRUE(reloaded.isFollowingSystem());
    // The system entry is the first one. Its label goes on after the opening bracket with text
    // that depends on the machine, so only the start is compared below.
    EXPECT_EQ(reloaded.comboBox()->currentIndex(), 0);
    EXPECT_TRUE(reloaded.comboBox()->currentText().startsWith(QStringLiteral("System Language (")));

    chooseEntry(reloaded, QStringLiteral("tr"));
    EXPECT_EQ(ZorvLanguage::storedPreferenceCode(), QStringLiteral("tr"));
    // Built after "tr" was stored, so this picker must both select Turkish and label its system
    // entry in Turkish.
    ZorvLanguagePicker turkish;
    EXPECT_EQ(turkish.comboBox()->currentData().toString(), QStringLiteral("tr"));
    EXPECT_TRUE(turkish.comboBox()->itemText(0).startsWith(QStringLiteral("Sistem Dili (")));
    // The system entry, a divider and every language.
    EXPECT_EQ(turkish.comboBox()->count(), 2 + 37);
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

// WARN+ shows warnings and errors only; clearing empties the list.
TEST(ZorvVersionAndLogsView, LevelFilterAndClear)
{
    // Declared before the logger and therefore destroyed after it: the folder is still there for
    // as long as the logger exists.
    QTemporaryDir folder;
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), folder.path());
    logger.debug(QStringLiteral("d"), QStringLiteral("test"));
    logger.info(QStringLiteral("i"), QStringLiteral("test"));
    logger.warn(QStringLiteral("w"), QStringLiteral("test"));
    logger.error(QStringLiteral("e"), QStringLiteral("test"));
    ZorvVersionAndLogsView view(QStringLiteral("ZorvDesign"),
                                ZorvAppVersion{QStringLiteral("1.0.0"), QStringLiteral("100")}, logger,
                                ZorvProductPalette::deepCrimson, ZorvLanguage::en, {});
    // The loader returns no releases and the constructor's last argument, the fallback list, is
    // empty too, so shownReleases stays empty whatever log is bundled with the build.
    view.setBundledReleaseLoader([] { return std::vector<ZorvReleaseLogRecord>{}; });
    // Before a level is chosen all four entries are shown, debug included.
    EXPECT_EQ(view.shownEntries().size(), 4u);
    EXPECT_TRUE(view.shownReleases().empty());

    // The buttons are found by object name, so renaming those in the view breaks these tests. The
    // result is used unchecked, so the name has to exist.
    view.findChild<QPushButton*>(QStringLiteral("level_warn"))->click();
    EXPECT_EQ(view.minimumLevel(), ZorvLogLevel::warn);
    // ASSERT rather than EXPECT, because the next lines index into the list.
    ASSERT_EQ(view.shownEntries().size(), 2u);
    EXPECT_EQ(view.shownEntries()[0].message, QStringLiteral("e")); // newest first
    EXPECT_EQ(view.shownEntries()[1].message, QStringLiteral("w"));
    // A widget given to deleteLater is still a child until its deletion event runs. Carrying out
    // the pending deletions first lets findChildren count just the rows of the filtered list: two,
    // not the four from before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.findChildren<QWidget*>(QStringLiteral("logRow")).size(), 2);

    // The WARN filter is still on here, so this covers the two entries it lets through.
    view.findChild<QPushButton*>(QStringLiteral("clearButton"))->click();
    EXPECT_TRUE(view.shownEntries().empty());
}

// Without a bundled log the fallback releases are shown.
TEST(ZorvVersionAndLogsView, FallbackReleases)
{
    QTemporaryDir folder;
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), folder.path());
    ZorvReleaseLogRecord record;
    record.toVersion = QStringLiteral("1.0.0");
    ZorvVersionAndLogsView view(QStringLiteral("ZorvDesign"),
                                ZorvAppVersion{QStringLiteral("1.0.0"), QStringLiteral("100")}, logger,
                                ZorvProductPalette::deepCrimson, ZorvLanguage::en, {record});
    // An empty result from the loader is what brings in the fallback: the one record given to the
    // constructor must then appear.
    view.setBundledReleaseLoader([] { return std::vector<ZorvReleaseLogRecord>{}; });
    ASSERT_EQ(view.shownReleases().size(), 1u);
    EXPECT_EQ(view.shownReleases()[0].toVersion, QStringLiteral("1.0.0"));
}

// "System Language" is set apart from the languages by a divider that reads on the glass.
TEST(ZorvLanguagePicker, ADividerFollowsTheSystemLanguage)
{
    QWidget root;
    zorvApplyGlassLook(&root);
    auto* picker = new ZorvLanguagePicker(std::nullopt, true, &root);
    root.show();
    QComboBox* combo = picker->comboBox();
    QAbstractItemView* list = combo->view();
    // Row 0 is the system entry, row 1 the divider, and the languages follow from row 2. Qt marks
    // a combo box separator by the accessible description "separator", which the next line relies
    // on.
    const QModelIndex divider = combo->model()->index(1, 0);
    ASSERT_EQ(divider.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
    QStyleOptionViewItem option;
    option.initFrom(list);
    // The height comes from the delegate's own size hint, while the width is forced to 200, so
    // that column 100, read below, lies in the middle of the line.
    option.rect = QRect(QPoint(0, 0), list->itemDelegate()->sizeHint(option, divider));
    option.rect.setWidth(200);
    EXPECT_GE(option.rect.height(), 7) << "room around the line";
    const QColor under = root.palette().color(QPalette::Window);
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    // Filling the image with the window colour first means that any difference found later was
    // painted by the delegate.
    image.fill(under);
    QPainter painter(&image);
    list->itemDelegate()->paint(&painter, option, divider);
    painter.end();
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(100, y);
        strongest = std::max(strongest, std::abs(c.red() - under.red()) + std::abs(c.green() - under.green()) +
                                            std::abs(c.blue() - under.blue()));
    }
    EXPECT_GT(strongest, 60) << "a line one sees";
}

// However narrow the panel, the log toolbar wraps between the level filter and the actions: no
// button ("Temizle") is left alone on a row.
TEST(ZorvVersionAndLogsView, TheLogToolbarWrapsBetweenItsGroups)
{
    QTemporaryDir folder;
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), folder.path());
    // Turkish is used for its labels, among them the "Temizle" button named above.
    ZorvVersionAndLogsView view(QStringLiteral("ZorvDesign"),
                                ZorvAppVersion{QStringLiteral("1.0.0"), QStringLiteral("100")}, logger,
                                ZorvProductPalette::deepCrimson, ZorvLanguage::tr, {});
    view.setBundledReleaseLoader([] { return std::vector<ZorvReleaseLogRecord>{}; });
    zorvApplyGlassLook(&view);
    view.show();
    // Gives a button's top edge in the view's coordinates, so buttons with different parents can
    // be compared. Each name passed must match an existing button, as the pointer is used at once.
    const auto top = [&view](const char* name) {
        const auto* button = view.findChild<QPushButton*>(QLatin1String(name));
        return button->mapTo(&view, QPoint(0, 0)).y();
    };
    // Eleven widths, from 360 to 760 in steps of 40, so a wrap that goes wrong only within a
    // narrow range has more chances to show.
    for (int width = 360; width <= 760; width += 40) {
        SCOPED_TRACE(width);
        view.resize(width, 900);
        // A resize can leave layout work in posted events; the positions are read after those have
        // run.
        QApplication::processEvents();
        // Each group is compared only with its own first button. The two groups may share a row or
        // take one each, and both arrangements pass.
        const int actions = top("refreshButton");
        for (const char* name : {"copyButton", "folderButton", "clearButton"}) {
            EXPECT_EQ(top(name), actions) << name;
        }
        const int levels = top("level_debug");
        for (const char* name : {"level_info", "level_warn", "level_error"}) {
            EXPECT_EQ(top(name), levels) << name;
        }
    }
}

// A release record keeps its words, the Mac's key glyphs too; the view shows those keys as this
// desktop names them.
TEST(ZorvVersionAndLogsView, ReleaseNotesShowKeysTheDesktopWay)
{
    QTemporaryDir folder;
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), folder.path());
    ZorvReleaseLogRecord record;
    record.toVersion = QStringLiteral("1.0.0");
    record.summary = QStringLiteral("Ruler on ⌃⌥R");
    record.details = {QStringLiteral("Laser Ruler & Caliper (⌃⌥R), guides (⌃⌥G)")};
    ZorvVersionAndLogsView view(QStringLiteral("ZorvDesign"),
                                ZorvAppVersion{QStringLiteral("1.0.0"), QStringLiteral("100")}, logger,
                                ZorvProductPalette::deepCrimson, ZorvLanguage::en, {record});
    view.setBundledReleaseLoader([] { return std::vector<ZorvReleaseLogRecord>{}; });
    ASSERT_EQ(view.shownReleases().size(), 1u);
    // The keys are translated only on the way to the labels; the record handed back must still
    // hold the glyphs.
    EXPECT_EQ(view.shownReleases()[0].details, record.details) << "the record keeps its text";
    const auto* detail = view.findChild<QLabel*>(QStringLiteral("releaseDetail"));
    ASSERT_NE(detail, nullptr);
    // The label adds a bullet and two spaces, and both shortcuts in the one string are translated:
    // ⌃⌥R becomes Ctrl+Alt+R and ⌃⌥G becomes Ctrl+Alt+G. The ampersand stays single.
    EXPECT_EQ(detail->text(), QStringLiteral("•  Laser Ruler & Caliper (Ctrl+Alt+R), guides (Ctrl+Alt+G)"));
    QStringList shown;
    // Gathers the text of every label, so the summary is found without knowing which label holds
    // it.
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        shown << label->text();
    }
    // QStringList::contains compares whole entries, so the summary must be a label's entire text.
    // The joined string below is searched for a substring instead, which finds a leftover ⌃ inside
    // any label.
    EXPECT_TRUE(shown.contains(QStringLiteral("Ruler on Ctrl+Alt+R")));
    EXPECT_FALSE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("⌃")))
        << shown.join(QLatin1Char('\n')).toStdString();
}

// The release header reads in the interface language; the record keeps its words, and words the
// view does not know are shown as stored.
TEST(ZorvVersionAndLogsView, TheReleaseHeaderFollowsTheLanguage)
{
    QTemporaryDir folder;
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), folder.path());
    // English shows the stored words as they are. "Patch" with a capital still becomes "yama", so
    // the case of the stored word does not matter there. In the last row "hotfix" and "Notes" pass
    // through unchanged while "Build" is still translated.
    const struct
    {
        ZorvLanguage language;
        const char* bumpKind;
        const char* section;
        const char* header;
    } cases[] = {
        {ZorvLanguage::en, "major", "Added", "Build 100 · major/Added"},
        {ZorvLanguage::tr, "major", "Added", "Derleme 100 · ana/Eklendi"},
        {ZorvLanguage::tr, "Patch", "Fixed", "Derleme 100 · yama/Düzeltildi"},
        {ZorvLanguage::tr, "hotfix", "Notes", "Derleme 100 · hotfix/Notes"},
    };
    for (const auto& c : cases) {
        ZorvReleaseLogRecord record;
        record.toVersion = QStringLiteral("1.0.0");
        record.toBuild = 100;
        record.bumpKind = QString::fromUtf8(c.bumpKind);
        record.section = QString::fromUtf8(c.section);
        // The language is given at construction, so each case builds its own view; the logger is
        // shared, as the header depends on the record alone.
        ZorvVersionAndLogsView view(QStringLiteral("ZorvDesign"),
                                    ZorvAppVersion{QStringLiteral("1.0.0"), QStringLiteral("100")}, logger,
                                    ZorvProductPalette::deepCrimson, c.language, {record});
        view.setBundledReleaseLoader([] { return std::vector<ZorvReleaseLogRecord>{}; });
        const auto* header = view.findChild<QLabel*>(QStringLiteral("releaseHeader"));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->text(), QString::fromUtf8(c.header));
        ASSERT_EQ(view.shownReleases().size(), 1u);
        EXPECT_EQ(view.shownReleases()[0], record) << "the record keeps its words";
        // Optional pictures for looking at by eye: nothing is checked here, and without the
        // variable the block is skipped. Language, bump kind and pixel ratio go into the file
        // name, and the four cases differ in the first two, so none overwrites another.
        if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
            zorvApplyGlassLook(&view);
            view.resize(760, 900);
            view.show();
            QApplication::processEvents();
            view.grab().save(QDir(dir).filePath(QStringLiteral("version-logs-%1-%2-%3x.png")
                                                    .arg(c.language.rawValue(), record.bumpKind)
                                                    .arg(view.devicePixelRatioF())));
        }
    }
}

// The badge shows the tag and explains itself; its feedback button asks for a feature form.
TEST(ZorvVersionBadgeButton, TagTooltipAndFeedback)
{
    QTemporaryDir folder;
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), folder.path());
    ZorvVersionBadgeButton badge(QStringLiteral("ZorvDesign"),
                                 ZorvAppVersion{QStringLiteral("1.2.3"), QStringLiteral("42")}, logger,
                                 ZorvProductPalette::deepCrimson, ZorvLanguage::tr, false, true);
    EXPECT_EQ(badge.badge()->text(), QStringLiteral("v1.2.3"));
    EXPECT_EQ(badge.badge()->toolTip(),
              QStringLiteral("Sürüm v1.2.3 (42) — Sürüm Geçmişi ve Logları görmek için tıklayın"));
    // The button is reached through a pointer that may be null, so the test stops here before
    // using it.
    ASSERT_NE(badge.feedbackButton(), nullptr);
    // Both start empty, so the comparisons after the click also prove that the opener ran.
    std::optional<ZorvFeedbackKind> kind;
    std::optional<ZorvLanguage> language;
    // The opener takes the place of whatever a click would otherwise open. It writes to locals by
    // reference, which is fine because the click happens while they are still alive.
    badge.feedbackButton()->setOpener(
        [&](const QString&, const ZorvAppVersion&, ZorvFeedbackKind k, ZorvLanguage l, const std::optional<QString>&) {
            kind = k;
            language = l;
        });
    // click() emits its signal synchronously and the results are read straight after it, so the
    // opener has to be called during the click and not queued.
    badge.feedbackButton()->click();
    EXPECT_EQ(kind, ZorvFeedbackKind::feature);
    EXPECT_EQ(language, ZorvLanguage::tr);
    EXPECT_EQ(badge.feedbackButton()->toolTip(), QStringLiteral("Sizi dinliyoruz — Hata bildir veya fikir paylaş"));
}
