#pragma once

#include "TDrawPanel.h"
#include "core/TByteSet.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QStringList>

class TIniFiler;

// A summary text laid out in rows of two columns: a label of fixed width and a value wrapped
// word by word. A tab separates label from value; a tag "<x>" at the start of a line sets its
// look: "<w>" red, "<t>" a bold title, any other letter the program's text colour.
class TRichDrawPanel : public TDrawPanel
{
    Q_OBJECT
public:
    // One row of text as it is painted, in panel coordinates (y is the row's top).
    struct TRow
    {
        int x = 0;
        int y = 0;
        QString text;
        bool bold = false;
        QColor color;
    };

    explicit TRichDrawPanel(QWidget* owner);

    void initialise(TIniFiler* iniFiler);
    void AddString(const QString& text);
    void InitSizes();
    // A new standard font (cUpdateDesk with cOptStdFont) gives new sizes and a new layout.
    void UpdateDisplay(const TByteSet& codes);

    const QStringList& TextList() const { return FTextList; }
    int DocHigh() const { return FDocHigh; }
    int RowHigh() const { return FRowHigh; }
    int TabWidth() const;
    // Every row of the current text, laid out as painting draws it.
    QList<TRow> Rows();

protected:
    void Paint(QPainter& canvas) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetDocHigh(const QRect& rect);
    int DrawText(int pageHigh);
    int drawStr(const QString& line, int tabWidth, int printTop, int y);
    int DrawWraps(const QString& s, int left, int right, int printTop, int y);
    int EndIndex(const QString& s, int start, int width) const;
    void drawRow(int x, int y, int printTop, const QString& text);
    void UseStdFont();

    int FColWide = 0;
    int FColSep = 0;
    int FRowSep = 0;
    int FRowHigh = 0;
    int FDocHigh = 0;
    int FDocWide = 0;
    QRect FPage;
    int FPageWide = 0;
    QStringList FTextList;
    TIniFiler* FIniFiler = nullptr;
    QString FDesignString;

    // The canvas during a layout: its font and colour, and the rows drawn so far.
    QFont FFont;
    QColor FColor;
    QList<TRow> FRows;
};
