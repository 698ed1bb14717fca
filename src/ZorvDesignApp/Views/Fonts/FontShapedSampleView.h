#pragma once

// One line of the specimen as HarfBuzz shaped it at the tab's axes and features: it shows the
// image drawn for its width, and until one arrives (or when the face cannot be read) the text in
// the face's Qt font, so it is never blank. As tall as its wrapped lines.

#include <QFont>
#include <QImage>
#include <QWidget>

class FontShapedSampleView : public QWidget
{
    Q_OBJECT
public:
    FontShapedSampleView(double pixelSize, const QFont& fallback, QWidget* parent = nullptr);

    double pixelSize() const { return m_pixelSize; }
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    // Drawn for the width it has now; a null image goes back to the Qt font.
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Its width changed, so its lines break elsewhere.
    void widthChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int fallbackHeight(int width) const;

    double m_pixelSize;
    QFont m_fallback;
    QString m_text;
    QImage m_image;
};
