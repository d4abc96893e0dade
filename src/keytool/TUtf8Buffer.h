#pragma once

#include <QByteArray>
#include <QString>
#include <cstring>
#include <functional>
#include <string_view>

// UTF-8 text built up piece by piece, for answers that list tens of thousands of species: the
// pieces are written into room made ahead, where appending each to a QByteArray would resize it
// every time. With a drain, the text is sent on a chunk at a time instead of held whole.
class TUtf8Buffer
{
public:
    using TDrain = std::function<void(std::string_view)>;

    TUtf8Buffer() = default;
    explicit TUtf8Buffer(TDrain drain) : FDrain(std::move(drain)) {}

    // Inline, so that the copy of a literal is a few moves.
    void Raw(std::string_view bytes)
    {
        if (bytes.empty())
            return;
        std::memcpy(Room(qsizetype(bytes.size())), bytes.data(), bytes.size());
        FSize += qsizetype(bytes.size());
    }
    // Control characters are written as escapes ("\\u001b").
    void Text(const QString& text);
    // A JSON string literal: quotes and escapes included, control characters among them.
    void JsonString(const QString& text);
    void Number(int number);
    // Marks the end of an entry of a list: with a drain, a chunk's worth of text is sent on.
    void EntryDone();
    // Sends on all the text written so far.
    void Drain();
    // The text written, leaving the buffer empty.
    QByteArray Take();

private:
    char* Room(qsizetype bytes)
    {
        if (FSize + bytes > FBytes.size())
            Grow(bytes);
        return FData + FSize;
    }
    void Grow(qsizetype bytes);
    template <bool Json> bool PlainAscii(const QString& text);
    void Utf8(QStringView text);
    void JsonEscaped(const QString& text);

    TDrain FDrain;
    QByteArray FBytes; // its size is the room made; FSize of it is written
    char* FData = nullptr;
    qsizetype FSize = 0;
};
