/*
 * Defines a command kind as a value type over an enum whose cases come from one macro table. The
 * matching source file expands that table a second time into an array of names, so a case's number
 * is also the index of its text. rawValue() goes from case to text by indexing the array;
 * fromRawValue() goes back by comparing the text with the names in turn. An envelope holds one
 * such value beside its source and target applications, and nothing in this type ties a kind's
 * prefix to the target it is sent to.
 */
#pragma once

// The 139 kinds of suite commands; the raw value is the case name. Each sibling kind is a short
// product prefix, a verb and an object. A kind not in this table makes an envelope undecodable.

#include <QString>

#include <array>
#include <optional>

// Each row hands one identifier to X, the macro supplied by whoever expands the table: the enum
// lists it as it is, the source file turns it into a string. Renaming a row therefore changes its
// raw value, and text written under the old name no longer matches. The rows add up to 139: one
// for design, three for each of the 42 prefixes from clip to video (126), and two for each of the
// six from fonts to sync (12), which have no RefreshStatus. The last row must not end in a
// backslash, or the following line would join the macro.
#define ZORV_SUITE_COMMAND_KINDS(X)                                                                                    \
    X(designToggleRuler)                                                                                               \
    X(clipTogglePanel)                                                                                                 \
    X(clipOpenWindow)                                                                                                  \
    X(clipRefreshStatus)                                                                                               \
    X(colorTogglePanel)                                                                                                \
    X(colorOpenWindow)                                                                                                 \
    X(colorRefreshStatus)                                                                                              \
    X(notesTogglePanel)                                                                                                \
    X(notesOpenWindow)                                                                                                 \
    X(notesRefreshStatus)                                                                                              \
    X(shotTogglePanel)                                                                                                 \
    X(shotOpenWindow)                                                                                                  \
    X(shotRefreshStatus)                                                                                               \
    X(focusTogglePanel)                                                                                                \
    X(focusOpenWindow)                                                                                                 \
    X(focusRefreshStatus)                                                                                              \
    X(timerTogglePanel)                                                                                                \
    X(timerOpenWindow)                                                                                                 \
    X(timerRefreshStatus)                                                                                              \
    X(dockTogglePanel)                                                                                                 \
    X(dockOpenWindow)                                                                                                  \
    X(dockRefreshStatus)                                                                                               \
    X(audioTogglePanel)                                                                                                \
    X(audioOpenWindow)                                                                                                 \
    X(audioRefreshStatus)                                                                                              \
    X(musicTogglePanel)                                                                                                \
    X(musicOpenWindow)                                                                                                 \
    X(musicRefreshStatus)                                                                                              \
    X(memoryTogglePanel)                                                                                               \
    X(memoryOpenWindow)                                                                                                \
    X(memoryRefreshStatus)                                                                                             \
    X(processTogglePanel)                                                                                              \
    X(processOpenWindow)                                                                                               \
    X(processRefreshStatus)                                                                                            \
    X(windowTogglePanel)                                                                                               \
    X(windowOpenWindow)                                                                                                \
    X(windowRefreshStatus)                                                                                             \
    X(keysTogglePanel)                                                                                                 \
    X(keysOpenWindow)                                                                                                  \
    X(keysRefreshStatus)                                                                                               \
    X(typeTogglePanel)                                                                                                 \
    X(typeOpenWindow)                                                                                                  \
    X(typeRefreshStatus)                                                                                               \
    X(snipTogglePanel)                                                                                                 \
    X(snipOpenWindow)                                                                                                  \
    X(snipRefreshStatus)                                                                                               \
    X(recordTogglePanel)                                                                                               \
    X(recordOpenWindow)                                                                                                \
    X(recordRefreshStatus)                                                                                             \
    X(castTogglePanel)                                                                                                 \
    X(castOpenWindow)                                                                                                  \
    X(castRefreshStatus)                                                                                               \
    X(mailTogglePanel)                                                                                                 \
    X(mailOpenWindow)                                                                                                  \
    X(mailRefreshStatus)                                                                                               \
    X(calendarTogglePanel)                                                                                             \
    X(calendarOpenWindow)                                                                                              \
    X(calendarRefreshStatus)                                                                                           \
    X(tasksTogglePanel)                                                                                                \
    X(tasksOpenWindow)                                                                                                 \
    X(tasksRefreshStatus)                                                                                              \
    X(weatherTogglePanel)                                                                                              \
    X(weatherOpenWindow)                                                                                               \
    X(weatherRefreshStatus)                                                                                            \
    X(batteryTogglePanel)                                                                                              \
    X(batteryOpenWindow)                                                                                               \
    X(batteryRefreshStatus)                                                                                            \
    X(networkTogglePanel)                                                                                              \
    X(networkOpenWindow)                                                                                               \
    X(networkRefreshStatus)                                                                                            \
    X(vpnTogglePanel)                                                                                                  \
    X(vpnOpenWindow)                                                                                                   \
    X(vpnRefreshStatus)                                                                                                \
    X(backupTogglePanel)                                                                                               \
    X(backupOpenWindow)                                                                                                \
    X(backupRefreshStatus)                                                                                             \
    X(cleanTogglePanel)                                                                                                \
    X(cleanOpenWindow)                                                                                                 \
    X(cleanRefreshStatus)                                                                                              \
    X(filesTogglePanel)                                                                                                \
    X(filesOpenWindow)                                                                                                 \
    X(filesRefreshStatus)                                                                                              \
    X(archiveTogglePanel)                                                                                              \
    X(archiveOpenWindow)                                                                                               \
    X(archiveRefreshStatus)                                                                                            \
    X(pdfTogglePanel)                                                                                                  \
    X(pdfOpenWindow)                                                                                                   \
    X(pdfRefreshStatus)                                                                                                \
    X(scanTogglePanel)                                                                                                 \
    X(scanOpenWindow)                                                                                                  \
    X(scanRefreshStatus)                                                                                               \
    X(translateTogglePanel)                                                                                            \
    X(translateOpenWindow)                                                                                             \
    X(translateRefreshStatus)                                                                                          \
    X(dictateTogglePanel)                                                                                              \
    X(dictateOpenWindow)                                                                                               \
    X(dictateRefreshStatus)                                                                                            \
    X(readerTogglePanel)                                                                                               \
    X(readerOpenWindow)                                                                                                \
    X(readerRefreshStatus)                                                                                             \
    X(codeTogglePanel)                                                                                                 \
    X(codeOpenWindow)                                                                                                  \
    X(codeRefreshStatus)                                                                                               \
    X(terminalTogglePanel)                                                                                             \
    X(terminalOpenWindow)                                                                                              \
    X(terminalRefreshStatus)                                                                                           \
    X(serverTogglePanel)                                                                                               \
    X(serverOpenWindow)                                                                                                \
    X(serverRefreshStatus)                                                                                             \
    X(databaseTogglePanel)                                                                                             \
    X(databaseOpenWindow)                                                                                              \
    X(databaseRefreshStatus)                                                                                           \
    X(apiTogglePanel)                                                                                                  \
    X(apiOpenWindow)                                                                                                   \
    X(apiRefreshStatus)                                                                                                \
    X(chatTogglePanel)                                                                                                 \
    X(chatOpenWindow)                                                                                                  \
    X(chatRefreshStatus)                                                                                               \
    X(aiTogglePanel)                                                                                                   \
    X(aiOpenWindow)                                                                                                    \
    X(aiRefreshStatus)                                                                                                 \
    X(photoTogglePanel)                                                                                                \
    X(photoOpenWindow)                                                                                                 \
    X(photoRefreshStatus)                                                                                              \
    X(videoTogglePanel)                                                                                                \
    X(videoOpenWindow)                                                                                                 \
    X(videoRefreshStatus)                                                                                              \
    X(fontsTogglePanel)                                                                                                \
    X(fontsOpenWindow)                                                                                                 \
    X(iconsTogglePanel)                                                                                                \
    X(iconsOpenWindow)                                                                                                 \
    X(menuTogglePanel)                                                                                                 \
    X(menuOpenWindow)                                                                                                  \
    X(launcherTogglePanel)                                                                                             \
    X(launcherOpenWindow)                                                                                              \
    X(passwordsTogglePanel)                                                                                            \
    X(passwordsOpenWindow)                                                                                             \
    X(syncTogglePanel)                                                                                                 \
    X(syncOpenWindow)

// The struct exists so that the conversions and the case list can belong to the kind, while a case
// is still written as ZorvSuiteCommandKind::clipOpenWindow. It owns nothing and has no invalid or
// "unset" state of its own; where a kind may be absent, wrap it in an optional as fromRawValue()
// does. What a kind makes an application do is not decided here: the type only identifies the
// command, and the handler given to the command bus receives it inside the envelope.
struct ZorvSuiteCommandKind
{
    // Numbers run from 0 in row order without gaps: designToggleRuler is 0, clipTogglePanel 1,
    // clipOpenWindow 2, clipRefreshStatus 3 and syncOpenWindow 138. Both the name lookup and the
    // filling of allCases depend on this, so no case may be given a number of its own. A row
    // inserted in the middle shifts all the later ones; the names shift with them, but a number
    // saved elsewhere would then mean another kind. The enum is unscoped, which lets a case index
    // an array without a cast.
    enum Case
    {
// Turns a row into an enumerator and a comma, so X(clipOpenWindow) becomes "clipOpenWindow,". The
// comma left after the last row is allowed in an enum. The helper is undefined again right after
// its use and so doesn't spread to files that include this header, while the table macro stays
// defined because the source file has to expand it once more.
#define ZORV_SUITE_KIND_CASE(name) name,
        // The helper is passed by name alone and expands only once the table has put it in place
        // of X, in front of a row's parenthesis. A kind listed twice would declare the same
        // enumerator twice and fail to compile here. That keeps raw values unique, so a text can
        // match at most one kind.
        ZORV_SUITE_COMMAND_KINDS(ZORV_SUITE_KIND_CASE)
#undef ZORV_SUITE_KIND_CASE
    };

    // Holds the kinds in row order; the definition fills it by casting 0 to 138 to Case. The
    // length is written by hand here and in that definition, and the source file's static_assert
    // repeats the number for the name table. A new row needs all three raised to 140. The
    // assertion catches a row added alone, but not array lengths left at 139: the list would then
    // stop one short, and fromRawValue() would never find the last kind although rawValue() could
    // still name it.
    static const std::array<Case, 139> allCases;

    // Left implicit so that a bare case can be assigned or passed where a kind is expected. The
    // default is the first row, which is a real command: an envelope built without setting its
    // kind already says designToggleRuler, so code that fills one in has to set the kind itself.
    // In the initializer the outer name is the field and the one in parentheses is the parameter.
    constexpr ZorvSuiteCommandKind(Case value = designToggleRuler) : value(value) {}

    // Indexes the name table with the value and builds a new string on each call; case 2 gives
    // "clipOpenWindow". There is no range check, so the value has to be one of the declared cases.
    // A number outside 0 to 138 forced in by a cast would read beyond the table. The names are C++
    // identifiers in plain ASCII, so reading them as Latin-1 loses nothing.
    QString rawValue() const;
    // Walks allCases from the first row and stops at the first equal name, so "clipOpenWindow" is
    // found on the third comparison and an unknown text costs 139. Nothing is trimmed or folded to
    // one case: a stray space or a different capital means no match, and so does an empty string.
    // The empty optional keeps an unknown command from passing as designToggleRuler, which is why
    // callers must test the result before using it.
    static std::optional<ZorvSuiteCommandKind> fromRawValue(const QString& raw);

    // Two kinds are equal when their enum values are, and != follows from this operator. Because
    // the constructor converts, a kind can also be compared directly with a bare case, as in kind
    // == ZorvSuiteCommandKind::clipOpenWindow. The envelope's own defaulted comparison uses this
    // one for its kind member; without it, envelopes could no longer be compared.
    bool operator==(const ZorvSuiteCommandKind&) const = default;

    // The only data in the object, and public because nothing converts a kind back to its enum: a
    // switch is written on kind.value. Code that assigns to it directly must keep to the declared
    // cases, since rawValue() uses it as an index.
    Case value;
};
