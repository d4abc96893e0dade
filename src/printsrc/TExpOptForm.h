#pragma once

#include <QDialog>

class TDefnServer;
class TIniFiler;
class TTreeDefnServer;

// The save-and-print dialog: species descriptions as a rich-text file, on the clipboard or
// printed.
class TExpOptForm : public QDialog
{
    Q_OBJECT
public:
    explicit TExpOptForm(QWidget* parent);

    void initialise(TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer, TDefnServer* defnServer);

private:
    TIniFiler* FIniFiler = nullptr;
    TTreeDefnServer* FTreeDefnServer = nullptr;
    TDefnServer* FDefnServer = nullptr;
};
