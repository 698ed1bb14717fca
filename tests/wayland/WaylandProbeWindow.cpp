// A native Wayland window for the overlay tests to put things over: full screen (or, with
// --windowed, as the compositor places a new window), one flat colour,
// and every press it receives written to standard output ("ready" once it is shown, "press X Y",
// "key NAME", "focus in"), so a test can tell whether a click went through an overlay to it.

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>

#include <cstdio>

namespace {

class ProbeWindow : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), QColor(0x33, 0x66, 0xCC));
        if (!m_ready) {
            m_ready = true;
            say("ready");
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        std::printf("press %d %d\n", int(event->position().x()), int(event->position().y()));
        std::fflush(stdout);
    }
    void keyPressEvent(QKeyEvent* event) override { say("key " + QKeySequence(event->key()).toString().toUtf8()); }
    void focusInEvent(QFocusEvent*) override { say("focus in"); }

private:
    static void say(const QByteArray& line)
    {
        std::printf("%s\n", line.constData());
        std::fflush(stdout);
    }
    bool m_ready = false;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "wayland");
    QGuiApplication application(argc, argv);
    ProbeWindow window;
    window.setTitle(QStringLiteral("zorvdesign probe"));
    if (application.arguments().contains(QStringLiteral("--windowed"))) {
        window.resize(400, 300);
        window.show();
    } else {
        window.showFullScreen();
    }
    return application.exec();
}
