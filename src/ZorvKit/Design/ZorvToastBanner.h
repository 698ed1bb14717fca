#pragma once

// A transient status capsule at the bottom of its parent: a symbol and a message on black glass,
// and optionally one button ("Undo") at its end. It slides up from the bottom edge and fades in
// when presented, and leaves the same way. Without a button it lets every click through; with one,
// it tells when the pointer rests on it, so its owner can hold it.

#include <QVariantAnimation>
#include <QWidget>

class QPushButton;

class ZorvToastBanner : public QWidget
{
    Q_OBJECT
public:
    explicit ZorvToastBanner(QWidget* parent);

    QString message() const { return m_message; }
    // What assistive technology reads: the message, or a fuller text set before presenting it
    // (the value a copy put on the clipboard); empty: the message.
    QString spokenMessage() const;
    void setSpokenMessage(const QString& text) { m_spokenMessage = text; }
    bool isError() const { return m_isError; }
    // 0: gone below the bottom edge, 1: fully shown.
    qreal presence() const { return m_presence; }
    int bottomPadding() const { return m_bottomPadding; }
    void setBottomPadding(int padding);

    // Shows the message (sliding in when hidden); a shown banner just changes its content.
    void present(const QString& message, bool isError, const QString& actionTitle = {});
    QPushButton* actionButton() const { return m_action; }
    void dismiss();
    // Presents or dismisses without animating (tests, reduced motion).
    void setAnimated(bool animated) { m_animated = animated; }

    // The capsule's size for the current content, without the shadow margin.
    QSize capsuleSize() const;
    static constexpr int shadowMargin = 16;

    QSize sizeHint() const override;

    bool isHovered() const { return m_hovered; }

Q_SIGNALS:
    void actionTriggered();
    void hoveredChanged(bool hovered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void animateTo(qreal presence);
    void applyPresence(qreal presence);
    void reposition();
    void setHovered(bool hovered);

    QString m_message;
    QString m_spokenMessage;
    bool m_isError = false;
    qreal m_presence = 0;
    int m_bottomPadding = 22;
    bool m_animated = true;
    bool m_hovered = false;
    QVariantAnimation m_animation;
    QPushButton* m_action = nullptr;
};
