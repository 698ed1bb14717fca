#pragma once

// A row of small colour chips, drawn rather than made of buttons: the simulated swatches and
// palettes show colours, they take no clicks.

#include <QStringList>
#include <QWidget>

class ColorChipRow : public QWidget
{
    Q_OBJECT
public:
    explicit ColorChipRow(int chipSide, QWidget* parent = nullptr);
    const QStringList& colors() const { return m_colors; }
    void setColors(const QStringList& hexes);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_colors;
    int m_side;
};
