#pragma once

// The screen eyedropper: lets the user pick one colour anywhere on screen and calls the handler
// exactly once (unless the sampler is destroyed first), with the colour, with nothing when the
// user cancels, or with the reason no pick could be made.

#include "ZorvDesignCore/Engine/DesignRGBColor.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ScreenColorSampler : public QObject
{
    Q_OBJECT

public:
    enum class Failure
    {
        none,
        unavailable, // nothing on this desktop can pick a colour (no portal, no screen to capture)
        failed,      // the desktop's picker answered with an error
    };

    struct Outcome
    {
        std::optional<DesignRGBColor> color;
        Failure failure = Failure::none;
        int area = 1; // the square averaged, in pixels a side, when the sampler had it changed

        static Outcome picked(const DesignRGBColor& color) { return {color, Failure::none}; }
        static Outcome cancelled() { return {}; }
        static Outcome failedWith(Failure failure) { return {std::nullopt, failure}; }
    };

    using Handler = std::function<void(const Outcome&)>;

    using QObject::QObject;

    // Returns at once. A pick already running is cancelled (its handler gets nothing) before a new
    // one starts.
    virtual void pick(Handler handler) = 0;

    // The square of screen pixels a pick averages (1, 3, 5 or 11 a side), where the sampler can.
    virtual void setArea(int) {}
    virtual int area() const { return 1; }

    // How picks are made here, for the log: "frozen screens".
    virtual QString route() const { return QStringLiteral("frozen screens"); }

    // The desktop's colour picker portal on Wayland, our frozen-screen loupe everywhere else.
    static std::unique_ptr<ScreenColorSampler> create();

Q_SIGNALS:
    // A word for the user about how picks are made here, in English and Turkish: a permission the
    // desktop is about to ask for, or why the loupe is missing.
    void notice(const QString& en, const QString& tr);
};
