#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

// The program's help window: an HTML help document whose topics are anchors named by their
// context number ("#100"). Beside the document, the contents: every topic, with a filter box.
class THelpViewer : public QWidget
{
    Q_OBJECT
public:
    // Opens (or reuses) the viewer for the file at the given topic; 0 shows the start.
    static THelpViewer* ShowTopic(const QString& file, int context, QWidget* parent);
    // Opens the viewer with the keyboard in the contents' filter box.
    static THelpViewer* ShowContents(const QString& file, QWidget* parent);

    QString file() const { return FFile; }
    QTextBrowser* browser() const { return FBrowser; }
    QListWidget* topics() const { return FTopics; }
    QLineEdit* filter() const { return FFilter; }

private:
    THelpViewer(const QString& file, QWidget* parent);
    void showContext(int context);
    void fillTopics();
    void applyFilter(const QString& text);

    QString FFile;
    QTextBrowser* FBrowser = nullptr;
    QListWidget* FTopics = nullptr;
    QLineEdit* FFilter = nullptr;
};
