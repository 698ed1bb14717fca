#pragma once

// The dark glass look: a Fusion-based style with a palette built from the glass tokens, and the
// suite's two button looks (primary and glass) that any QPushButton or QToolButton can wear.
// Applied to the studio window and the popover only, so dialogs keep the desktop's own style.

#include "ZorvProductPalette.h"

#include <QFont>
#include <QPalette>
#include <QProxyStyle>

#include <optional>

class QAbstractButton;
class QPainter;

enum class ZorvButtonLook
{
    none,
    primary,
    glass
};

class ZorvGlassStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // The one instance shared by every glass window (styles are not owned by widgets).
    static ZorvGlassStyle* shared();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;

    static ZorvButtonLook lookOf(const QWidget* widget);

private:
    ZorvGlassStyle();
    void drawLookButton(ZorvButtonLook look, const QStyleOption* option, const QString& text, const QIcon& icon,
                        QSize iconSize, bool iconOnly, QPainter* painter, const QWidget* widget) const;
};

// The palette of a glass window: tokens for text and surfaces, the product accent for highlights.
QPalette zorvGlassPalette(ZorvProductPalette palette = ZorvProductPalette::deepCrimson);

// Text follows the screen's font DPI (the desktop's larger-text setting) over 96: 1 at 96 DPI,
// 1.5 at 144. Where Qt already turns that DPI into the device pixel ratio, the screen reports 96
// and nothing grows twice. Symbols, strokes and spacing keep their lengths.
qreal zorvTextScale();
// A size of text in logical pixels, or a length that holds a line of text, at the text scale.
int zorvTextPixels(int pixels);
// Tests pin the DPI that text follows; nullopt goes back to the primary screen's.
void zorvSetTextDpiForTesting(std::optional<qreal> dpi);

// The desktop's UI font at a logical pixel size (at 96 DPI) and weight.
QFont zorvUIFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// The desktop's fixed-width font at a logical pixel size (at 96 DPI) and weight.
QFont zorvMonoFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// Button and menu texts treat "&" as a mnemonic marker: "Screen & Color" must be set as
// "Screen && Color" to show its ampersand.
QString zorvEscapeMnemonic(const QString& text);

// Gives `root` and every widget below it, now and later, the glass style and palette. Called on
// the root before its children are made, they are born with both and measured only once.
void zorvApplyGlassLook(QWidget* root, ZorvProductPalette palette = ZorvProductPalette::deepCrimson);

// Dresses a button in one of the suite's looks (font, padding, pressed animation).
void zorvSetButtonLook(QAbstractButton* button, ZorvButtonLook look);
// What an icon-only button does, for the pointer (tooltip) and for screen readers (accessible name).
void zorvNameIconButton(QAbstractButton* button, const QString& name);
// The glass look's highlighted state.
void zorvSetGlassButtonActive(QAbstractButton* button, bool isActive);
bool zorvIsGlassButtonActive(const QAbstractButton* button);

// The glass's one keyboard-focus ring: two pixels of the accent along `shape` (buttons, sliders
// and switches alike). A click that focuses a control shows none: the keyboard did not move.
void zorvDrawFocusRing(QPainter* painter, const QRectF& shape, qreal radius, const QColor& accent);
inline constexpr qreal zorvFocusRingWidth = 2.0;
