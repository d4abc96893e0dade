#pragma once

#include <QColor>
#include <QObject>

class QWidget;

// The program's own colour for a button's caption, kept legible on the button. A style may paint
// a button in colours of its own (Adwaita draws its dark bevel whatever the palette's Button
// says), so the button's surface cannot be made light: the caption itself turns lighter on a dark
// button, darker on a light one, until it reads. The choice is made again whenever the button's
// colours or style change, as when the desktop turns from a light theme to a dark one while the
// program runs.
class TLegibleCaption : public QObject
{
public:
    // Gives the button's caption the colour, now and after every change of its colours.
    static void Keep(QWidget* button, const QColor& colour);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLegibleCaption(QWidget* button, const QColor& colour);
    void Choose();

    QWidget* FButton;
    QColor FColour;
};
