#pragma once

// Open and save panels as the view model asks for them. They never block: the answer arrives in
// the callback (nothing when the panel was cancelled), so a hotkey can still bring up the ruler
// or the sampler while a panel is open.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

class DesignFileDialogs
{
public:
    virtual ~DesignFileDialogs() = default;

    // Panels are window-modal on this window when it is shown.
    virtual void setParentWindow(QWidget* window) = 0;
    // Name filters in QFileDialog's form, e.g. "Images (*.png *.jpg)".
    virtual void openFiles(const QString& title, const QStringList& nameFilters,
                           std::function<void(const QStringList&)> done) = 0;
    virtual void openFile(const QString& title, const QStringList& nameFilters,
                          std::function<void(const QString&)> done) = 0;
    virtual void openFolder(const QString& title, std::function<void(const QString&)> done) = 0;
    virtual void saveFile(const QString& title, const QString& nameFilter, const QString& proposedName,
                          std::function<void(const QString&)> done) = 0;
};
