#pragma once

// Runs the built zorvdesign-cli as a user would and captures what it prints.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

CliResult runCli(const QStringList& arguments, const QByteArray& input = {},
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
