#pragma once

// The tray icon as a StatusNotifierItem of our own (org.kde.StatusNotifierItem at
// /StatusNotifierItem on the session bus), so that a click arrives with the point the host saw
// it at: Qt's own item drops the x and y of Activate, ContextMenu and SecondaryActivate. It
// registers with org.kde.StatusNotifierWatcher whenever one is on the bus (again after the
// watcher restarts) and says whether a host shows it. It offers no dbusmenu (Menu is
// /NO_DBUSMENU): hosts then hand the right click to ContextMenu, which toggles the ruler, and the
// middle click to SecondaryActivate, which opens our menu. Every call it makes is asynchronous.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class StatusNotifierItemAdaptor;

class StatusNotifierItem : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* kObjectPath = "/StatusNotifierItem";
    static constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";

    explicit StatusNotifierItem(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Exports the object and looks for a watcher; false when there is no bus or the path is taken.
    bool start();
    // A watcher took the item and says a host is there to show it.
    bool isShown() const { return m_shown; }
    // Whether the first look for a watcher has been answered.
    bool hasDecided() const { return m_decided; }

    // Pictures of the icon at several sizes (device pixels).
    void setIcon(const QList<QImage>& pictures);
    void setToolTip(const QString& title, const QString& text);

    // What the adaptor reads.
    QString title() const { return m_title; }
    QString toolTipTitle() const { return m_toolTipTitle; }
    QString toolTipText() const { return m_toolTipText; }
    const QList<QImage>& pictures() const { return m_pictures; }

Q_SIGNALS:
    // Told once the first look is answered and whenever it changes after.
    void shownChanged(bool shown);
    // Clicks as the host reports them, at the point it gives (its screen coordinates).
    void activated(QPoint at);
    void secondaryActivated(QPoint at);
    void contextMenuRequested(QPoint at);

private Q_SLOTS:
    void onHostsChanged(const QDBusMessage& message);

private:
    friend class StatusNotifierItemAdaptor;
    void lookForWatcher();
    void registerWithWatcher();
    void askWhetherAHostIsThere();
    void setShown(bool shown);

    QDBusConnection m_bus;
    StatusNotifierItemAdaptor* m_adaptor = nullptr;
    QList<QImage> m_pictures;
    QString m_title = QStringLiteral("ZorvDesign");
    QString m_toolTipTitle;
    QString m_toolTipText;
    // The watcher's unique name: signals about hosts are taken from it alone.
    QString m_watcherOwner;
    bool m_exported = false;
    bool m_shown = false;
    bool m_decided = false;
    // Bumped on every watcher change, so that a late answer for an earlier one is dropped.
    int m_generation = 0;
};
