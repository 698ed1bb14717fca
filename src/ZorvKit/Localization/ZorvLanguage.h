#pragma once

// The 37 interface languages: their names and tags, how a tag or the system's language list maps
// to one, and the stored, announced choice of the current language.

#include <QJsonValue>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

struct ZorvLanguage
{
    enum Case
    {
        ar,
        az,
        bg,
        ca,
        cs,
        da,
        de,
        el,
        en,
        es,
        fa,
        fi,
        fr,
        he,
        hi,
        hr,
        hu,
        id,
        it,
        ja,
        ko,
        ms,
        nb,
        nl,
        pl,
        ptBR,
        ptPT,
        ro,
        ru,
        sk,
        sv,
        th,
        tr,
        uk,
        vi,
        zhHans,
        zhHant,
    };

    static const std::array<Case, 37> allCases;

    constexpr ZorvLanguage(Case value = en) : value(value) {}

    QString rawValue() const;
    QString nativeName() const;
    QString englishName() const;
    QString shortCode() const;
    bool isRTL() const;
    QString displayName() const;
    QLocale locale() const;
    std::optional<ZorvLanguage> fallbackParent() const;

    // All languages by English name (locale-aware, case-insensitive, stable).
    static std::vector<ZorvLanguage> sortedCases();

    // The language a tag names ("en_US" -> en, "zh-TW" -> zhHant), or nothing.
    static std::optional<ZorvLanguage> match(const QString& tag);
    // The first tag that matches; en when none does.
    static ZorvLanguage resolve(const QStringList& tags);
    static ZorvLanguage systemResolved();

    // The stored preference: "system" when absent or blank.
    static QString storedPreferenceCode();
    static bool isFollowingSystem();
    static ZorvLanguage current();

    // Stores (unless suppressed), preloads the language's packs and announces the change.
    static void setCurrent(ZorvLanguage language);
    // Stores "system" (always), preloads the resolved language and announces it.
    static void setFollowSystem();
    // Follows the system, then runs `body` with storing suppressed, so that a caller setting its
    // own language to the resolved one does not store an explicit code.
    static void applyFollowSystem(const std::function<void()>& body);

    static const QString defaultsKey;          // "com.corvane.preferredLanguage"
    static const QString systemPreferenceCode; // "system"

    QJsonValue toJson() const;
    // Never fails: blank, "system" or unknown text gives the system-resolved language.
    static ZorvLanguage fromJson(const QJsonValue& value);

    bool operator==(const ZorvLanguage&) const = default;

    Case value;
};

Q_DECLARE_METATYPE(ZorvLanguage)

// The choice as the language picker shows it: an explicit language or following the system.
struct ZorvLanguageSelection
{
    std::optional<ZorvLanguage> explicitLanguage; // nothing: follow the system

    static ZorvLanguageSelection current();
    ZorvLanguage resolvedLanguage() const;

    bool operator==(const ZorvLanguageSelection&) const = default;
};
