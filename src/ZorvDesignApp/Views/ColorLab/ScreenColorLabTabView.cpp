#include "ScreenColorLabTabView.h"

#include "ColorStudioCard.h"
#include "GuideGridCard.h"
#include "LaserRulerCard.h"
#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ScreenColorLabTabView::ScreenColorLabTabView(DesignStudioViewModel& viewModel, QWidget* parent) : QScrollArea(parent)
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
    m_ruler = new LaserRulerCard(viewModel.overlays(), content);
    m_grid = new GuideGridCard(viewModel.overlays(), content);
    left->addWidget(m_ruler);
    left->addWidget(m_grid);
    left->addStretch(1);
    auto* right = new QVBoxLayout();
    m_color = new ColorStudioCard(viewModel.colors(), content);
    right->addWidget(m_color);
    right->addStretch(1);
    columns->addLayout(left, 5);
    columns->addLayout(right, 6);
    setWidget(content);
}
