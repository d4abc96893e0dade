#pragma once

#include "TLearnNodeData.h"
#include "core/TByteSet.h"

#include <QFileInfo>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <unordered_map>

class TIniFiler;
class TLearnTreeForm;

// The tutorial material as a tree: top-level directories of the learn directory are books,
// nested directories folders, HTML files pages. Selecting a node opens its page.
class TLearnTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    // Node pictures, indexes into FImageList.
    enum
    {
        cCABOPEN,
        cCABCLOSE,
        cFOLDERCLOSE,
        cFOLDEROPEN,
        cDATACLOSE,
        cDATAOPEN
    };

    explicit TLearnTreeView(QWidget* parent);
    ~TLearnTreeView() override;

    void Initialise(TLearnTreeForm* pane, TIniFiler* iniFiler);
    void AddBooks();
    void ChangeLearn(const QString& path, const QString& name);
    // Selects the next node, in item order, whose text holds text, letter case and accents
    // aside; its index, or -1.
    int FindNextNode(const QString& text);
    void UpdateDisplay(const TByteSet& codes);
    void ScrollLeft();

    TLearnNodeData* NodeData(const QTreeWidgetItem* item) const;
    // Every node in item order: depth first, collapsed branches included.
    QList<QTreeWidgetItem*> Items() const;
    const QString& CurrentName() const { return FCurrentName; }

private:
    void FillNodes(const QFileInfo& entry);
    void GetNextFolderNodes(const QFileInfo& entry, QTreeWidgetItem* parent);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, std::unique_ptr<TLearnNodeData> data,
                             const QString& text, int picture, int selectedPicture);
    void AdjustFolderNodes();
    void DoSort();
    void FChange();
    void FExpanded(QTreeWidgetItem* item);
    void FCollapsed(QTreeWidgetItem* item);
    void SetPictures(QTreeWidgetItem* item, int picture, int selectedPicture);
    void ClearNodes();

    TLearnTreeForm* FLearnTreeForm = nullptr;
    TIniFiler* FIniFiler = nullptr;
    QList<QPixmap> FImageList;
    QString FCurrentName;
    QTimer FChangeTimer;
    std::unordered_map<const QTreeWidgetItem*, std::unique_ptr<TLearnNodeData>> FNodeData;
};
