/*
 * Cuts text into grapheme clusters with Qt's boundary finder. The counting and n-character cuts
 * work from one list of boundary offsets, while the position test and the unit-limited cut ask a
 * finder directly.
 */
#include "ZorvGraphemes.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace ZorvGraphemes {

QList<qsizetype> boundaries(const QString& text)
{
    QList<qsizetype> result{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        result.append(next);
    }
    // Empty text keeps the single offset 0, so count gives 0.
    if (result.last() != text.size()) {
        result.append(text.size());
    }
    return result;
}

qsizetype count(const QString& text)
{
    return boundaries(text).size() - 1;
}

QString leading(const QString& text, qsizetype n)
{
    const QList<qsizetype> b = boundaries(text);
    // Entry n of the list is where the first n clusters end; the list has one entry more than
    // there are clusters.
    return n >= b.size() - 1 ? text : text.left(b.at(n));
}

QString trailing(const QString& text, qsizetype n)
{
    const QList<qsizetype> b = boundaries(text);
    return n >= b.size() - 1 ? text : text.mid(b.at(b.size() - 1 - n));
}

bool isBoundary(const QString& text, qsizetype position)
{
    if (position <= 0 || position >= text.size()) {
        return position == 0 || position == text.size();
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

QString fitting(const QString& text, qsizetype units)
{
    if (text.size() <= units) {
        return text;
    }
    if (units <= 0) {
        return {};
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(units);
    // A limit inside a cluster moves back to its start: "e" plus a combining accent with units 1
    // gives empty text.
    const qsizetype cut = finder.isAtBoundary() ? units : finder.toPreviousBoundary();
    return text.left(std::max<qsizetype>(cut, 0));
}

} // namespace ZorvGraphemes
