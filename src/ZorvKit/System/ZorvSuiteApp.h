/*
 * Gives each application of the suite a small value type over an enum generated from the table
 * below. The same value serves in an envelope as the sender or the target, and through its
 * lower-case name it selects the command file and the notification that the command bus uses. Text
 * and JSON forms are derived from the value on request, not stored with it. Text coming in goes
 * through fromRawValue(), whose optional result a caller has to test before using the application.
 */
#pragma once

// The applications of the suite. The raw value is the product name; its lower-case form names the
// application's command file, notification and bundle identifier. Every member of the suite must
// use this same table.

#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>

// One row per application: case, product name.
#define ZORV_SUITE_APPS(X)                                                                                             \
    X(zorvDesign, "ZorvDesign")                                                                                        \
    X(zorvClip, "ZorvClip")                                                                                            \
    X(zorvColor, "ZorvColor")                                                                                          \
    X(zorvNotes, "ZorvNotes")                                                                                          \
    X(zorvShot, "ZorvShot")                                                                                            \
    X(zorvFocus, "ZorvFocus")                                                                                          \
    X(zorvTimer, "ZorvTimer")                                                                                          \
    X(zorvDock, "ZorvDock")                                                                                            \
    X(zorvAudio, "ZorvAudio")                                                                                          \
    X(zorvMusic, "ZorvMusic")                                                                                          \
    X(zorvMemory, "ZorvMemory")                                                                                        \
    X(zorvProcess, "ZorvProcess")                                                                                      \
    X(zorvWindow, "ZorvWindow")                                                                                        \
    X(zorvKeys, "ZorvKeys")                                                                                            \
    X(zorvType, "ZorvType")                                                                                            \
    X(zorvSnip, "ZorvSnip")                                                                                            \
    X(zorvRecord, "ZorvRecord")                                                                                        \
    X(zorvCast, "ZorvCast")                                                                                            \
    X(zorvMail, "ZorvMail")                                                                                            \
    X(zorvCalendar, "ZorvCalendar")                                                                                    \
    X(zorvTasks, "ZorvTasks")                                                                                          \
    X(zorvWeather, "ZorvWeather")                                                                                      \
    X(zorvBattery, "ZorvBattery")                                                                                      \
    X(zorvNetwork, "ZorvNetwork")                                                                                      \
    X(zorvVPN, "ZorvVPN")                                                                                              \
    X(zorvBackup, "ZorvBackup")                                                                                        \
    X(zorvClean, "ZorvClean")                                                                                          \
    X(zorvFiles, "ZorvFiles")                                                                                          \
    X(zorvArchive, "ZorvArchive")                                                                                      \
    X(zorvPDF, "ZorvPDF")                                                                                              \
    X(zorvScan, "ZorvScan")                                                                                            \
    X(zorvTranslate, "ZorvTranslate")                                                                                  \
    X(zorvDictate, "ZorvDictate")                                                                                      \
    X(zorvReader, "ZorvReader")                                                                                        \
    X(zorvCode, "ZorvCode")                                                                                            \
    X(zorvTerminal, "ZorvTerminal")                                                                                    \
    X(zorvServer, "ZorvServer")                                                                                        \
    X(zorvDatabase, "ZorvDatabase")                                                                                    \
    X(zorvAPI, "ZorvAPI")                                                                                              \
    X(zorvChat, "ZorvChat")                                                                                            \
    X(zorvAI, "ZorvAI")                                                                                                \
    X(zorvPhoto, "ZorvPhoto")                                                                                          \
    X(zorvVideo, "ZorvVideo")                                                                                          \
    X(zorvFonts, "ZorvFonts")                                                                                          \
    X(zorvIcons, "ZorvIcons")                                                                                          \
    X(zorvMenu, "ZorvMenu")                                                                                            \
    X(zorvLauncher, "ZorvLauncher")                                                                                    \
    X(zorvPasswords, "ZorvPasswords")                                                                                  \
    X(zorvSync, "ZorvSync")

// A struct around the enum, not an enum alone, so that the naming methods belong to the value
// while cases are still written as ZorvSuiteApp::zorvClip. It holds no pointer or resource and is
// passed by value throughout the command bus.
struct ZorvSuiteApp
{
    // Cases count up from 0 in row order: zorvDesign is 0, zorvClip is 1 and zorvSync, the last of
    // 49 rows, is 48. Moving a row changes these numbers, so only the names are fit for storing or
    // sending.
    enum Case
    {
// Keeps the first column of a row and drops the product name: X(zorvClip, "ZorvClip") becomes the
// enumerator zorvClip and a comma.
#define ZORV_SUITE_APP_CASE(name, raw) name,
        // Two rows with the same case name would declare one enumerator twice and stop the build
        // here.
        ZORV_SUITE_APPS(ZORV_SUITE_APP_CASE)
#undef ZORV_SUITE_APP_CASE
    };

    // The length is written by hand and has to equal the number of rows in the table. A fiftieth
    // application needs 50 here and in the definition of this array.
    static const std::array<Case, 49> allCases;

    // Not explicit, so a bare case can be passed where an application is expected, as in
    // commandFile(ZorvSuiteApp::zorvClip). With no argument the result is zorvDesign, a real
    // application, so a default-made value can't stand for "none"; use an optional for that.
    constexpr ZorvSuiteApp(Case value = zorvDesign) : value(value) {}

    QString rawValue() const;
    // Sender and receiver must get the same result here, because the bus builds both meeting
    // points from it: "zorvclip" leads to the file zorvclip-cmd.json and to a notification name
    // ending in ".suite.command.zorvclip".
    QString lowercaseName() const;
    QString bundleIdentifier() const; // "com.corvane." + lower-case name
    QString symbolName() const;

    // Being an optional, the result keeps text that names no application apart from zorvDesign,
    // the value a default-made object would have.
    static std::optional<ZorvSuiteApp> fromRawValue(const QString& raw);
    QJsonValue toJson() const
    {
        // The string converts to a JSON string value, so the product name is what gets written,
        // not the enum number.
        return rawValue();
    }

    // Compares the one field. The bus relies on it to refuse an envelope addressed to another
    // application.
    bool operator==(const ZorvSuiteApp&) const = default;

    // There is no conversion back to the enum, so a switch or an array index has to name this
    // field.
    Case value;
};
