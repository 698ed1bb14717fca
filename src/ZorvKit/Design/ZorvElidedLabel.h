#pragma once

// A one-line label that gives up width before anything else does: it asks for its whole text but
// settles for an ellipsis, draws the text elided at the end, and shows the whole text as its tooltip
// while elided.

#include <QLabel>

class ZorvElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ZorvElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // Whether the text does not fit its current width.
    bool isElided() const;
    // The text as drawn at the current width.
    QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
