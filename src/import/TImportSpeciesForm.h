#pragma once

#include <QDialog>

class TDefnServer;
class TIniFiler;

// The import dialog: picks a package of new species and merges it into the reference data.
class TImportSpeciesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TImportSpeciesForm(QWidget* parent);

    void initialise(TIniFiler* iniFiler, TDefnServer* defnServer);

private:
    TIniFiler* FIniFiler = nullptr;
    TDefnServer* FDefnServer = nullptr;
};
