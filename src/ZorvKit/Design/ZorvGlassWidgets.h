#pragma once

// Small pieces every glass view uses: a hairline divider, text in a token colour, a key cap, a
// colour chip and a scroll area the ground shows through.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QStringList>

class QLabel;
class QAbstractButton;
class QScrollArea;
class QWidget;

// A 1-pixel borderSubtle line across its layout (or down it, between a sidebar and its page).
QWidget* zorvDivider(QWidget* parent, Qt::Orientation orientation = Qt::Horizontal);
// Sets the text colour of any label (or widget drawing WindowText).
void zorvSetTextColor(QWidget* widget, const QColor& color);
QLabel* zorvLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent);
// Keys such as "Ctrl+Alt+R" in monospaced type on a small glass plate.
QLabel* zorvKeyCap(const QString& keys, const QColor& color, QWidget* parent);
// A rounded square of one colour with a strong border, `side` logical pixels, drawn when painted
// and sharp at any pixel ratio.
QIcon zorvColorChipIcon(const QColor& color, int side);
// Resizable, no frame, no horizontal scrolling, transparent behind its content.
void zorvMakeClearScrollArea(QScrollArea* area);

// Keeps a button at least as wide as the widest of the labels it takes turns showing, so it keeps
// its width (and its neighbours their places) when its label changes.
void zorvReserveWidestLabel(QAbstractButton* button, const QStringList& labels);
