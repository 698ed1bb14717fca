// The baseline of bench_app_start: a bare Qt Widgets program, linking nothing of ours, that shows
// one empty window of the studio's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1240, 790);
    window.show();
    return QApplication::exec();
}
