#pragma once

#include <QString>
#include <stdexcept>

// A failure reported by SQLite. It never leaves the store: the data set or query that ran the
// statement turns it into an EVelloraError naming its table and operation.
class TSqliteError : public std::runtime_error
{
public:
    TSqliteError(int code, const QString& message)
        : std::runtime_error(message.toStdString()), FCode(code), FMessage(message)
    {
    }
    // The extended result code.
    int code() const { return FCode; }
    const QString& message() const { return FMessage; }

private:
    int FCode;
    QString FMessage;
};
