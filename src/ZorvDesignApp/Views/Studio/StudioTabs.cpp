#include "StudioTabs.h"

#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvKit/Design/ZorvGlassCard.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QLabel>
#include <QVBoxLayout>

StudioTabInfo studioTabInfo(DesignStudioTab tab)
{
    switch (tab) {
    case DesignStudioTab::screenColorLab:
        return {QStringLiteral("Screen & Color"), QStringLiteral("Ekran & Renk"), QStringLiteral("ruler.fill")};
    case DesignStudioTab::fontManager:
        return {QStringLiteral("Fonts"), QStringLiteral("Fontlar"), QStringLiteral("textformat")};
    case DesignStudioTab::assetLibrary:
        return {QStringLiteral("Assets"), QStringLiteral("Varlıklar"), QStringLiteral("square.grid.2x2.fill")};
    case DesignStudioTab::mockupStudio:
        return {QStringLiteral("Mockups"), QStringLiteral("Mockup"), QStringLiteral("macbook.and.iphone")};
    case DesignStudioTab::settingsLogs:
        return {QStringLiteral("Settings"), QStringLiteral("Ayarlar"), QStringLiteral("gearshape.fill")};
    }
    return {};
}

StudioTabPlaceholder::StudioTabPlaceholder(DesignStudioTab tab, DesignStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), m_tab(tab), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("placeholder_") + DesignStudioTabCases::rawValue(tab));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(22, 22, 22, 22);
    auto* card = new ZorvGlassCard(28, 18, this);
    m_symbol = new QLabel(card);
    m_symbol->setAlignment(Qt::AlignCenter);
    m_symbol->setPixmap(ZorvSymbols::pixmap(studioTabInfo(tab).symbol, ZorvGlassTokens::textMuted(), 44, devicePixelRatioF()));
    m_title = new QLabel(card);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(zorvUIFont(18, QFont::DemiBold));
    card->contentLayout()->addStretch(1);
    card->contentLayout()->addWidget(m_symbol);
    card->contentLayout()->addWidget(m_title);
    card->contentLayout()->addStretch(1);
    outer->addWidget(card);
    connect(&viewModel, &DesignStudioViewModel::languageChanged, this, &StudioTabPlaceholder::retranslate);
    retranslate();
}

void StudioTabPlaceholder::retranslate()
{
    const StudioTabInfo info = studioTabInfo(m_tab);
    m_title->setText(m_viewModel.t(info.titleEN, info.titleTR));
}
