#pragma once

// The tabs' labels and symbols, and the page shown for a tab whose view is not built yet.

#include "ZorvDesignApp/ViewModels/DesignStudioTab.h"

#include <QString>
#include <QWidget>


struct StudioTabInfo
{
    QString titleEN;
    QString titleTR;
    QString symbol;
};

StudioTabInfo studioTabInfo(DesignStudioTab tab);

class DesignStudioViewModel;

// A calm page naming the tab, for tabs whose content arrives in its own view.
class StudioTabPlaceholder : public QWidget
{
    Q_OBJECT
public:
    StudioTabPlaceholder(DesignStudioTab tab, DesignStudioViewModel& viewModel, QWidget* parent = nullptr);

private:
    void retranslate();
    DesignStudioTab m_tab;
    DesignStudioViewModel& m_viewModel;
    class QLabel* m_title = nullptr;
    class QLabel* m_symbol = nullptr;
};
