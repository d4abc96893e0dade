#include "TContextHelp.h"

#include "core/Vocabulary.h"
#include "platform/THelpViewer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
bool isHelpKey(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier;
}
} // namespace

TContextHelp::TContextHelp(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

TContextHelp::~TContextHelp()
{
    qApp->removeEventFilter(this);
}

int TContextHelp::ContextOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const int context = widget->property("helpContext").toInt();
        if (context > 0)
            return context;
    }
    return cHelpContent;
}

bool TContextHelp::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !isHelpKey(event))
        return false;
    // Claim the key before any shortcut can; act once, when the press reaches a widget.
    event->accept();
    if (type == QEvent::ShortcutOverride)
        return true;
    if (!watched->isWidgetType())
        return false;
    // An open menu has the keyboard: its topic is asked for, and it closes for the help.
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* focus = popup ? popup : QApplication::focusWidget();
    if (!focus)
        focus = QApplication::activeWindow();
    const int context = ContextOf(focus);
    if (popup) {
        popup->close();
        focus = QApplication::activeWindow();
    }
    THelpViewer::ShowHelp(context, focus ? focus->window() : nullptr);
    return true;
}
