#pragma once

// Input as a user gives it, for widget tests.

#include <QLineEdit>
#include <QString>

// Replaces the field's text as typing does: textEdited follows.
inline void typeInto(QLineEdit* field, const QString& text)
{
    field->selectAll();
    field->del();
    field->insert(text);
}
