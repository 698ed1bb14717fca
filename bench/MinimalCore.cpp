// The baseline of bench_cli_start: a Qt Core program that makes its application object and ends.

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
