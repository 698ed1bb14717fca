#pragma once

// Small pieces every glass view uses: a hairline divider and text in a token colour.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// A 1-pixel borderSubtle line across its layout.
QWidget* zorvDivider(QWidget* parent);
// Sets the text colour of any label (or widget drawing WindowText).
void zorvSetTextColor(QWidget* widget, const QColor& color);
QLabel* zorvLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent);
