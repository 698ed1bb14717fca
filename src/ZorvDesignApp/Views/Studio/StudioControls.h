#pragma once

// Controls the studio tabs share: a search field with a clear button, filter chips, section
// headings, dividers and the files of a drop.

#include <QLineEdit>

class QLabel;
class QMimeData;
class QPushButton;

// A magnifying glass in front, and a cross that empties the field while it holds text.
class StudioSearchField : public QLineEdit
{
    Q_OBJECT
public:
    explicit StudioSearchField(QWidget* parent = nullptr);
    QAction* clearAction() const { return m_clear; }
    // Shows a text the model changed, leaving the cursor alone when it is already shown.
    void showText(const QString& text);

private:
    QAction* m_clear = nullptr;
};

// A small glass button drawn highlighted while it is the chosen filter.
QPushButton* studioChip(const QString& objectName, QWidget* parent);
void studioSetChipSelected(QPushButton* chip, bool selected);
// An upper-case caption over a group of controls.
QLabel* studioSectionHeading(QWidget* parent);
// The local files a drag carries, in order. Remote addresses and text are never fetched or read.
QStringList studioLocalFiles(const QMimeData* mime);

// True while a drag carrying local files hovers a drop target (the asset tab, the mockup preview).
class StudioDropUIState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool isDropTargeted() const { return m_isDropTargeted; }
    void setIsDropTargeted(bool value);

Q_SIGNALS:
    void isDropTargetedChanged();

private:
    bool m_isDropTargeted = false;
};
