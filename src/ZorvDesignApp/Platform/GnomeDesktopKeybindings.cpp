#include "GnomeDesktopKeybindings.h"

#include <QRegularExpression>
#include <QStringList>

#include <gio/gio.h>

namespace {

constexpr char listSchema[] = "org.gnome.settings-daemon.plugins.media-keys";
constexpr char entrySchema[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr char listKey[] = "custom-keybindings";
const QString entryBase = QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");

struct ObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Settings = std::unique_ptr<GSettings, ObjectUnref>;

QString entryPath(const QString& id)
{
    return entryBase + id + QLatin1Char('/');
}

QStringList strings(GSettings* settings, const char* key)
{
    QStringList result;
    gchar** values = g_settings_get_strv(settings, key);
    for (gchar** value = values; value && *value; ++value) {
        result.append(QString::fromUtf8(*value));
    }
    g_strfreev(values);
    return result;
}

QString string(GSettings* settings, const char* key)
{
    gchar* value = g_settings_get_string(settings, key);
    const QString result = QString::fromUtf8(value);
    g_free(value);
    return result;
}

Settings entry(const QString& path)
{
    return Settings(g_settings_new_with_path(entrySchema, path.toUtf8().constData()));
}

} // namespace

std::unique_ptr<GnomeDesktopKeybindings> GnomeDesktopKeybindings::create()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) {
        return nullptr;
    }
    for (const char* id : {listSchema, entrySchema}) {
        GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
        if (!schema) {
            return nullptr;
        }
        g_settings_schema_unref(schema);
    }
    return std::unique_ptr<GnomeDesktopKeybindings>(new GnomeDesktopKeybindings());
}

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
    const Settings list(g_settings_new(listSchema));
    const QStringList paths = strings(list.get(), listKey);
    QSet<QString> result;
    for (const Binding& binding : bindings) {
        if (paths.contains(entryPath(binding.id))) {
            result.insert(binding.id);
        }
    }
    return result;
}

QHash<QString, DesignDesktopKeybindings::Outcome> GnomeDesktopKeybindings::add(const QList<Binding>& bindings)
{
    const Settings list(g_settings_new(listSchema));
    QStringList paths = strings(list.get(), listKey);
    QSet<QString> taken;
    for (const QString& path : std::as_const(paths)) {
        taken.insert(normalizedAccelerator(string(entry(path).get(), "binding")));
    }
    QHash<QString, Outcome> outcomes;
    bool changed = false;
    for (const Binding& binding : bindings) {
        const QString path = entryPath(binding.id);
        if (paths.contains(path)) {
            outcomes.insert(binding.id, Outcome::alreadyThere);
            continue;
        }
        if (taken.contains(normalizedAccelerator(binding.accelerator))) {
            outcomes.insert(binding.id, Outcome::keyTaken);
            continue;
        }
        const Settings item = entry(path);
        const bool written = g_settings_set_string(item.get(), "name", binding.name.toUtf8().constData())
                             && g_settings_set_string(item.get(), "command", binding.command.toUtf8().constData())
                             && g_settings_set_string(item.get(), "binding", binding.accelerator.toUtf8().constData());
        if (!written) {
            outcomes.insert(binding.id, Outcome::failed);
            continue;
        }
        paths.append(path);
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
        std::vector<const gchar*> values;
        for (const QByteArray& path : std::as_const(utf8)) {
            values.push_back(path.constData());
        }
        values.push_back(nullptr);
        if (!g_settings_set_strv(list.get(), listKey, values.data())) {
            for (auto it = outcomes.begin(); it != outcomes.end(); ++it) {
                if (it.value() == Outcome::added) {
                    it.value() = Outcome::failed;
                }
            }
        }
    }
    g_settings_sync();
    return outcomes;
}
