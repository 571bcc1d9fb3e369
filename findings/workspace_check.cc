#include "findings/workspace_check.h"

#include <optional>
#include <utility>
#include <variant>

#include "engine/block_list_scanner.h"
#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/folder.h"
#include "engine/folder_chain.h"
#include "engine/input_listing.h"
#include "engine/platform.h"
#include "engine/utf16_text.h"
#include "engine/workspace.h"
#include "findings/input_check.h"
#include "findings/text_sniff.h"
#include "findings/wide_text.h"

namespace korvane {
namespace {

const std::string kItemsName =
    std::string(kReplacementFolderName) + kPathSeparator + kItemsFileName;
const std::string kReplacementName =
    std::string(kReplacementFolderName) + kPathSeparator + kReplacementFileName;
const std::string kSettingsName = kSettingsFileName;

// How the lines to look for are encoded: the content lines of the blocks in ItemsToBeReplaced.txt.
NonAsciiTally BlockLinesTally(std::string_view items) {
  NonAsciiTally tally;
  BlockListScanner scanner(items);
  for (BlockListScanner::Line line; scanner.Next(line);) {
    if (line.Kind == BlockListScanner::LineKind::Content) tally.Add(line.Text, line.Number);
  }
  return tally;
}

// Why `bytes`, which start with a UTF-16 mark, were left as bytes by a run with --utf16.
std::optional<Utf16Fault> FaultOf(std::string_view bytes) {
  const std::optional<Utf16Order> order = Utf16MarkOf(bytes);
  if (!order) return std::nullopt;
  const std::variant<TextBuffer, Utf16Fault> decoded = DecodeUtf16(bytes, *order);
  const Utf16Fault* fault = std::get_if<Utf16Fault>(&decoded);
  return fault ? std::optional(*fault) : std::nullopt;
}

// The findings that the start of a block list file gives: a mark, or text in a wide encoding.
// With `decodeUtf16`, `bytes` are the text a run with --utf16 reads.
void CheckBlockFileStart(const std::string& name, std::string_view bytes, bool decodeUtf16,
                         std::vector<Finding>& findings) {
  const TextTraits traits = SniffText(bytes);
  if (traits.Utf8Mark) {
    findings.push_back(
        {name,
         1,
         {"starts with a UTF-8 byte-order mark; it belongs to line 1, outside every block, so no "
          "block line holds it",
          "начинается с метки порядка байтов UTF-8 (BOM); она входит в строку 1, вне блоков, так "
          "что ни одна строка блока ее не содержит"}});
  }
  if (traits.Wide != WideEncoding::None) {
    findings.push_back({name, 0,
                        WideText(traits,
                                 {"its marker lines are not recognised, so it holds no block",
                                  "строки-маркеры в нем не распознаются, и блоков в нем нет"},
                                 decodeUtf16 ? Utf16Option::On : Utf16Option::Off,
                                 decodeUtf16 ? FaultOf(bytes) : std::nullopt),
                        true});
  }
}

// The findings about the encoding of the settings file at `path`: its lines are read byte for
// byte, so a UTF-8 mark becomes part of line 1's key, and in UTF-16 or UTF-32 no key is ever
// spelled as the reader looks for it. A file that is missing or cannot be read has none.
std::vector<Finding> SettingsFileFindings(const std::string& path) {
  TextTraits traits;
  try {
    traits = SniffText(ReadWholeFile(path).View());
  } catch (const FileError&) {
    return {};  // missing, or a run says why it cannot be read
  }
  if (traits.Wide != WideEncoding::None) {
    return {{kSettingsName, 0,
             WideText(traits,
                      {"no setting in it is read, so every one keeps its default",
                       "ни одна настройка в нем не читается, и все остаются по умолчанию"},
                      Utf16Option::NotApplicable)}};
  }
  if (traits.Utf8Mark) {
    return {{kSettingsName,
             1,
             {"starts with a UTF-8 byte-order mark, which becomes part of the name on line 1: the "
              "setting there is not read and keeps its default; the other lines are read",
              "начинается с метки порядка байтов UTF-8 (BOM), и она становится частью имени в "
              "строке 1: эта настройка не читается и остается по умолчанию; остальные строки "
              "читаются"}}};
  }
  return {};
}

// What the encoding of each Input file is checked against: that of the block lines.
struct BlockLines {
  NonAsciiForm Form = NonAsciiForm::None;
  std::int64_t FirstLine = 0;  // in ItemsToBeReplaced.txt, the first line in that form
  bool Cyrillic = false;
};

bool Mismatch(NonAsciiForm file, NonAsciiForm blocks) {
  return (file == NonAsciiForm::Utf8 && blocks == NonAsciiForm::NotUtf8) ||
         (file == NonAsciiForm::NotUtf8 && blocks == NonAsciiForm::Utf8);
}

// The finding for a file whose lines beyond ASCII are in the form `file`, another than that of
// the block lines: UTF-8 against not UTF-8, either way round. Which letters those lines hold is
// known from the side that is UTF-8.
BilingualText MismatchText(NonAsciiForm file, const BlockLines& blocks, bool cyrillic) {
  const std::string line = std::to_string(blocks.FirstLine);
  const std::string lines = cyrillic ? "Cyrillic lines" : "non-ASCII lines";
  const std::string russianLines =
      cyrillic ? "строки с кириллицей" : "строки с символами вне ASCII";
  const std::string encoding = "Windows-1251";
  if (file == NonAsciiForm::Utf8) {
    return {"the " + lines + " here are UTF-8 and those of the blocks in " + kItemsName +
                " are not (from line " + line + (cyrillic ? "; perhaps " + encoding : "") +
                "): they cannot match",
            russianLines + " здесь в UTF-8, а у блоков в " + kItemsName + " нет (со строки " +
                line + (cyrillic ? "; возможно, " + encoding : "") + "): они не могут совпасть"};
  }
  return {"the " + lines + " here are not UTF-8" + (cyrillic ? " (perhaps " + encoding + ")" : "") +
              " and those of the blocks in " + kItemsName + " are (from line " + line +
              "): they cannot match",
          russianLines + " здесь не в UTF-8" + (cyrillic ? " (возможно, " + encoding + ")" : "") +
              ", а у блоков в " + kItemsName + " в UTF-8 (со строки " + line +
              "): они не могут совпасть"};
}

// The findings about the regular file `fileName` in the open `folder`, shown as `name`, from its
// first bytes.
void CheckInputFile(const Directory& folder, const std::string& fileName, const std::string& name,
                    const BlockLines& blocks, const WorkspaceCheckOptions& options,
                    std::vector<Finding>& findings) {
  std::string sample;
  try {
    sample = ReadFileStart(folder, fileName, options.SampleBytes);
  } catch (const FileError& error) {
    findings.push_back({name,
                        0,
                        {std::string("a run stops at this file: ") + error.what(),
                         std::string("прогон остановится на этом файле: ") + error.what()},
                        true});
    return;
  }
  const std::string_view bytes =
      sample.size() == options.SampleBytes ? WholeLinesOf(sample) : std::string_view(sample);
  const TextTraits traits = SniffText(bytes);
  if (traits.Utf8Mark) {
    findings.push_back(
        {name,
         1,
         {"starts with a UTF-8 byte-order mark, which belongs to line 1: a block matches there "
          "only if its first line starts with the mark too",
          "начинается с метки порядка байтов UTF-8 (BOM), и она входит в строку 1: блок совпадет "
          "с этой строкой, только если его первая строка тоже начинается с метки"}});
  }
  if (traits.Wide != WideEncoding::None) {
    findings.push_back(
        {name, 0,
         WideText(traits,
                  {"no block can match in it, since lines are compared byte for byte and no "
                   "encoding is converted",
                   "ни один блок в нем не найдется, ведь строки сравниваются побайтно, без "
                   "перекодирования"},
                  Utf16Option::Off)});
    return;
  }
  if (traits.FirstNulLine != 0) {
    findings.push_back(
        {name,
         traits.FirstNulLine,
         {"holds a NUL byte and is not UTF-16 text, so it is probably not text at all; if a block "
          "were found in it, it would be written with CR LF line breaks",
          "содержит нулевой байт и не является текстом UTF-16, так что это, вероятно, вовсе не "
          "текст; если в нем найдется блок, файл будет записан с переводами строк CR LF"}});
    return;
  }
  const NonAsciiForm form = traits.NonAscii.Form();
  if (Mismatch(form, blocks.Form)) {
    const bool cyrillic =
        form == NonAsciiForm::Utf8 ? traits.NonAscii.MostlyCyrillic() : blocks.Cyrillic;
    findings.push_back({name, traits.NonAscii.FirstLine(), MismatchText(form, blocks, cyrillic)});
  }
}

// The findings about the files of Input (`folder`, ending with a separator) that a run takes, in
// the run's order; other entries are InputFindings'.
void CheckFiles(const std::string& folder, const BlockLines& blocks,
                const WorkspaceCheckOptions& options, std::vector<Finding>& findings) {
  const Directory input(folder);
  FolderChain tree(input);
  for (const std::string& file : ListInput(input, options.Selection).Files) {
    const Directory& fileFolder = tree.FolderOf(file);
    const std::string fileName = NameInFolder(file);
    if (KindOfEntry(fileFolder, fileName) == EntryKind::File) {
      CheckInputFile(fileFolder, fileName, NativePath(kInputFolderName + ("/" + file)), blocks,
                     options, findings);
    }
  }
}

}  // namespace

std::vector<Finding> BlockFileEncodingFindings(std::string_view items,
                                               std::string_view replacements, bool decodeUtf16) {
  std::vector<Finding> findings;
  CheckBlockFileStart(kItemsName, items, decodeUtf16, findings);
  CheckBlockFileStart(kReplacementName, replacements, decodeUtf16, findings);
  return findings;
}

std::vector<Finding> CheckWorkspaceFiles(const WorkspacePaths& paths, std::string_view items,
                                         std::string_view replacements,
                                         const WorkspaceCheckOptions& options) {
  std::vector<Finding> findings = BlockFileEncodingFindings(items, replacements);
  for (Finding& finding : SettingsFileFindings(paths.SettingsFile)) {
    findings.push_back(std::move(finding));
  }
  for (Finding& finding : InputFindings(paths.InputFolder, options.Selection)) {
    findings.push_back(std::move(finding));
  }
  const NonAsciiTally tally = BlockLinesTally(items);
  const BlockLines blocks{tally.Form(), tally.FirstLine(), tally.MostlyCyrillic()};
  CheckFiles(paths.InputFolder, blocks, options, findings);
  return findings;
}

}  // namespace korvane
