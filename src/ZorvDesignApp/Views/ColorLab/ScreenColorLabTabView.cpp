/*
 * Builds the whole tab in its constructor: one content widget with two columns of cards, placed in
 * a scroll area. The ruler and guide grid cards get the overlays view model, the other four the
 * colour view model.
 */
#include "ScreenColorLabTabView.h"

#include "ColorCopyFormatPanel.h"
#include "ColorScaleCard.h"
#include "ColorStudioCard.h"
#include "ColorVisionCard.h"
#include "GuideGridCard.h"
#include "LaserRulerCard.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ScreenColorLabTabView::ScreenColorLabTabView(OverlaysViewModel& overlays, ColorLabViewModel& colors, QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ScreenColorLabTabView"));
    zorvMakeClearScrollArea(this);
    auto* content = new QWidget(this);
    content->setAutoFillBackground(false);
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(22, 18, 22, 22);
    columns->setSpacing(16);
    auto* left = new QVBoxLayout();
    left->setSpacing(16);
    m_ruler = new LaserRulerCard(overlays, content);
    m_grid = new GuideGridCard(overlays, content);
    left->addWidget(m_ruler);
    left->addWidget(m_grid);
    // The colour tools below the overlays' cards, so the two columns end near each other.
    left->addWidget(new ColorVisionCard(colors, content));
    left->addWidget(new ColorScaleCard(colors, content));
    // Takes up the spare height, so the cards stay packed at the top of the column.
    left->addStretch(1);
    auto* right = new QVBoxLayout();
    m_color = new ColorStudioCard(colors, content);
    right->addWidget(m_color);
    right->addWidget(new ColorCopyFormatPanel(colors, content));
    right->addStretch(1);
    // The stretch factors share the width 5 to 6: 1100 free pixels become about 500 and 600.
    columns->addLayout(left, 5);
    columns->addLayout(right, 6);
    setWidget(content);
}
