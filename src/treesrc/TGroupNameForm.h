#pragma once

#include <QDialog>

class QComboBox;
class TIniFiler;

// Asks for the name of a species group; the name is the text of SpecListCb.
class TGroupNameForm : public QDialog
{
    Q_OBJECT
public:
    explicit TGroupNameForm(QWidget* parent);

    // mode: 0 a new group from the search, 1 a new group, 2 a new name for a group.
    void initialise(TIniFiler* iniFiler, int mode);

    QComboBox* SpecListCb = nullptr;

private:
    TIniFiler* FIniFiler = nullptr;
    int FMode = 0;
};
