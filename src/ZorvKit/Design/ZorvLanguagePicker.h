#pragma once

// The suite's language picker: a pop-up of "System Language (…)" and the 37 languages by English
// name, each shown in its own name. Choosing the system entry keeps "system" stored.

#include "ZorvKit/Localization/ZorvLanguage.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;

class ZorvLanguagePicker : public QWidget
{
    Q_OBJECT
public:
    // `title` empty: "Language" / "Dil" in the selected language.
    explicit ZorvLanguagePicker(const std::optional<QString>& title = std::nullopt, bool showTitle = true,
                                QWidget* parent = nullptr);

    ZorvLanguage selection() const { return m_selection; }
    bool isFollowingSystem() const { return m_followsSystem; }
    void setTitle(const QString& title);
    // Reflects a language chosen elsewhere; emits nothing.
    void setSelection(ZorvLanguage language);

    QComboBox* comboBox() const { return m_combo; }

Q_SIGNALS:
    // The binding's write: the chosen language (the system-resolved one for the system entry).
    void selectionChanged(ZorvLanguage language);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void onActivated(int index);

    std::optional<QString> m_title;
    bool m_showTitle;
    ZorvLanguage m_selection;
    bool m_followsSystem;
    QLabel* m_label = nullptr;
    QComboBox* m_combo = nullptr;
};
