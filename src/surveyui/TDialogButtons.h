#pragma once

class QDialog;
class QDialogButtonBox;

// The OK and Cancel buttons of a survey dialog, named OkBn and CancelBn, that accept and reject
// it.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);
