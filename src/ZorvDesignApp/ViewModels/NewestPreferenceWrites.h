#pragma once

// Preference changes written off the UI thread. Writes may run on the pool in any order: each
// carries its number and only the newest reaches the file, so a quick run of choices ends on the
// last one. The pool skips tasks that start after quitting has asked work to stop; a choice whose
// write never ran is written when this object goes.

#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

class DesignBackgroundWork;

class NewestPreferenceWrites
{
public:
    using Values = std::vector<std::pair<QString, QVariant>>;

    explicit NewestPreferenceWrites(DesignBackgroundWork& background);
    ~NewestPreferenceWrites();
    NewestPreferenceWrites(const NewestPreferenceWrites&) = delete;
    NewestPreferenceWrites& operator=(const NewestPreferenceWrites&) = delete;

    // Writes every key of `values` together, unless a newer write was asked for before it runs.
    void write(Values values);

private:
    struct Issued;
    DesignBackgroundWork& m_background;
    std::shared_ptr<Issued> m_issued;
};
