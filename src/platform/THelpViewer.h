#pragma once

#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QTextBrowser;

// The program's help window: an HTML help document whose topics are anchors named by their
// context number ("#100"). Beside the document, the contents: every topic, with a filter box.
// A window of its own that may go behind the program's windows; asked for from a modal dialog,
// it stays above that dialog, so that it can be read and used, and closes with it.
class THelpViewer : public QWidget
{
    Q_OBJECT
public:
    // Opens the program's help file ("vellora.hlp" beside the program) at the help context;
    // 0 shows its start. The caller is the window asking: the help window is placed beside it.
    static THelpViewer* ShowHelp(int context, QWidget* caller);
    // Opens (or brings forward) the help window of the file at the help context.
    static THelpViewer* ShowTopic(const QString& file, int context, QWidget* caller);
    // Opens the help window of the file with the keyboard in the contents' filter box.
    static THelpViewer* ShowContents(const QString& file, QWidget* caller);
    // The file itself when it exists, else its namesake in ../share/vellora beside its folder
    // when that exists (the installed layout), else the file unchanged.
    static QString installedCopy(const QString& file);
    // The open help window of the file; null when there is none.
    static THelpViewer* Find(const QString& file);
    // Where a window of the size goes beside the caller's frame: on the side with more room,
    // when that holds at least half of it, else centred over the caller; always inside the
    // screen area, overlapping the caller where the side is too narrow.
    static QRect Placement(const QRect& caller, const QSize& size, const QRect& screen);

    QString file() const { return FFile; }
    QTextBrowser* browser() const { return FBrowser; }
    QListWidget* topics() const { return FTopics; }
    QLineEdit* filter() const { return FFilter; }

protected:
    // Escape closes the help window, as it closes the program's dialogs.
    void keyPressEvent(QKeyEvent* event) override;

private:
    THelpViewer(const QString& file, QWidget* dialog);
    void showContext(int context);
    void fillTopics();
    void fitTopics();
    void applyFilter(const QString& text);
    void placeBeside(QWidget* caller);

    QString FFile;
    QTextBrowser* FBrowser = nullptr;
    QListWidget* FTopics = nullptr;
    QLineEdit* FFilter = nullptr;
};
