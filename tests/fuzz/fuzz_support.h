// What every fuzz target shares: a scratch folder of its own, a way to stop loudly on a finding,
// and a word splitter that owes nothing to the engine's. Files are written with tests/support.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::fuzz {

// Call once from LLVMFuzzerInitialize. Creates the process's scratch folder (removed again when
// the process exits normally) and makes FatalStop a crash, so the fuzzer reports it with the input.
void SetUpProcess(std::string_view targetName);

// The scratch folder made by SetUpProcess, one per process.
const std::filesystem::path& ScratchFolder();

// Non-printable bytes as \xNN, so a finding can be read in the log.
std::string Escape(std::string_view bytes);

// Prints what went wrong and aborts: the fuzzer then saves the input that caused it.
[[noreturn]] void Fail(const std::string& what);

// Words of `text` cut at the byte `delimiter`: empty pieces are dropped, so runs of delimiters
// separate like one and delimiters at either end separate nothing.
std::vector<std::string_view> SplitWords(std::string_view text, char delimiter);

}  // namespace korvane::fuzz
