#pragma once

#include <QString>
#include <stdexcept>

// The one exception class of the program; its text is shown to the user as it stands.
class EVelloraError : public std::runtime_error
{
public:
    explicit EVelloraError(const QString& message)
        : std::runtime_error(message.toStdString()), FMessage(message)
    {
    }
    const QString& message() const { return FMessage; }

private:
    QString FMessage;
};
