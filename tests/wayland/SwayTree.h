#pragma once

// sway's window tree as swaymsg gives it, and the nodes in it.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QString>

// sway's window tree, as JSON text.
inline QString swayTree()
{
    QProcess process;
    process.start(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The node of sway's tree with this name, searched depth first.
inline QJsonObject swayNode(const QJsonObject& node, const QString& name)
{
    if (node.value(QStringLiteral("name")).toString() == name) {
        return node;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray()) {
            if (const QJsonObject found = swayNode(child.toObject(), name); !found.isEmpty()) {
                return found;
            }
        }
    }
    return {};
}

inline QJsonObject swayNode(const QString& name)
{
    return swayNode(QJsonDocument::fromJson(swayTree().toUtf8()).object(), name);
}

// Where a window's own content is, in logical pixels (its node's rect holds the border too).
inline QRect swayContentRect(const QJsonObject& node)
{
    const QJsonObject outer = node.value(QStringLiteral("rect")).toObject();
    const QJsonObject inner = node.value(QStringLiteral("window_rect")).toObject();
    return {outer.value(QStringLiteral("x")).toInt() + inner.value(QStringLiteral("x")).toInt(),
            outer.value(QStringLiteral("y")).toInt() + inner.value(QStringLiteral("y")).toInt(),
            inner.value(QStringLiteral("width")).toInt(), inner.value(QStringLiteral("height")).toInt()};
}
