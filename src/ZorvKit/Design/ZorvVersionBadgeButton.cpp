/*
 * Shows the version on a glass button and opens the version-and-logs view in a window-modal dialog
 * when it is pressed. The badge passes its name, version, palette, language and fallback releases
 * to a new view each time a dialog is created, and m_sheet tracks that dialog so that only one
 * exists at a time. A language or fallback set while the dialog is open shows in the next one.
 */
#include "ZorvVersionBadgeButton.h"

#include "ZorvFeedbackButton.h"
#include "ZorvGlassStyle.h"
#include "ZorvGroundBackground.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"
#include "ZorvVersionAndLogsView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The sheet's ground, so the glass cards read as they do in the studio window.
class SheetDialog : public QDialog
{
public:
    SheetDialog(ZorvProductPalette palette, QWidget* parent) : QDialog(parent), m_palette(palette) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The dialog paints before its children, so this ground lies behind the view and its
        // cards.
        QPainter painter(this);
        ZorvGroundBackground::paint(painter, QRectF(rect()), m_palette);
    }

private:
    ZorvProductPalette m_palette;
};

} // namespace

ZorvVersionBadgeButton::ZorvVersionBadgeButton(const QString& appName, const ZorvAppVersion& version,
                                               ZorvAppLogger& logger, ZorvProductPalette palette, ZorvLanguage language,
                                               bool showBuild, bool showFeedbackButton, QWidget* parent)
    : QWidget(parent), m_appName(appName), m_version(version), m_logger(logger), m_palette(palette),
      m_language(language), m_showBuild(showBuild)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_badge = new QPushButton(showBuild ? version.detailedDisplay() : version.tag(), this);
    m_badge->setObjectName(QStringLiteral("versionBadge"));
    zorvSetButtonLook(m_badge, ZorvButtonLook::glass);
    m_badge->setFont(zorvMonoFont(11, QFont::DemiBold));
    connect(m_badge, &QPushButton::clicked, this, &ZorvVersionBadgeButton::presentSheet);
    row->addWidget(m_badge);
    if (showFeedbackButton) {
        m_feedback = new ZorvFeedbackButton(appName, version, ZorvFeedbackKind::feature, language, std::nullopt, this);
        row->addWidget(m_feedback);
    }
    // Sets the tooltip, which is not set above. The badge's text carries no translated word here
    // and is left alone on a language change.
    setLanguage(language);
}

void ZorvVersionBadgeButton::setLanguage(ZorvLanguage language)
{
    m_language = language;
    m_badge->setToolTip(zorvText(QStringLiteral("Version ") + m_version.detailedDisplay() +
                                     QStringLiteral(" — Click to view Release History & Logs"),
                                 QStringLiteral("Sürüm ") + m_version.detailedDisplay() +
                                     QStringLiteral(" — Sürüm Geçmişi ve Logları görmek için tıklayın"),
                                 std::nullopt, language));
    if (m_feedback) {
        m_feedback->setLanguage(language);
    }
}

void ZorvVersionBadgeButton::presentSheet()
{
    // The dialog deletes itself after closing and the QPointer then becomes null, so no reset is
    // needed. Until then another press raises the existing dialog.
    if (m_sheet) {
        m_sheet->raise();
        return;
    }
    auto* sheet = new SheetDialog(m_palette, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal: a hotkey may still bring up the ruler or the eyedropper meanwhile.
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setWindowTitle(
        zorvText(QStringLiteral("Version & Logs"), QStringLiteral("Sürüm & Loglar"), std::nullopt, m_language));
    sheet->resize(680, 620);
    zorvApplyGlassLook(sheet, m_palette);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The view keeps the close callback, so it captures a guarded pointer that turns null with the
    // dialog instead of a raw one.
    QPointer<QDialog> guard(sheet);
    layout->addWidget(new ZorvVersionAndLogsView(
        m_appName, m_version, m_logger, m_palette, m_language, m_fallbackReleases,
        [guard] {
            if (guard) {
                guard->close();
            }
        },
        sheet));
    m_sheet = sheet;
    // open() returns at once, unlike exec(); the dialog lives on after this method, which is why
    // it is on the heap.
    sheet->open();
}
