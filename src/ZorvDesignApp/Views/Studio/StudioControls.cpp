/*
 * Supplies small building blocks for the tabs: a search field, chips, headings, a filter for
 * dropped files and a flag for a hovering drag. The search field keeps two directions apart: what
 * the user does is announced through textEdited, while text from the model enters through
 * showText(), which does not emit it.
 */
#include "StudioControls.h"

#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvProductPalette.h"
#include "ZorvKit/Design/ZorvSymbols.h"
#include "ZorvKit/Utilities/ZorvLocalFileURL.h"

#include <QAction>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

// The cross starts hidden because the field starts empty and textChanged has not fired yet. From
// then on textChanged controls it, whether the text came from typing, clear() or showText().
StudioSearchField::StudioSearchField(QWidget* parent) : QLineEdit(parent)
{
    setFont(zorvUIFont(13));
    setMinimumHeight(30);
    addAction(ZorvSymbols::icon(QStringLiteral("magnifyingglass"), ZorvGlassTokens::textMuted(), 14),
              QLineEdit::LeadingPosition);
    m_clear = addAction(ZorvSymbols::icon(QStringLiteral("xmark.circle.fill"), ZorvGlassTokens::textMuted(), 14),
                        QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, [this] {
        clear();
        // clear() emits textChanged but not textEdited, so listeners for user edits would miss it
        // without this line.
        Q_EMIT textEdited(QString()); // the model follows what the user does
    });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
}

// setText() moves the cursor to the end. Skipping an equal text lets the user type in the middle
// while the model echoes each edit.
void StudioSearchField::showText(const QString& value)
{
    if (text() != value) {
        setText(value);
    }
}

QPushButton* studioChip(const QString& objectName, QWidget* parent)
{
    auto* chip = new QPushButton(parent);
    chip->setObjectName(objectName);
    zorvSetButtonLook(chip, ZorvButtonLook::glass);
    chip->setFont(zorvUIFont(12, QFont::Medium));
    chip->setCursor(Qt::PointingHandCursor);
    return chip;
}

void studioSetChipSelected(QPushButton* chip, bool selected)
{
    // A chip that can be chosen is one of its row's choices.
    ZorvAccessibility::setButtonKind(chip, ZorvButtonKind::choice);
    chip->setProperty("selected", selected);
    // The glass's selection look (an accent wash and line) marks it; the label stays readable white.
    zorvSetGlassButtonActive(chip, selected);
}

// Starts empty; the caller sets the text.
QLabel* studioSectionHeading(QWidget* parent)
{
    return zorvLabel(QString(), zorvUIFont(11, QFont::DemiBold), ZorvGlassTokens::textMuted(), parent);
}

// Null data or data without URLs gives an empty list. URLs that yield no local path are skipped,
// and the rest keep their order.
QStringList studioLocalFiles(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : mime->urls()) {
        if (const std::optional<QString> path = zorvLocalFilePath(url)) {
            paths << *path;
        }
    }
    return paths;
}

// Stores the value before emitting, so a slot reads the new state. Repeated equal values emit
// nothing.
void StudioDropUIState::setIsDropTargeted(bool value)
{
    if (m_isDropTargeted != value) {
        m_isDropTargeted = value;
        Q_EMIT isDropTargetedChanged();
    }
}
