#include "ZorvDesignApp/Controllers/StudioWindowController.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("ZorvDesign"));
    QApplication::setApplicationVersion(QStringLiteral(ZORV_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.corvane.zorvdesign"));

    StudioWindowController studio;
    studio.showStudio();
    return QApplication::exec();
}
