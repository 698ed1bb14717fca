// The baseline of bench_app_start: a Qt Widgets program that shows one empty window.

#include "ZorvKit/Design/ZorvStartupProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    zorvInstallStartupProbe("QWidget");
    QWidget window;
    window.resize(1240, 790);
    window.show();
    return QApplication::exec();
}
