/*
 * Builds a scrolling column of three cards for version, release history and runtime logs, then
 * fills the two lists from data held in members. Reloading is split in two: the reload methods
 * fetch records into m_releases and m_entries, and the rebuild methods empty the matching layout
 * and create its widgets anew. The level filter, the refresh button and the clear button all end
 * in reloadEntries(), while a new release loader goes through reloadAll(). The cards must exist
 * before the first reload, because building them creates the layouts that the rebuild methods
 * fill.
 */
#include "ZorvVersionAndLogsView.h"

#include "ZorvAccessibility.h"
#include "ZorvFlowLayout.h"
#include "ZorvGlassCard.h"
#include "ZorvGlassStyle.h"
#include "ZorvGlassTokens.h"
#include "ZorvGlassWidgets.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"
#include "ZorvKit/System/ZorvKeyNames.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "ZorvSymbols.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Wrapping and mouse selection are on for the labels made here; rebuildEntries() turns wrapping
// off again for the narrow cells of a log row.
QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    QLabel* label = zorvLabel(text, font, color, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Empties a layout for a rebuild. Only widgets held directly by the layout are removed, so callers
// wrap each record or row in one host widget, whose deletion takes its nested layouts and labels
// along.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide(); // drawn no more while it waits for deletion
            widget->deleteLater();
        }
        // takeAt() hands over ownership of the item, and deleting a widget's item does not delete
        // the widget, so both need their own disposal.
        delete item;
    }
}

// The time of day of an ISO timestamp: eight characters after the "T", or the first eight.
QString timeOfDay(const QString& timestamp)
{
    // "2031-04-05T09:08:07Z" gives "09:08:07". Without a "T", "09:08:07.123" gives the same. A
    // shorter string yields what is there, since mid() and left() stop at the end.
    const qsizetype t = timestamp.indexOf(QLatin1Char('T'));
    return t >= 0 ? timestamp.mid(t + 1, 8) : timestamp.left(8);
}

// An empty symbol leaves the button with text only, as the level segments use it.
QPushButton* glassButton(const QString& text, const QString& symbol, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    if (!symbol.isEmpty()) {
        button->setIcon(ZorvSymbols::icon(symbol, ZorvGlassTokens::textPrimary(), 13));
        button->setIconSize(QSize(13, 13));
    }
    zorvSetButtonLook(button, ZorvButtonLook::glass);
    return button;
}

} // namespace

// The logger is held by reference and must outlive the view. The default loader copies appName, so
// it does not depend on the caller's string, and it stays in use until setBundledReleaseLoader()
// replaces it.
ZorvVersionAndLogsView::ZorvVersionAndLogsView(const QString& appName, const ZorvAppVersion& version,
                                               ZorvAppLogger& logger, ZorvProductPalette palette, ZorvLanguage language,
                                               std::vector<ZorvReleaseLogRecord> fallbackReleases,
                                               std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_appName(appName), m_version(version), m_logger(logger), m_palette(palette),
      m_language(language), m_fallbackReleases(std::move(fallbackReleases)), m_onClose(std::move(onClose)),
      m_loadBundled([appName] { return ZorvReleaseLogReader::loadBundled(appName); })
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    zorvMakeClearScrollArea(scroll);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(22, 20, 22, 22);
    column->setSpacing(14);

    auto* header = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    titles->setSpacing(4);
    titles->addWidget(makeLabel(t("Version & Logs", "Sürüm & Loglar"), zorvUIFont(20, QFont::Bold),
                                ZorvGlassTokens::textPrimary(), content));
    titles->addWidget(makeLabel(t("Application version details, full release changelog from initial release to "
                                  "latest, and runtime logs.",
                                  "Uygulama sürüm bilgileri, ilk sürümden son sürüme kadar tüm değişiklik geçmişi "
                                  "ve çalışma logları."),
                                zorvUIFont(12), ZorvGlassTokens::textSecondary(), content));
    header->addLayout(titles, 1);
    // Without a close callback there is no close button, so the view can also sit inside a page
    // that has nothing to close.
    if (m_onClose) {
        auto* close = new QToolButton(content);
        close->setObjectName(QStringLiteral("closeButton"));
        close->setIcon(ZorvSymbols::icon(QStringLiteral("xmark.circle.fill"), ZorvGlassTokens::textSecondary(), 20));
        close->setIconSize(QSize(20, 20));
        close->setAutoRaise(true);
        close->setToolTip(t("Close", "Kapat"));
        connect(close, &QToolButton::clicked, this, [this] { m_onClose(); });
        header->addWidget(close, 0, Qt::AlignTop);
    }
    column->addLayout(header);
    column->addWidget(buildVersionCard());
    column->addWidget(buildReleaseCard());
    column->addWidget(buildLogsCard());
    column->addStretch(1);
    // Comes last because it writes into m_releaseList and m_entryList, which are null until their
    // cards are built.
    reloadAll();
}

// Picks between the two wordings by the language given at construction. The literals hold Turkish
// letters, hence the decoding as UTF-8.
QString ZorvVersionAndLogsView::t(const char* en, const char* tr) const
{
    return zorvText(QString::fromUtf8(en), QString::fromUtf8(tr), std::nullopt, m_language);
}

QString ZorvVersionAndLogsView::releaseWord(const QString& stored) const
{
    // The record keeps the words it was written with; the release kinds and changelog sections
    // read in the interface language, anything else as stored.
    const std::pair<QLatin1String, QString> words[] = {
        {QLatin1String("major"), t("major", "ana")},
        {QLatin1String("minor"), t("minor", "alt")},
        {QLatin1String("patch"), t("patch", "yama")},
        {QLatin1String("Added"), t("Added", "Eklendi")},
        {QLatin1String("Changed"), t("Changed", "Değişti")},
        {QLatin1String("Deprecated"), t("Deprecated", "Kullanımdan kalkacak")},
        {QLatin1String("Removed"), t("Removed", "Kaldırıldı")},
        {QLatin1String("Fixed"), t("Fixed", "Düzeltildi")},
        {QLatin1String("Security"), t("Security", "Güvenlik")},
    };
    // Case is ignored and the table's spelling is returned: a stored "FIXED" reads "Fixed" in
    // English and "Düzeltildi" in Turkish. A word outside the table, such as "Docs", comes back
    // unchanged.
    for (const auto& [key, shown] : words) {
        if (stored.compare(key, Qt::CaseInsensitive) == 0) {
            return shown;
        }
    }
    return stored;
}

QWidget* ZorvVersionAndLogsView::buildVersionCard()
{
    auto* card = new ZorvGlassCard(16, 14, this);
    card->contentLayout()->addWidget(makeLabel(t("Version & Release Info", "Sürüm Bilgileri"),
                                               zorvUIFont(14, QFont::DemiBold), ZorvGlassTokens::textPrimary(), card));
    auto* chips = new QHBoxLayout();
    chips->setSpacing(10);
    // Each chip is a small card of its own with the caption above the value. The lambda captures
    // by reference, which is fine because it is only called within this method.
    auto addChip = [&](const QString& caption, const QString& value) {
        auto* chip = new ZorvGlassCard(10, 10, card);
        chip->contentLayout()->setSpacing(2);
        chip->contentLayout()->addWidget(makeLabel(caption, zorvUIFont(11), ZorvGlassTokens::textMuted(), chip));
        chip->contentLayout()->addWidget(
            makeLabel(value, zorvMonoFont(14, QFont::DemiBold), ZorvGlassTokens::textPrimary(), chip));
        chips->addWidget(chip);
    };
    addChip(t("Version", "Sürüm"), m_version.tag());
    addChip(QStringLiteral("Build"), m_version.buildNumber);
    chips->addStretch(1);
    card->contentLayout()->addLayout(chips);
    return card;
}

QWidget* ZorvVersionAndLogsView::buildReleaseCard()
{
    auto* card = new ZorvGlassCard(16, 14, this);
    card->contentLayout()->addWidget(makeLabel(t("Release History (CHANGELOG)", "Sürüm Geçmişi (Değişiklik Logu)"),
                                               zorvUIFont(14, QFont::DemiBold), ZorvGlassTokens::textPrimary(), card));
    // Left empty here; rebuildReleases() fills it. Adding it to the card's layout is what lets
    // parentWidget() find a host for the rows later.
    m_releaseList = new QVBoxLayout();
    m_releaseList->setSpacing(12);
    card->contentLayout()->addLayout(m_releaseList);
    return card;
}

QWidget* ZorvVersionAndLogsView::buildLogsCard()
{
    auto* card = new ZorvGlassCard(16, 14, this);
    auto* titleRow = new QHBoxLayout();
    titleRow->addWidget(makeLabel(t("Rotating Runtime Logs", "Uygulama Çalışma Logları"),
                                  zorvUIFont(14, QFont::DemiBold), ZorvGlassTokens::textPrimary(), card),
                        1);
    card->contentLayout()->addLayout(titleRow);

    // The controls wrap when the panel is narrow (the settings tab at the window's minimum size),
    // between the level filter and the actions, never leaving one button alone on a row.
    auto* controlsHost = new QWidget(card);
    auto* controls = new ZorvFlowLayout(controlsHost, 6, 6);
    // Each group is a single item to the flow layout, so its buttons move to the next row
    // together. The returned row is where the caller adds the buttons.
    const auto group = [controlsHost, controls](const QString& name) {
        auto* host = new QWidget(controlsHost);
        host->setObjectName(name);
        auto* row = new QHBoxLayout(host);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        controls->addWidget(host);
        return row;
    };
    QHBoxLayout* levels = group(QStringLiteral("logLevels"));
    QHBoxLayout* actions = group(QStringLiteral("logActions"));
    m_levelGroup = new QButtonGroup(card);
    m_levelGroup->setExclusive(true);
    // Each segment stands for a minimum level; "All" uses debug, which is also the initial value
    // of m_minimumLevel, so it starts out selected.
    const std::pair<QString, ZorvLogLevel> segments[] = {
        {t("All", "Tümü"), ZorvLogLevel::debug},
        {QStringLiteral("INFO+"), ZorvLogLevel::info},
        {QStringLiteral("WARN+"), ZorvLogLevel::warn},
        {QStringLiteral("ERROR"), ZorvLogLevel::error},
    };
    for (const auto& [label, level] : segments) {
        QPushButton* segment = glassButton(label, {}, card);
        segment->setCheckable(true);
        ZorvAccessibility::setButtonKind(segment, ZorvButtonKind::choice);
        segment->setChecked(level == m_minimumLevel);
        zorvSetGlassButtonActive(segment, level == m_minimumLevel);
        segment->setObjectName(QStringLiteral("level_") + ZorvLogLevelCases::rawValue(level));
        // The level's integer value serves as the button id. The idClicked handler casts it back,
        // and setMinimumLevel() compares against it to find the selected segment.
        m_levelGroup->addButton(segment, int(level));
        levels->addWidget(segment);
    }
    // idClicked comes from clicks and not from setChecked(), so the updates in setMinimumLevel()
    // do not call it again.
    connect(m_levelGroup, &QButtonGroup::idClicked, this, [this](int id) { setMinimumLevel(ZorvLogLevel(id)); });

    QPushButton* refresh = glassButton(QString(), QStringLiteral("arrow.clockwise"), card);
    refresh->setToolTip(t("Refresh logs", "Logları yenile"));
    refresh->setObjectName(QStringLiteral("refreshButton"));
    connect(refresh, &QPushButton::clicked, this, &ZorvVersionAndLogsView::reloadEntries);
    m_copyButton = glassButton(t("Copy", "Kopyala"), QStringLiteral("doc.on.doc"), card);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    connect(m_copyButton, &QPushButton::clicked, this, &ZorvVersionAndLogsView::copyEntries);
    QPushButton* folder = glassButton(t("Folder", "Klasör"), QStringLiteral("folder"), card);
    folder->setObjectName(QStringLiteral("folderButton"));
    connect(folder, &QPushButton::clicked, this, [this, folder] {
        // Nothing on this desktop opens folders: say so where the click was, naming the folder.
        // The file manager answers later; the view may be gone by then.
        m_logger.revealInFinder([this, guard = QPointer<ZorvVersionAndLogsView>(this), folder] {
            if (guard) {
                folder->setText(t("No file manager", "Dosya yöneticisi yok"));
                folder->setToolTip(
                    t("Could not open %1", "%1 açılamadı").arg(QFileInfo(m_logger.currentLogFileURL()).absolutePath()));
            }
        });
    });
    QPushButton* clear = glassButton(t("Clear", "Temizle"), QStringLiteral("trash"), card);
    clear->setObjectName(QStringLiteral("clearButton"));
    // Clearing the logger does not touch m_entries, so the list is read again right after it.
    connect(clear, &QPushButton::clicked, this, [this] {
        m_logger.clear();
        reloadEntries();
    });
    for (QPushButton* button : {refresh, m_copyButton, folder, clear}) {
        actions->addWidget(button);
    }
    card->contentLayout()->addWidget(controlsHost);

    m_entryList = new QVBoxLayout();
    m_entryList->setSpacing(4);
    card->contentLayout()->addLayout(m_entryList);
    return card;
}

// Takes effect at once by reloading. An empty function is allowed: reloadAll() then treats the
// bundled log as having no records and shows the fallback.
void ZorvVersionAndLogsView::setBundledReleaseLoader(std::function<std::vector<ZorvReleaseLogRecord>()> loader)
{
    m_loadBundled = std::move(loader);
    reloadAll();
}

// Serves clicks and calls from code alike, so it sets the state of every segment itself before
// reading the entries at the new level.
void ZorvVersionAndLogsView::setMinimumLevel(ZorvLogLevel level)
{
    m_minimumLevel = level;
    for (QAbstractButton* button : m_levelGroup->buttons()) {
        const bool selected = m_levelGroup->id(button) == int(level);
        // Qt ignores unchecking the checked button of an exclusive group; that button is released
        // when the selected one is checked. The end state is therefore the same in whatever order
        // the loop meets them.
        button->setChecked(selected);
        zorvSetGlassButtonActive(button, selected);
    }
    reloadEntries();
}

void ZorvVersionAndLogsView::reloadAll()
{
    m_releases = m_loadBundled ? m_loadBundled() : std::vector<ZorvReleaseLogRecord>{};
    // The fallback replaces an empty result as a whole and is not merged with bundled records. It
    // is copied, so it is still there for the next reload.
    if (m_releases.empty()) {
        m_releases = m_fallbackReleases;
    }
    rebuildReleases();
    reloadEntries();
}

void ZorvVersionAndLogsView::reloadEntries()
{
    // Filtering is left to the logger, so a level change needs a new read and cannot be served
    // from m_entries.
    m_entries = m_logger.recentEntries(120, m_minimumLevel);
    rebuildEntries();
}

void ZorvVersionAndLogsView::rebuildReleases()
{
    clearLayout(m_releaseList);
    // The layout is nested in the card's layout, and parentWidget() returns the widget that the
    // outermost layout is installed on.
    QWidget* host = m_releaseList->parentWidget();
    if (m_releases.empty()) {
        m_releaseList->addWidget(makeLabel(
            t("No release log records found for this build.", "Bu derleme için sürüm geçmişi kaydı bulunamadı."),
            zorvUIFont(12), ZorvGlassTokens::textMuted(), host));
        return;
    }
    for (const ZorvReleaseLogRecord& record : m_releases) {
        // One widget per release, so that clearLayout() can remove the whole block through a
        // single item.
        auto* block = new QWidget(host);
        auto* lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(3);
        auto* top = new QHBoxLayout();
        top->addWidget(makeLabel(QStringLiteral("v") + record.toVersion, zorvUIFont(14, QFont::Bold),
                                 m_palette.accentColor(), block));
        // The build number fills %1 first, then both words go in through one arg() call, so a
        // percent sequence in the first word is not replaced by the second. Build 42, "minor" and
        // "added" read "Build 42 · minor/Added" in English.
        QLabel* header = makeLabel(t("Build %1 · %2/%3", "Derleme %1 · %2/%3")
                                       .arg(record.toBuild)
                                       .arg(releaseWord(record.bumpKind), releaseWord(record.section)),
                                   zorvMonoFont(11), ZorvGlassTokens::textSecondary(), block);
        header->setObjectName(QStringLiteral("releaseHeader"));
        top->addWidget(header, 1);
        top->addWidget(makeLabel(record.shortDate(), zorvUIFont(11), ZorvGlassTokens::textMuted(), block), 0,
                       Qt::AlignRight);
        lines->addLayout(top);
        // The stored record keeps its words; its keys are shown as this desktop names them.
        lines->addWidget(makeLabel(ZorvKeyNames::nativeText(record.localizedSummary(m_language)),
                                   zorvUIFont(12, QFont::Medium), ZorvGlassTokens::textPrimary(), block));
        for (const QString& detail : record.localizedDetails(m_language)) {
            QLabel* line = makeLabel(QStringLiteral("•  ") + ZorvKeyNames::nativeText(detail), zorvUIFont(12),
                                     ZorvGlassTokens::textSecondary(), block);
            line->setObjectName(QStringLiteral("releaseDetail"));
            lines->addWidget(line);
        }
        m_releaseList->addWidget(block);
    }
}

void ZorvVersionAndLogsView::rebuildEntries()
{
    clearLayout(m_entryList);
    QWidget* host = m_entryList->parentWidget();
    if (m_entries.empty()) {
        m_entryList->addWidget(
            makeLabel(t("No runtime log entries match the filter yet.", "Filtreye uyan çalışma logu henüz yok."),
                      zorvUIFont(12), ZorvGlassTokens::textMuted(), host));
        return;
    }
    // Rows follow the order in which the logger returned the entries; nothing is sorted here.
    for (const ZorvLogEntry& entry : m_entries) {
        auto* row = new QWidget(host);
        row->setObjectName(QStringLiteral("logRow"));
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(8);
        cells->addWidget(makeLabel(timeOfDay(entry.timestamp), zorvMonoFont(11), ZorvGlassTokens::textMuted(), row));
        // Levels other than warn and error keep this secondary colour.
        QColor levelColor = ZorvGlassTokens::textSecondary();
        if (entry.level == ZorvLogLevel::warn) {
            levelColor = ZorvGlassTokens::warning();
        } else if (entry.level == ZorvLogLevel::error) {
            levelColor = ZorvGlassTokens::danger();
        }
        QLabel* level =
            makeLabel(ZorvLogLevelCases::label(entry.level), zorvMonoFont(11, QFont::Bold), levelColor, row);
        // Fixed to the width of "ERROR" in the label's own font plus 2 px, so a shorter level name
        // takes the same room and the category after it does not shift.
        level->setFixedWidth(QFontMetrics(level->font()).horizontalAdvance(QStringLiteral("ERROR")) + 2);
        // Set here as well as in the loop below, because that loop goes by text and would pass
        // over this label if the message itself read "ERROR".
        level->setWordWrap(false);
        cells->addWidget(level);
        cells->addWidget(makeLabel(entry.category, zorvMonoFont(11), ZorvGlassTokens::textSecondary(), row));
        cells->addWidget(makeLabel(entry.message, zorvUIFont(12), ZorvGlassTokens::textPrimary(), row), 1);
        // The message has the stretch and may run over several lines; the short cells beside it
        // are kept on one.
        for (QLabel* label : row->findChildren<QLabel*>()) {
            if (label->text() != entry.message) {
                label->setWordWrap(false);
            }
        }
        m_entryList->addWidget(row);
    }
}

void ZorvVersionAndLogsView::copyEntries()
{
    // Asks the logger again with 250 instead of the list's 120, at the same minimum level. The
    // copied text is therefore not built from the rows on screen and can include entries logged
    // since the last reload.
    QApplication::clipboard()->setText(m_logger.exportPlainText(250, m_minimumLevel));
    m_copied = true;
    m_copyButton->setText(t("Copied", "Kopyalandı"));
}
