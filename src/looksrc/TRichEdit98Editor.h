#pragma once

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <utility>

class QComboBox;
class QKeyEvent;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QToolButton;

// The small word processor in which the user writes notes on a species: a toolbar of font,
// size, character styles, paragraph alignment and bullets over a rich-text editor. The
// toolbar follows the selection; its changes apply to the selection.
class TRichEdit98Editor : public QWidget
{
    Q_OBJECT
public:
    explicit TRichEdit98Editor(QWidget* parent = nullptr);

    QTextEdit* Editor() const { return FEditor; }

    // The font sizes offered in the size list.
    static const QStringList& Sizes();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* AddButton(const QString& name, const QString& hint, const QPixmap& picture,
                           const QKeySequence& shortcut);
    void FillFontList();
    void EditorSelectionChange();
    void MergeFormat(const QTextCharFormat& format);
    void StyleBtnClick();
    void AlignBtnClick(Qt::Alignment align);
    void BulletBtnClick(bool on);
    void FontListChange();
    void ApplySize();
    // The tool whose key the event is; none for other keys.
    QToolButton* ButtonOfKey(const QKeyEvent* key) const;

    QToolBar* FToolBar = nullptr;
    QComboBox* FFontList = nullptr;
    QComboBox* FSizeList = nullptr;
    QToolButton* FBoldBtn = nullptr;
    QToolButton* FItalicBtn = nullptr;
    QToolButton* FUnderlineBtn = nullptr;
    QToolButton* FLeftBtn = nullptr;
    QToolButton* FCenterBtn = nullptr;
    QToolButton* FRightBtn = nullptr;
    QToolButton* FJustifyBtn = nullptr;
    QToolButton* FBulletBtn = nullptr;
    QList<std::pair<QToolButton*, Qt::Alignment>> FAlignButtons;
    QList<std::pair<QKeySequence, QToolButton*>> FKeys;
    QTextEdit* FEditor = nullptr;
    // The size list has been dropped down since the last size change.
    bool FSizeDropped = false;
};
