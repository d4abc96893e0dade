#pragma once

#include <QWidget>

class TIniFiler;

// The context-help window that "What's this?" shows.
class THintForm : public QWidget
{
    Q_OBJECT
public:
    explicit THintForm(QWidget* parent);

    void Initialise(TIniFiler* iniFiler) { FIniFiler = iniFiler; }

private:
    TIniFiler* FIniFiler = nullptr;
};
