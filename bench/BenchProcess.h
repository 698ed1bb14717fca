#pragma once

// What the benchmarks read about a process they started.

#include <QByteArray>
#include <QFile>
#include <QString>

// The resident set of a running process in kilobytes (VmRSS), or -1.
inline long long residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:")) {
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
            }
        }
    }
    return -1;
}
