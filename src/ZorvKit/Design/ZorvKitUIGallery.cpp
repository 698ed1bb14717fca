// Every kit component in one window, to look at them side by side:
//   build/bin/zorvkitui-gallery [--language tr] [--sheet] [--screenshot FILE]

#include "ZorvBrandMark.h"
#include "ZorvFlowLayout.h"
#include "ZorvGlassCard.h"
#include "ZorvGlassStyle.h"
#include "ZorvGlassTokens.h"
#include "ZorvGroundBackground.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "ZorvLanguagePicker.h"
#include "ZorvSymbols.h"
#include "ZorvToastBanner.h"
#include "ZorvToggleSwitch.h"
#include "ZorvVersionBadgeButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Assembles the window from top to bottom, applies the glass look once the cards are in place, and
// only then handles the options that open the sheet or take a picture.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ZorvAppLogger& logger = ZorvAppLogger::shared(QStringLiteral("ZorvDesign"));
    const QStringList args = app.arguments();
    ZorvLanguage language = ZorvLanguage::current();
    // The value is the argument after the option. A trailing "--language" is ignored, and a value
    // that match() does not know keeps the current language. The result goes to the version badge
    // only; the picker further down reads the current language itself.
    if (const qsizetype at = args.indexOf(QStringLiteral("--language")); at >= 0 && at + 1 < args.size()) {
        language = ZorvLanguage::match(args.at(at + 1)).value_or(language);
    }

    auto* window = new ZorvGroundBackground();
    window->setWindowTitle(QStringLiteral("ZorvKit UI gallery"));
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);

    auto* header = new QHBoxLayout();
    header->addWidget(new ZorvBrandMark(28));
    auto* name = new QLabel(QStringLiteral("ZorvDesign"));
    name->setFont(zorvUIFont(17, QFont::Bold));
    header->addWidget(name);
    auto* badge = new ZorvVersionBadgeButton(QStringLiteral("ZorvDesign"), ZorvAppVersion::current(), logger,
                                             ZorvProductPalette::deepCrimson, language, false, true);
    header->addWidget(badge);
    header->addStretch(1);
    // The mark, name and badge were made without a parent; adding their row to the window's layout
    // makes the window their owner.
    column->addLayout(header);

    auto* card = new ZorvGlassCard(16, 16);
    auto* title = new QLabel(QStringLiteral("Glass card"));
    title->setFont(zorvUIFont(14, QFont::DemiBold));
    card->contentLayout()->addWidget(title);
    auto* buttons = new QHBoxLayout();
    auto* primary = new QPushButton(QStringLiteral("Open Studio"));
    zorvSetButtonLook(primary, ZorvButtonLook::primary);
    auto* glass = new QPushButton(ZorvSymbols::icon(QStringLiteral("doc.on.doc"), ZorvGlassTokens::textPrimary(), 13),
                                  QStringLiteral("Copy HEX"));
    zorvSetButtonLook(glass, ZorvButtonLook::glass);
    auto* active = new QToolButton();
    active->setText(QStringLiteral("Active"));
    active->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    active->setIcon(ZorvSymbols::icon(QStringLiteral("ruler.fill"), ZorvGlassTokens::textPrimary(), 13));
    zorvSetButtonLook(active, ZorvButtonLook::glass);
    zorvSetGlassButtonActive(active, true);
    buttons->addWidget(primary);
    buttons->addWidget(glass);
    buttons->addWidget(active);
    buttons->addStretch(1);
    card->contentLayout()->addLayout(buttons);
    card->contentLayout()->addWidget(new ZorvToggleSwitch(QStringLiteral("Launch ZorvDesign at Login")));
    card->contentLayout()->addWidget(new ZorvLanguagePicker(QStringLiteral("Interface Language")));
    column->addWidget(card);

    auto* symbols = new ZorvGlassCard(16, 16);
    auto* flowHost = new QWidget();
    auto* flow = new ZorvFlowLayout(flowHost, 8, 8);
    // One button per known symbol, with the name as tooltip so that a drawing can be traced back
    // to the string that requests it.
    for (const QString& symbol : ZorvSymbols::knownNames()) {
        auto* chip = new QToolButton();
        chip->setIcon(ZorvSymbols::icon(symbol, ZorvGlassTokens::textPrimary(), 18));
        chip->setIconSize(QSize(18, 18));
        chip->setToolTip(symbol);
        zorvSetButtonLook(chip, ZorvButtonLook::glass);
        flow->addWidget(chip);
    }
    symbols->contentLayout()->addWidget(flowHost);
    column->addWidget(symbols);
    column->addStretch(1);

    zorvApplyGlassLook(window);
    window->resize(760, 560);
    // A child of the window but not part of its column, so the toast takes no space from the
    // cards.
    auto* toast = new ZorvToastBanner(window);
    toast->setAnimated(false);
    toast->present(QStringLiteral("#FF6B9D · oklch(72.34% 0.1854 1.8)"), false);
    window->show();

    // Both entries go to the logger the badge was built with, and before the sheet opens, so there
    // is an info and a warning in it by then.
    if (args.contains(QStringLiteral("--sheet"))) {
        logger.info(QStringLiteral("Laser Ruler overlay activated"), QStringLiteral("overlay"));
        logger.warn(QStringLiteral("Could not save settings to /tmp/x"), QStringLiteral("lifecycle"));
        badge->presentSheet();
    }
    // Like "--language", this needs a following argument; without a path the gallery just stays
    // open.
    const qsizetype shot = args.indexOf(QStringLiteral("--screenshot"));
    if (shot >= 0 && shot + 1 < args.size()) {
        // The timer can fire only once exec() runs the event loop, which leaves 300 ms for the
        // window to be shown and laid out. The path is copied into the lambda.
        QTimer::singleShot(300, [window, badge, path = args.at(shot + 1)] {
            // With a sheet open the picture is of the sheet alone, otherwise of the whole window.
            // The cast gives both branches the same pointer type. save() picks the image format
            // from the file's suffix, and quit() then ends exec().
            QWidget* target = badge->sheet() ? static_cast<QWidget*>(badge->sheet()) : window;
            target->grab().save(path);
            QApplication::quit();
        });
    }
    return app.exec();
}
