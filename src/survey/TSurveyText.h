#pragma once

#include <QString>

// What a survey keeps as text: anything a person can type, line breaks, tabs and right-to-left
// marks included, but no other control character, which no reader of an export could show.
namespace TSurveyText {
// Raises EVelloraError naming the field when text holds a control character other than a tab,
// a carriage return or a line feed.
void Check(const QString& field, const QString& text);
} // namespace TSurveyText
