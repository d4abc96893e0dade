#pragma once

#include <QSpinBox>

// A whole-number entry that limits a typed number above its maximum to the maximum and
// refuses other text, telling the user why in a tool tip instead of changing the value.
class TSpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent);

protected:
    QValidator::State validate(QString& input, int& pos) const override;

private:
    void explain(const QString& why) const;
};
