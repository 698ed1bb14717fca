/*
 * Shows the stored language preference in a combo box and writes the user's choice back. Two
 * fields hold the state, the selected language and whether it follows the system, and rebuild()
 * derives the label, the rows and the current row from them. onActivated() stores a choice,
 * updates the fields and emits; setSelection() and showEvent() only take in outside changes.
 */
#include "ZorvLanguagePicker.h"

#include "ZorvGlassStyle.h"
#include "ZorvKit/Localization/ZorvLanguagePersistenceGuard.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

ZorvLanguagePicker::ZorvLanguagePicker(const std::optional<QString>& title, bool showTitle, QWidget* parent)
    : QWidget(parent), m_title(title), m_showTitle(showTitle), m_selection(ZorvLanguage::current()),
      m_followsSystem(ZorvLanguage::isFollowingSystem())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_label = new QLabel(this);
    m_label->setFont(zorvUIFont(13));
    m_label->setVisible(showTitle);
    m_combo = new QComboBox(this);
    m_combo->setFont(zorvUIFont(13));
    m_combo->setObjectName(QStringLiteral("languageCombo"));
    if (!showTitle) {
        // The limits grow with the text: at a text scale of 1.5 they are 285 and 390 pixels.
        m_combo->setMinimumWidth(zorvTextPixels(190));
        m_combo->setMaximumWidth(zorvTextPixels(260));
    }
    row->addWidget(m_label);
    row->addStretch(1);
    row->addWidget(m_combo);
    // activated comes from the user's choice only, so setting the index in rebuild() cannot store
    // a language.
    connect(m_combo, &QComboBox::activated, this, &ZorvLanguagePicker::onActivated);
    rebuild();
}

void ZorvLanguagePicker::setTitle(const QString& title)
{
    // Kept as well as shown, because rebuild() writes the label again from m_title.
    m_title = title;
    m_label->setText(title);
}

void ZorvLanguagePicker::setSelection(ZorvLanguage language)
{
    // Also ends the echo when a listener of selectionChanged passes the same language back.
    if (m_selection == language) {
        return;
    }
    m_selection = language;
    m_followsSystem = ZorvLanguage::isFollowingSystem();
    rebuild();
}

void ZorvLanguagePicker::showEvent(QShowEvent* event)
{
    // The stored preference may have changed elsewhere (the menu, another window).
    m_followsSystem = ZorvLanguage::isFollowingSystem();
    rebuild();
    QWidget::showEvent(event);
}

void ZorvLanguagePicker::rebuild()
{
    m_label->setText(
        m_title.value_or(zorvText(QStringLiteral("Language"), QStringLiteral("Dil"), std::nullopt, m_selection)));
    // Clearing and refilling moves the current index; listeners on the combo must not take that
    // for a change.
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    const QString system =
        zorvText(QStringLiteral("System Language"), QStringLiteral("Sistem Dili"), std::nullopt, m_selection) +
        QStringLiteral(" (") + ZorvLanguage::systemResolved().nativeName() + QLatin1Char(')');
    m_combo->addItem(system, ZorvLanguage::systemPreferenceCode);
    m_combo->insertSeparator(1);
    // Row 0 is the system entry and row 1 the separator, so languages start at row 2. Zero stands
    // when following the system.
    int selected = 0;
    for (const ZorvLanguage& language : ZorvLanguage::sortedCases()) {
        m_combo->addItem(language.displayName(), language.rawValue());
        if (!m_followsSystem && language == m_selection) {
            selected = m_combo->count() - 1;
        }
    }
    m_combo->setCurrentIndex(selected);
}

void ZorvLanguagePicker::onActivated(int index)
{
    const QString code = m_combo->itemData(index).toString();
    if (code == ZorvLanguage::systemPreferenceCode) {
        m_followsSystem = true;
        // The application's reaction to the new language must not store it in place of "system".
        ZorvLanguage::applyFollowSystem([this] {
            m_selection = ZorvLanguage::systemResolved();
            Q_EMIT selectionChanged(m_selection);
        });
    } else if (const std::optional<ZorvLanguage> language = ZorvLanguage::match(code)) {
        ZorvLanguage::setCurrent(*language);
        m_followsSystem = false;
        m_selection = *language;
        Q_EMIT selectionChanged(m_selection);
    }
    // Runs even if the code matched nothing, which puts the combo back on the stored state.
    rebuild();
}
