/*
 * Draws the font families as two-line rows and turns mouse input on them into a chosen family, a
 * toggled favourite, a drag or a collection menu. Paint and hit test build their rectangles from
 * the same helpers, so a change to one of these moves the drawing and the clickable area together.
 * The chosen family belongs to the view model: a click only emits familyChosen, and the new
 * selection comes back through the view model's signal, which repaints the viewport and syncs the
 * selection mirror. Press, move and release share m_pressedRow, which tells a click from a drag.
 */
#include "FontFamilyListView.h"

#include "FontFaceFonts.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/Views/Fonts/FontListModel.h"
#include "ZorvDesignApp/Views/ListSelectionMirror.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvProductPalette.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Paints a whole row itself and never calls the base paint, so whatever a row shows must be drawn
// in this class. Row data comes through the model's roles, while the selection and the translated
// words are read from the view model at paint time.
class FamilyRowDelegate : public QStyledItemDelegate
{
public:
    FamilyRowDelegate(FontLibraryViewModel& viewModel, QObject* parent)
        : QStyledItemDelegate(parent), m_viewModel(viewModel)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), FontFamilyListView::rowHeight()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString familyName = index.data(Qt::DisplayRole).toString();
        const int faceCount = index.data(FontListModel::FaceCountRole).toInt();
        const qint64 glyphCount = index.data(FontListModel::GlyphCountRole).toLongLong();
        const bool isFavorite = index.data(FontListModel::IsFavoriteRole).toBool();
        // One rectangle for paint and hit test, so the star takes the clicks it is drawn under.
        const auto* list = qobject_cast<const FontFamilyListView*>(option.widget);
        // In a widget of another type the cast gives null, and the row falls back to the rectangle
        // the view passed in.
        const QRect rowArea = list ? list->rowRect(option.rect) : option.rect;
        // Leaves 2 pixels free above and below, so neighbouring plates stand 4 apart, and 4 at the
        // right edge.
        const QRect row = rowArea.adjusted(0, 2, -4, -2);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The highlight follows the view model's family, not the view's own selected state. With
        // no family selected the optional is empty and equals no name, so no row is marked.
        const bool selected = m_viewModel.selectedFontFamilyName() == familyName;
        const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
        if (selected || hovered) {
            QPainterPath shape;
            // The half-pixel inset puts the 1-pixel outline on pixel centres, which keeps its
            // straight edges sharp under antialiasing.
            shape.addRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
            const QColor accent = ZorvProductPalette(ZorvProductPalette::deepCrimson).accentColor();
            // The mask drops the alpha byte that rgb() carries, as the opacity is passed on its
            // own. A row both selected and hovered takes the selected fill.
            painter->fillPath(shape, selected ? zorvColor(accent.rgb() & 0xFFFFFF, 0.22) : ZorvGlassTokens::surface1());
            if (selected) {
                painter->setPen(QPen(zorvColor(accent.rgb() & 0xFFFFFF, 0.55), 1));
                painter->drawPath(shape);
            }
        }
        // Where the keys are: a ring drawn only while the list has the focus.
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            QPainterPath ring;
            ring.addRoundedRect(QRectF(row).adjusted(1, 1, -1, -1), 8, 8);
            painter->setPen(QPen(ZorvGlassTokens::focusRing(), 2));
            painter->drawPath(ring);
        }

        const QRect star = FontFamilyListView::starRect(rowArea);
        // Ends the text 6 pixels before the star. In a 300-wide row at x 0, the star starts at 265
        // and the plate's right() is 295, so the right inset is 36 and text.right() is 259.
        const QRect text = row.adjusted(12, 7, -(row.right() - star.left() + 6), -7);
        painter->setPen(ZorvGlassTokens::textPrimary());
        // The model hands out the classification as its raw string, so it is compared with the raw
        // string of the symbol case.
        const bool isSymbolFont = index.data(FontListModel::ClassificationRole).toString() ==
                                  FontClassificationCases::rawValue(FontClassification::symbol);
        const QFont nameFont =
            familyNameFont(familyName, index.data(FontListModel::PrimaryStyleRole).toString(), 14, isSymbolFont);
        painter->setFont(nameFont);
        const QFontMetrics nameMetrics(nameFont);
        // The name is measured with the same font it is drawn in, so the elision fits whichever
        // face familyNameFont picked.
        painter->drawText(QRect(text.left(), text.top(), text.width(), FontFamilyListView::nameLineHeight()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(familyName, Qt::ElideRight, text.width()));

        // Faces, badges and glyph count on the second line.
        int x = text.left();
        const int lineTop = text.top() + FontFamilyListView::nameLineHeight() + 4;
        const QFont detailFont = zorvUIFont(11);
        painter->setFont(detailFont);
        painter->setPen(ZorvGlassTokens::textMuted());
        const QString styles = faceCount == 1 ? m_viewModel.t(QStringLiteral("1 style"), QStringLiteral("1 stil"))
                                              : m_viewModel.t(QStringLiteral("%1 styles").arg(faceCount),
                                                              QStringLiteral("%1 stil").arg(faceCount));
        const int stylesWidth = QFontMetrics(detailFont).horizontalAdvance(styles);
        painter->drawText(QRect(x, lineTop, stylesWidth + 1, FontFamilyListView::detailLineHeight()),
                          Qt::AlignLeft | Qt::AlignVCenter, styles);
        // x is the running left edge of the second line: each piece is drawn at x and then moves
        // it past its own width and a gap. A style text 40 wide moves it by 46.
        x += stylesWidth + 6;
        const QFont badgeFont = zorvMonoFont(9, QFont::Bold);
        // Draws one tinted plate and moves x on. A label 18 wide gets a plate of 26, and the next
        // piece starts 31 further right. It leaves its own pen, brush and font on the painter, so
        // text drawn after it has to set font and pen again.
        const auto badge = [&](const QString& label, const QColor& tint) {
            const int width = QFontMetrics(badgeFont).horizontalAdvance(label) + 8;
            const QRectF plate(x, lineTop + 1, width, FontFamilyListView::detailLineHeight() - 2);
            painter->setPen(Qt::NoPen);
            painter->setBrush(zorvColor(tint.rgb() & 0xFFFFFF, 0.18));
            painter->drawRoundedRect(plate, 3, 3);
            painter->setPen(tint);
            painter->setFont(badgeFont);
            painter->drawText(plate, Qt::AlignCenter, label);
            x += width + 5;
        };
        if (index.data(FontListModel::IsVariableRole).toBool()) {
            badge(QStringLiteral("VAR"), ZorvGlassTokens::accentViolet());
        }
        if (index.data(FontListModel::IsMonospaceRole).toBool()) {
            badge(QStringLiteral("MONO"), ZorvGlassTokens::accentCyan());
        }
        // A count of 0 draws nothing. Otherwise the text gets whatever width the styles and badges
        // have left.
        if (glyphCount >= 1) {
            painter->setFont(detailFont);
            painter->setPen(ZorvGlassTokens::textMuted());
            painter->drawText(QRect(x, lineTop, text.right() - x, FontFamilyListView::detailLineHeight()),
                              Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1g").arg(glyphCount));
        }

        // The symbol is inset by 6 on each side, so a 16-pixel star sits in a 28-pixel click area.
        ZorvSymbols::paint(*painter, QRectF(star).adjusted(6, 6, -6, -6),
                           isFavorite ? QStringLiteral("star.fill") : QStringLiteral("star"),
                           isFavorite ? ZorvGlassTokens::warning() : ZorvGlassTokens::textMuted());
        painter->restore();
    }

private:
    FontLibraryViewModel& m_viewModel;
};

} // namespace

// Sets up the model, the delegate and the links to the view model. The model is made before the
// selection mirror because the mirror's first callback looks rows up in it.
FontFamilyListView::FontFamilyListView(FontLibraryViewModel& viewModel, QWidget* parent)
    : QListView(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("fontFamilyList"));
    m_model = new FontListModel(viewModel, this);
    setModel(m_model);
    setItemDelegate(new FamilyRowDelegate(viewModel, this));
    // Every row has one height, so the view lays out thousands without asking each.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // Neither change has to alter a row's data, yet paint reads both from the view model, so the
    // viewport is repainted by hand. qOverload picks the update() without arguments out of its
    // overloads.
    for (auto signal : {&FontLibraryViewModel::selectedFontFamilyNameChanged, &FontLibraryViewModel::languageChanged}) {
        connect(&viewModel, signal, viewport(), qOverload<>(&QWidget::update));
    }
    // The first callback tells the mirror which row belongs to the selected family, or -1 when
    // none is selected or the current filter leaves it out. The second passes a row on as
    // familyChosen, the same signal a click emits.
    auto* mirror = new ListSelectionMirror(
        this,
        [this] {
            const std::optional<QString> chosen = m_viewModel.selectedFontFamilyName();
            return chosen ? m_model->rowOf(*chosen) : -1;
        },
        [this](const QModelIndex& index) { Q_EMIT familyChosen(index.data(Qt::DisplayRole).toString()); });
    connect(&viewModel, &FontLibraryViewModel::selectedFontFamilyNameChanged, mirror, &ListSelectionMirror::sync);
    setAccessibleName(viewModel.t(QStringLiteral("Font families"), QStringLiteral("Font aileleri")));
    connect(&viewModel, &FontLibraryViewModel::languageChanged, this, [this] {
        setAccessibleName(m_viewModel.t(QStringLiteral("Font families"), QStringLiteral("Font aileleri")));
    });
}

// Which events may change the view's own selection is decided by the same class that keeps that
// selection in step with the view model.
QItemSelectionModel::SelectionFlags FontFamilyListView::selectionCommand(const QModelIndex& index,
                                                                         const QEvent* event) const
{
    return ListSelectionMirror::command(index, event);
}

int FontFamilyListView::nameLineHeight()
{
    return zorvTextPixels(20);
}
int FontFamilyListView::detailLineHeight()
{
    return zorvTextPixels(14);
}
// The fixed 20 is the space paint leaves around the two lines: 9 above the name, 4 between the
// lines and 7 below. With lines of 20 and 14 that gives 54. A change to paint's vertical insets
// needs a matching change in this sum.
int FontFamilyListView::rowHeight()
{
    return 20 + nameLineHeight() + detailLineHeight();
}

// Expects the rectangle from rowRect, not the narrower plate that paint fills. For a row 300 wide
// and 54 high at the origin, right() is 299, so the star starts at x 265 and y 13.
QRect FontFamilyListView::starRect(const QRect& row)
{
    return {row.right() - 4 - 30, row.top() + (row.height() - 28) / 2, 28, 28};
}

// The width is kept at 1 or more, so a viewport that has no size yet still gives a valid
// rectangle.
QRect FontFamilyListView::rowRect(const QRect& itemRect) const
{
    return {itemRect.left(), itemRect.top(), std::max(1, viewport()->width() - itemRect.left()), itemRect.height()};
}

// The viewport test comes first because the lookup uses x 0: without it, a release beside the list
// would still count for the row at that height.
QModelIndex FontFamilyListView::rowAt(const QPoint& position) const
{
    // By height alone: a row is drawn across the viewport even where the item's own rectangle ends.
    return viewport()->rect().contains(position) ? indexAt(QPoint(0, position.y())) : QModelIndex();
}

// Rebuilds the rectangle that paint used, from the item's visual rectangle through rowRect, and
// gives an invalid index off the star.
QModelIndex FontFamilyListView::starAt(const QPoint& position) const
{
    const QModelIndex index = rowAt(position);
    return index.isValid() && starRect(rowRect(visualRect(index))).contains(position) ? index : QModelIndex();
}

void FontFamilyListView::mousePressEvent(QMouseEvent* event)
{
    // Any other button clears the remembered row. The index is persistent, so it follows its row
    // when the list changes between press and release, and turns invalid if that row is removed.
    m_pressedRow = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint()) : QModelIndex();
    m_pressPosition = event->position().toPoint();
    QListView::mousePressEvent(event);
}

// A click is a left release on the row that was pressed. After a drag, or a press outside the
// rows, m_pressedRow is invalid and equals no valid index, so nothing happens. The release point,
// not the press point, decides between star and row.
void FontFamilyListView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QModelIndex index = rowAt(position);
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !index.isValid() || index != m_pressedRow) {
        return;
    }
    const QString family = index.data(Qt::DisplayRole).toString();
    // The star keeps a favourite without choosing the row.
    if (starAt(position).isValid()) {
        m_viewModel.toggleFavoriteFont(family);
    } else {
        Q_EMIT familyChosen(family);
    }
}

// Starts a drag once the pointer has moved far enough with the left button held from a row. The
// distance is across plus down: with a limit of 10, a move of 6 and 4 starts it. Until then moves
// go to the base class.
void FontFamilyListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_pressedRow.isValid() ||
        (event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance()) {
        QListView::mouseMoveEvent(event);
        return;
    }
    // A drag, not a click: the row is not chosen when the button comes up.
    const QString family = m_pressedRow.data(Qt::DisplayRole).toString();
    // The name has to be read through the index before this line clears it.
    m_pressedRow = QModelIndex();
    // The drag takes ownership of the mime data, and Qt disposes of the drag itself, so neither is
    // deleted by hand.
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData();
    // The private format is the one the collection chips look for; the plain text lets other drop
    // targets take the family name.
    mime->setData(QString::fromLatin1(familyMimeType), family.toUtf8());
    mime->setText(family);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

// Builds a menu owned by the given parent. The check marks are a snapshot taken now, so a menu is
// built afresh for each request rather than kept.
QMenu* FontFamilyListView::collectionMenu(const QString& familyName, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("collectionMenu"));
    const std::vector<FontCollection>& collections = m_viewModel.fontCollections();
    menu->addSection(m_viewModel.t(QStringLiteral("Collections"), QStringLiteral("Koleksiyonlar")));
    if (collections.empty()) {
        QAction* none =
            menu->addAction(m_viewModel.t(QStringLiteral("No collections yet: name one and press + New"),
                                          QStringLiteral("Henüz koleksiyon yok: bir ad yazıp + Yeni'ye basın")));
        none->setEnabled(false);
    }
    for (const FontCollection& collection : collections) {
        // An unescaped & in a menu text marks a shortcut letter, so a collection called R&D would
        // lose its &.
        QAction* action = menu->addAction(zorvEscapeMnemonic(collection.name));
        action->setCheckable(true);
        action->setChecked(collection.familyNames.contains(familyName));
        // The id is copied because the action fires long after the loop's reference is gone, when
        // the collections may have changed.
        const QUuid id = collection.id;
        connect(action, &QAction::triggered, this, [this, familyName, id] { m_viewModel.toggleFont(familyName, id); });
    }
    return menu;
}

void FontFamilyListView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = rowAt(event->pos());
    if (!index.isValid()) {
        return;
    }
    QMenu* menu = collectionMenu(index.data(Qt::DisplayRole).toString(), this);
    // popup() returns at once while the menu stays open, so the menu has to delete itself on
    // closing; otherwise each right click would leave one behind under the list.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
