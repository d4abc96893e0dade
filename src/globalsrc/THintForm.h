#pragma once

#include <QFrame>

class QLabel;
class QScrollArea;
class QTimer;
class QToolButton;
class TIniFiler;

// The context-help window that "What's this?" shows: a caption and a text, placed inside the
// client area it belongs to, next to the pointer. It hides itself two seconds after the pointer
// has left it, at once by its close box, a click elsewhere or Escape.
class THintForm : public QFrame
{
    Q_OBJECT
public:
    static constexpr int cMinSize = 50;
    static constexpr int cMaxWidth = 400;
    static constexpr int cMaxHeight = 300;
    static constexpr int cMaxTextHeight = 250;
    static constexpr int cEndHintMs = 2000;

    // parent: the main window's client area, which the window never leaves.
    explicit THintForm(QWidget* parent);

    void Initialise(TIniFiler* iniFiler);
    // Shows gHintCaption and gHintString.
    void showHint();
    // An empty text shows the current mode's caption and text instead.
    void ShowHint(const QString& caption, const QString& text);

    QScrollArea* ScrollBox1 = nullptr;
    QLabel* HintLabel = nullptr;
    QTimer* FEndHintTimer = nullptr;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SizeToText(const QString& text);
    QPoint PlaceNear(QPoint pointer) const;
    void OnEndTimer();

    QLabel* FCaption = nullptr;
    QToolButton* FCloseBn = nullptr;
    TIniFiler* FIniFiler = nullptr;
};
