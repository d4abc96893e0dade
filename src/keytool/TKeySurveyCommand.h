#pragma once

class TKeyOptions;
class TKeyOutput;

// "survey list|show|results|export FILE": a survey's samples, hairs, results and exports, read
// from its file as the program's survey window has them, without the reference data.
namespace TKeySurveyCommand {
void Run(const TKeyOptions& options, TKeyOutput& out);
} // namespace TKeySurveyCommand
