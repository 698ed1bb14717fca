#pragma once

// An on/off switch with its label on the leading side, as the settings cards use it.

#include <QAbstractButton>

class ZorvToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ZorvToggleSwitch(const QString& text = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRectF trackRect() const;
};
