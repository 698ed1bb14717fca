#pragma once

// The studio's font tab: a 315-pixel sidebar listing the installed families (search, category
// chips, collections) beside the specimen stage of the selected family.

#include <QWidget>

#include <vector>

class FontLibraryViewModel;
class FontFamilyListView;
class FontManagerLocalState;
class FontSpecimenStage;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class StudioSearchField;
class ZorvFlowLayout;

class FontManagerTabView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sidebarWidth = 315;

    explicit FontManagerTabView(FontLibraryViewModel& viewModel, QWidget* parent = nullptr);

    FontManagerLocalState& localState() const { return *m_state; }
    FontFamilyListView* familyList() const { return m_list; }
    FontSpecimenStage* stage() const { return m_stage; }
    QLabel* countLine() const { return m_count; }
    StudioSearchField* searchField() const { return m_search; }
    QPushButton* categoryChip(int index) const { return m_categoryChips[static_cast<std::size_t>(index)]; }
    // "All Scripts", then FontScriptCoverage::scripts() in order.
    QComboBox* scriptPicker() const { return m_script; }
    // "All Families" first, then one per collection.
    const std::vector<QPushButton*>& collectionChips() const { return m_collectionChips; }
    QLineEdit* collectionNameField() const { return m_collectionName; }
    QPushButton* newCollectionButton() const { return m_newCollection; }
    QLabel* loadingLabel() const { return m_loadingText; }

    // Chooses a family as pressing its row does: its primary face becomes the active one.
    void chooseFamily(const QString& familyName);

protected:
    void showEvent(QShowEvent* event) override;
    // Collection chips take the family rows dropped on them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void refreshCount();
    void refreshChips();
    void refreshScript();
    void rebuildCollections();
    void refreshLoading();

    FontLibraryViewModel& m_viewModel;
    FontManagerLocalState* m_state = nullptr;
    QLabel* m_count = nullptr;
    StudioSearchField* m_search = nullptr;
    std::vector<QPushButton*> m_categoryChips;
    QComboBox* m_script = nullptr;
    QLabel* m_collectionsHeading = nullptr;
    QLineEdit* m_collectionName = nullptr;
    QPushButton* m_newCollection = nullptr;
    QWidget* m_collectionBox = nullptr;
    ZorvFlowLayout* m_collectionFlow = nullptr;
    std::vector<QPushButton*> m_collectionChips;
    QStackedWidget* m_listStack = nullptr;
    QWidget* m_loading = nullptr;
    QLabel* m_loadingText = nullptr;
    FontFamilyListView* m_list = nullptr;
    FontSpecimenStage* m_stage = nullptr;
};
