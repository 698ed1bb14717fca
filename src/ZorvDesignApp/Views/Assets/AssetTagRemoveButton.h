#pragma once

// The × at the end of a tag chip: a thin cross drawn with lines, so it keeps its proportion at any
// pixel ratio, on a round plate that shows the whole target under the pointer.

#include <QToolButton>

class AssetTagRemoveButton : public QToolButton
{
    Q_OBJECT
public:
    static constexpr int side = 20;

    explicit AssetTagRemoveButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
