#pragma once

#include <QWidget>

class QTextBrowser;

// The program's help window: an HTML help document whose topics are anchors named by their
// context number ("#100").
class THelpViewer : public QWidget
{
    Q_OBJECT
public:
    // Opens (or reuses) the viewer for the file at the given topic; 0 shows the start.
    static THelpViewer* ShowTopic(const QString& file, int context, QWidget* parent);
    static THelpViewer* ShowContents(const QString& file, QWidget* parent);

    QString file() const { return FFile; }
    QTextBrowser* browser() const { return FBrowser; }

private:
    THelpViewer(const QString& file, QWidget* parent);
    void showContext(int context);

    QString FFile;
    QTextBrowser* FBrowser = nullptr;
};
