// An exception escaping an event handler is caught where Qt delivers the event: reported, the
// event dropped, and the application goes on (the tests run in the application's own class).

#include "ZorvKit/Design/ZorvGuardedApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Three custom event types choose the outcome: User throws a std::exception, User + 1 throws a
// plain int that has no what(), and User + 2 is counted in handled.
class Throwing : public QObject
{
public:
    int handled = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("the handler failed");
        }
        if (event->type() == QEvent::User + 1) {
            throw 42; // not even an exception class
        }
        if (event->type() == QEvent::User + 2) {
            ++handled;
        }
        // Other events still need the base class: QObject::event is what runs queued calls
        // addressed to this object.
        return QObject::event(event);
    }
};

} // namespace

TEST(ZorvGuardedApplication, AnEscapingExceptionIsReportedAndTheLoopGoesOn)
{
    // The test needs the guarded class as the running application. With a plain QCoreApplication
    // the first throw would leave sendEvent, so the test stops here instead.
    ASSERT_TRUE(qobject_cast<ZorvGuardedApplication*>(QCoreApplication::instance()));
    QStringList reported;
    // The reporter captures a local list by reference, so it has to be replaced by an empty one
    // before the test returns.
    ZorvGuardedApplication::setExceptionReporter([&reported](const QString& what) { reported.append(what); });

    Throwing receiver;
    QEvent sent(QEvent::User);
    // A dropped event counts as not handled, hence false. sendEvent leaves ownership with the
    // caller, so this event can live on the stack, while postEvent takes over the heap events
    // below.
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &sent));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::Type(QEvent::User + 2)));
    bool timerRan = false;
    QTimer::singleShot(0, &receiver, [&timerRan] {
        timerRan = true;
        throw std::logic_error("a queued call failed");
    });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    EXPECT_EQ(reported, (QStringList{QStringLiteral("the handler failed"), QStringLiteral("an unknown exception"),
                                     QStringLiteral("a queued call failed")}));
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(receiver.handled, 1) << "events after the failing one are still delivered";
    ZorvGuardedApplication::setExceptionReporter({});
}
