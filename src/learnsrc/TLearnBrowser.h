#pragma once

#include <QList>
#include <QTextBrowser>
#include <QUrl>

#include <functional>
#include <optional>

// The page viewer of Learn mode. Pages and pictures come from a file server when it has them,
// else from disk; nothing outside the base directory is ever read. Keeps its own history of
// the last pages shown, the newest at index 0.
class TLearnBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    static constexpr int cMaxHistory = 10;
    // The content of a page or picture, given the full name it was asked for; no value when
    // the server does not hold it.
    using TFileServer = std::function<std::optional<QByteArray>(const QString& fileName)>;

    explicit TLearnBrowser(QWidget* parent);

    void SetBaseDir(const QString& dir);
    const QString& BaseDir() const { return FBaseDir; }
    void SetFileServer(TFileServer server) { FServer = std::move(server); }

    // Shows the page (a local file URL, with or without a fragment) and makes it the newest
    // entry of the history.
    void LoadUrl(const QUrl& url);
    void LoadFile(const QString& fileName) { LoadUrl(QUrl::fromLocalFile(fileName)); }
    // The page shown, cleaned of "." and ".." parts.
    const QString& CurrentFile() const { return FCurrentFile; }

    int HistoryIndex() const { return FHistoryIndex; }
    int HistoryCount() const { return int(FHistory.size()); }
    void SetHistoryIndex(int index);
    void ClearHistory();

    // Selects the next occurrence of text after the caret, letter case and accents aside,
    // wrapping to the top once; false when the page holds none.
    bool FindForward(const QString& text);

    // The full name of src as seen from the page shown, ".." parts kept.
    QString ExpandName(const QUrl& src) const;
    bool IsInside(const QString& fileName) const;

signals:
    void HistoryChange();
    // A link was activated; a handler that deals with it sets handled.
    void HotSpotTargetClick(const QUrl& url, bool& handled);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void showUrl(const QUrl& url);
    void FAnchorClicked(const QUrl& url);
    QVariant notShown(int type, const QString& reason, const QString& fileName) const;

    QString FBaseDir;
    TFileServer FServer;
    QString FCurrentFile;
    QList<QUrl> FHistory;
    int FHistoryIndex = 0;
};
