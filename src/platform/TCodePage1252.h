#pragma once

// Windows code page 1252, the code page rich text (RTF) documents declare by default: Latin-1
// with 27 further characters, such as the euro sign and typographic quotes, in 0x80 to 0x9F.
class TCodePage1252
{
public:
    static char16_t ToUnicode(unsigned char byte);
    // The byte that stands for the character, or -1 when the code page has none.
    static int FromUnicode(char16_t character);
};
