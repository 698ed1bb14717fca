/*
 * Reads and extends GNOME's list of custom shortcuts through GSettings, using a GIO library opened
 * at run time. create() must succeed first: it loads the functions reached through gio() and
 * checks that both schemas exist. The shared setting is a list of paths, and each path holds an
 * entry with a name, a command and a binding. add() fills the entries first and then writes the
 * list, while installed() only looks for paths in it.
 */
#include "GnomeDesktopKeybindings.h"

#include <QRegularExpression>
#include <QStringList>

#include <dlfcn.h>
#include <gio/gio.h>
#include <optional>
#include <type_traits>

namespace {

// GIO is opened only where GNOME's keybindings are asked for: linked, it would be loaded (and
// GObject's type system set up) at every start on every desktop.
struct GioFunctions
{
    decltype(&g_free) free = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_settings_get_string) settingsGetString = nullptr;
    decltype(&g_settings_get_strv) settingsGetStrv = nullptr;
    decltype(&g_settings_new) settingsNew = nullptr;
    decltype(&g_settings_new_with_path) settingsNewWithPath = nullptr;
    decltype(&g_settings_schema_source_get_default) settingsSchemaSourceGetDefault = nullptr;
    decltype(&g_settings_schema_source_lookup) settingsSchemaSourceLookup = nullptr;
    decltype(&g_settings_schema_unref) settingsSchemaUnref = nullptr;
    decltype(&g_settings_set_string) settingsSetString = nullptr;
    decltype(&g_settings_set_strv) settingsSetStrv = nullptr;
    decltype(&g_settings_sync) settingsSync = nullptr;
    decltype(&g_strfreev) strfreev = nullptr;
};

// Loads once, even with several threads calling, and remembers a failure too: a later call gets
// null again without another attempt.
const GioFunctions* loadGio()
{
    static const std::optional<GioFunctions> functions = []() -> std::optional<GioFunctions> {
        // Kept open for the life of the process.
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            return std::nullopt;
        }
        GioFunctions gio;
        // dlsym on this handle also searches the libraries GIO depends on, which is how g_free and
        // g_object_unref are found through it. remove_reference_t is needed because
        // decltype(function) is a reference type here.
        const auto load = [library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        // All or nothing: the first missing symbol ends the chain, and callers do not see a partly
        // filled table.
        const bool complete =
            load(gio.free, "g_free") && load(gio.objectUnref, "g_object_unref") &&
            load(gio.settingsGetString, "g_settings_get_string") && load(gio.settingsGetStrv, "g_settings_get_strv") &&
            load(gio.settingsNew, "g_settings_new") && load(gio.settingsNewWithPath, "g_settings_new_with_path") &&
            load(gio.settingsSchemaSourceGetDefault, "g_settings_schema_source_get_default") &&
            load(gio.settingsSchemaSourceLookup, "g_settings_schema_source_lookup") &&
            load(gio.settingsSchemaUnref, "g_settings_schema_unref") &&
            load(gio.settingsSetString, "g_settings_set_string") && load(gio.settingsSetStrv, "g_settings_set_strv") &&
            load(gio.settingsSync, "g_settings_sync") && load(gio.strfreev, "g_strfreev");
        return complete ? std::optional(gio) : std::nullopt;
    }();
    return functions ? &*functions : nullptr;
}

// Only called once create() has found the library.
const GioFunctions& gio()
{
    return *loadGio();
}

constexpr char listSchema[] = "org.gnome.settings-daemon.plugins.media-keys";
// A relocatable schema: it has no path of its own, so each entry is opened with one.
constexpr char entrySchema[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr char listKey[] = "custom-keybindings";
const QString entryBase = QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");

struct ObjectUnref
{
    void operator()(gpointer object) const { gio().objectUnref(object); }
};
using Settings = std::unique_ptr<GSettings, ObjectUnref>;

// GSettings needs a path that starts and ends with a slash: the id "ruler" gives entryBase
// followed by "ruler/".
QString entryPath(const QString& id)
{
    return entryBase + id + QLatin1Char('/');
}

QStringList strings(GSettings* settings, const char* key)
{
    QStringList result;
    gchar** values = gio().settingsGetStrv(settings, key);
    for (gchar** value = values; value && *value; ++value) {
        result.append(QString::fromUtf8(*value));
    }
    gio().strfreev(values);
    return result;
}

QString string(GSettings* settings, const char* key)
{
    gchar* value = gio().settingsGetString(settings, key);
    const QString result = QString::fromUtf8(value);
    gio().free(value);
    return result;
}

Settings entry(const QString& path)
{
    return Settings(gio().settingsNewWithPath(entrySchema, path.toUtf8().constData()));
}

} // namespace

std::unique_ptr<GnomeDesktopKeybindings> GnomeDesktopKeybindings::create()
{
    if (!loadGio()) {
        return nullptr;
    }
    GSettingsSchemaSource* source = gio().settingsSchemaSourceGetDefault();
    if (!source) {
        return nullptr;
    }
    for (const char* id : {listSchema, entrySchema}) {
        // TRUE searches the parent sources too. The lookup returns a reference of its own, dropped
        // below since only the presence counts.
        GSettingsSchema* schema = gio().settingsSchemaSourceLookup(source, id, TRUE);
        if (!schema) {
            return nullptr;
        }
        gio().settingsSchemaUnref(schema);
    }
    return std::unique_ptr<GnomeDesktopKeybindings>(new GnomeDesktopKeybindings());
}

// Reduces an accelerator to a form for comparison only: modifiers in lower case, aliases merged,
// sorted and without duplicates, then the key. "<Primary><Alt>R" gives control and alt, sorted to
// "alt+control+r", the same as "<Alt><Control>r". A key without modifiers keeps the leading plus:
// "F5" becomes "+f5".
QString GnomeDesktopKeybindings::normalizedAccelerator(const QString& accelerator)
{
    static const QRegularExpression modifier(QStringLiteral("<([^>]*)>"));
    QStringList modifiers;
    for (auto it = modifier.globalMatch(accelerator); it.hasNext();) {
        QString name = it.next().captured(1).toLower();
        if (name == u"primary" || name == u"ctrl" || name == u"ctl") {
            name = QStringLiteral("control");
        } else if (name == u"mod1") {
            name = QStringLiteral("alt");
        }
        modifiers.append(name);
    }
    modifiers.sort();
    modifiers.removeDuplicates();
    QString key = accelerator;
    key.remove(modifier);
    return modifiers.join(QLatin1Char('+')) + QLatin1Char('+') + key.trimmed().toLower();
}

QSet<QString> GnomeDesktopKeybindings::installed(const QList<Binding>& bindings)
{
    const Settings list(gio().settingsNew(listSchema));
    const QStringList paths = strings(list.get(), listKey);
    QSet<QString> result;
    for (const Binding& binding : bindings) {
        // Only the path counts, so an entry whose keys the user has changed is still reported as
        // installed.
        if (paths.contains(entryPath(binding.id))) {
            result.insert(binding.id);
        }
    }
    return result;
}

QHash<QString, DesignDesktopKeybindings::Outcome> GnomeDesktopKeybindings::add(const QList<Binding>& bindings)
{
    const Settings list(gio().settingsNew(listSchema));
    QStringList paths = strings(list.get(), listKey);
    QSet<QString> taken;
    for (const QString& path : std::as_const(paths)) {
        // Normalized, so that the same keys in a different spelling still count as a conflict.
        taken.insert(normalizedAccelerator(string(entry(path).get(), "binding")));
    }
    QHash<QString, Outcome> outcomes;
    bool changed = false;
    for (const Binding& binding : bindings) {
        const QString path = entryPath(binding.id);
        // Checked before the keys: an entry of ours normally has its own keys in taken and would
        // otherwise be reported as keyTaken.
        if (paths.contains(path)) {
            outcomes.insert(binding.id, Outcome::alreadyThere);
            continue;
        }
        if (taken.contains(normalizedAccelerator(binding.accelerator))) {
            outcomes.insert(binding.id, Outcome::keyTaken);
            continue;
        }
        const Settings item = entry(path);
        const bool written = gio().settingsSetString(item.get(), "name", binding.name.toUtf8().constData()) &&
                             gio().settingsSetString(item.get(), "command", binding.command.toUtf8().constData()) &&
                             gio().settingsSetString(item.get(), "binding", binding.accelerator.toUtf8().constData());
        // The path is not added to the list, so whatever was written of this entry stays unbound.
        if (!written) {
            outcomes.insert(binding.id, Outcome::failed);
            continue;
        }
        paths.append(path);
        // Bindings in the same call can clash too: a second one with these keys gets keyTaken.
        taken.insert(normalizedAccelerator(binding.accelerator));
        outcomes.insert(binding.id, Outcome::added);
        changed = true;
    }
    // The list last: the settings daemon binds an entry as soon as its path is listed.
    if (changed) {
        QByteArrayList utf8;
        for (const QString& path : std::as_const(paths)) {
            utf8.append(path.toUtf8());
        }
        // The pointers borrow from utf8, which must stay unchanged until the call returns. The
        // array ends in a null pointer, since a GLib string array carries no length.
        std::vector<const gchar*> values;
        for (const QByteArray& path : std::as_const(utf8)) {
            values.push_back(path.constData());
        }
        values.push_back(nullptr);
        if (!gio().settingsSetStrv(list.get(), listKey, values.data())) {
            // Unlisted entries are not bound, so added turns into failed; the other outcomes stay.
            for (auto it = outcomes.begin(); it != outcomes.end(); ++it) {
                if (it.value() == Outcome::added) {
                    it.value() = Outcome::failed;
                }
            }
        }
    }
    // GSettings writes asynchronously; this blocks until the pending writes are done, so they are
    // not lost if the process ends soon after.
    gio().settingsSync();
    return outcomes;
}
