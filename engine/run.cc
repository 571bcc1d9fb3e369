#include "engine/run.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/block_finder.h"
#include "engine/block_list.h"
#include "engine/directory.h"
#include "engine/file_io.h"
#include "engine/folder_chain.h"
#include "engine/input_listing.h"
#include "engine/line_breaks.h"
#include "engine/line_marks.h"
#include "engine/line_scanner.h"
#include "engine/occurrence_marks.h"
#include "engine/read_ahead.h"
#include "engine/run_plan.h"
#include "engine/utf16_out.h"
#include "engine/utf16_text.h"
#include "engine/workspace.h"
#include "engine/written_outputs.h"

namespace korvane {
namespace {

// Where each block found in `text` occurs next after the place it was found, for BlockFound: its
// 0-based line, or kNotFound. Blocks that change no line are not looked for.
std::vector<std::int64_t> FindRepeats(const BlockFinder& finder, const RunPlan& plan,
                                      std::string_view text,
                                      const std::vector<std::int64_t>& firstLine) {
  std::vector<std::int64_t> from(plan.Blocks.size(), BlockFinder::kNotFound);
  bool any = false;
  for (std::size_t b = 0; b < plan.Blocks.size(); ++b) {
    if (firstLine[b] == BlockFinder::kNotFound || plan.Blocks[b].Unmarks) continue;
    from[b] = firstLine[b] + static_cast<std::int64_t>(plan.Blocks[b].Lines.size());
    any = true;
  }
  if (!any) return from;
  return finder.FindFirstFrom(text, from);
}

// Replays the walk with the places found for each block: paints the marks as the attempts would
// have left them. Returns the attempts that found.
std::int64_t PaintWalk(const RunPlan& plan, const std::vector<std::int64_t>& firstLine,
                       LineMarks& marks) {
  std::int64_t found = 0;
  for (const std::size_t b : plan.Attempts) {
    if (firstLine[b] == BlockFinder::kNotFound) continue;
    ++found;
    const PlannedBlock& block = plan.Blocks[b];
    const std::int64_t end = firstLine[b] + static_cast<std::int64_t>(block.Lines.size());
    if (block.Unmarks) {
      marks.Clear(firstLine[b], end);
    } else {
      marks.Paint(firstLine[b], end, b);
    }
  }
  return found;
}

// Finds every occurrence of every block in the file and marks them as the walk leaves them.
void PrepareEveryOccurrence(const BlockFinder& finder, const RunPlan& plan,
                            PreparedFile& prepared) {
  const BlockFinder::Occurrences every = finder.FindEvery(prepared.Text);
  prepared.FirstLine.assign(plan.Blocks.size(), BlockFinder::kNotFound);
  prepared.Occurrences.assign(plan.Blocks.size(), 0);
  for (std::size_t b = 0; b < plan.Blocks.size(); ++b) {
    const std::vector<std::int64_t>& starts = every.Of(b);
    if (starts.empty()) continue;
    prepared.FirstLine[b] = starts.front();
    prepared.Occurrences[b] = static_cast<std::int64_t>(starts.size());
  }
  for (const std::size_t b : plan.Attempts) {
    if (prepared.Occurrences[b] > 0) ++prepared.Found;
  }
  prepared.Marks = MarkEveryOccurrence(plan, every);
}

// Tells `listener` every attempt of the walk in order. `text` is the file's bytes, for the
// listener's BlockMissed; `againLine` is FindRepeats' answer when BlockFound is to be told, else
// empty; `occurrences` the count of each block when BlockOccurrences is to be told, else empty.
void TellWalk(const RunPlan& plan, std::string_view text,
              const std::vector<std::int64_t>& firstLine,
              const std::vector<std::int64_t>& againLine,
              const std::vector<std::int64_t>& occurrences, RunListener& listener) {
  for (const std::size_t b : plan.Attempts) {
    const PlannedBlock& block = plan.Blocks[b];
    const bool blockFound = firstLine[b] != BlockFinder::kNotFound;
    listener.BlockChecked(block.Id, blockFound);
    if (!occurrences.empty()) listener.BlockOccurrences(occurrences[b]);
    if (!blockFound) {
      listener.BlockMissed(text, block.Lines);
    } else if (!againLine.empty()) {
      listener.BlockFound(firstLine[b] + 1,
                          againLine[b] == BlockFinder::kNotFound ? 0 : againLine[b] + 1);
    }
  }
}

// Hands `out` the file's lines with each marked stretch replaced: a block's new text goes in at
// each stretch that opens, and every other line it marks is dropped. Without
// `insertedBreak` every line ends in CR LF; with it, kept lines keep their own breaks and the
// lines put in end with `insertedBreak`. Kept lines whose bytes stay as they are go out joined
// into runs of the text: `out.Span(offset, size)` for such a run, `out.Text(bytes)` for
// everything else.
template <typename Out>
void BuildReplaced(std::string_view text, const RunPlan& plan, const MarkedLines& marks,
                   std::optional<std::string_view> insertedBreak, Out& out) {
  auto stretch = marks.begin();
  const auto noMore = marks.end();
  const char* const base = text.data();
  const char* spanStart = nullptr;  // where the run of lines kept as they are began, if one did
  const auto endSpan = [&](const char* at) {
    if (!spanStart) return;
    out.Span(static_cast<std::size_t>(spanStart - base), static_cast<std::size_t>(at - spanStart));
    spanStart = nullptr;
  };
  LineScanner scanner(text);
  std::int64_t lineNumber = 0;
  for (std::string_view line; scanner.Next(line); ++lineNumber) {
    if (stretch != noMore && lineNumber >= stretch->end) ++stretch;
    if (stretch == noMore || lineNumber < stretch->first) {
      const std::string_view lineBreak(
          line.data() + line.size(),
          static_cast<std::size_t>(scanner.Position() - line.data()) - line.size());
      if (insertedBreak || lineBreak == "\r\n") {
        if (!spanStart) spanStart = line.data();
        continue;
      }
      endSpan(line.data());
      out.Text(line);
      out.Text("\r\n");
      continue;
    }
    endSpan(line.data());
    if (stretch->opens && lineNumber == stretch->first) {
      const PlannedBlock& block = plan.Blocks[stretch->block];
      if (!insertedBreak || *insertedBreak == "\r\n") {
        out.Text(block.Replacement);
      } else {
        for (const std::string& newLine : block.ReplacementLines) {
          out.Text(newLine);
          out.Text(*insertedBreak);
        }
      }
    }
  }
  endSpan(scanner.Position());
}

// Makes a file that starts with a UTF-16 mark its text in UTF-8, when it is valid UTF-16; one that
// is not stays bytes, with its fault noted for the listener.
void DecodeIfUtf16(PreparedFile& file) {
  const std::optional<Utf16Order> order = Utf16MarkOf(file.Text);
  if (!order) return;
  std::variant<TextBuffer, Utf16Fault> decoded = DecodeUtf16(file.Text, *order);
  if (const Utf16Fault* fault = std::get_if<Utf16Fault>(&decoded)) {
    file.BrokenUtf16 = *fault;
    return;
  }
  TextBuffer& utf8 = std::get<TextBuffer>(decoded);
  FileBytes text(std::move(utf8.Data), utf8.Size);
  text.SetPermissions(file.Text.Permissions());
  file.Text = std::move(text);
  file.Utf16 = order;
}

// Writes an output file: runs of the input kept as they are of at least `systemCopyMinimum` bytes
// are copied from the input file, the rest is written.
class FileOut {
 public:
  FileOut(AtomicFileWriter& file, const FileBytes& input, std::size_t systemCopyMinimum)
      : file_(file), input_(input), systemCopyMinimum_(systemCopyMinimum) {}
  void Text(std::string_view bytes) { file_.Write(bytes); }
  void Span(std::size_t offset, std::size_t size) {
    if (size >= systemCopyMinimum_) {
      file_.CopyFrom(input_, offset, size);
    } else {
      file_.Write(input_.View().substr(offset, size));
    }
  }

 private:
  AtomicFileWriter& file_;
  const FileBytes& input_;
  std::size_t systemCopyMinimum_;
};

// Counts the bytes of an output file.
class CountingOut {
 public:
  void Text(std::string_view bytes) { size_ += bytes.size(); }
  void Span(std::size_t, std::size_t size) { size_ += size; }
  std::size_t Size() const { return size_; }

 private:
  std::size_t size_ = 0;
};

// Gathers an output file of `size` bytes in memory, allocated once: a string grown by doubling
// would hold its old bytes and a copy of them at once, and up to twice its size at the end.
class StringOut {
 public:
  StringOut(std::string_view input, std::size_t size) : input_(input) { bytes_.reserve(size); }
  void Text(std::string_view bytes) { bytes_ += bytes; }
  void Span(std::size_t offset, std::size_t size) { bytes_ += input_.substr(offset, size); }
  std::string& Bytes() { return bytes_; }

 private:
  std::string_view input_;
  std::string bytes_;
};

// The break of the lines put in, for BuildReplaced.
std::optional<std::string_view> InsertedBreak(const FileBytes& text, const RunOptions& options) {
  return options.KeepLineEndings ? std::optional(MostFrequentBreak(text)) : std::nullopt;
}

// The output file's bytes, built in memory.
std::string OutputBytes(const FileBytes& text, const RunPlan& plan, const MarkedLines& marks,
                        std::optional<std::string_view> insertedBreak) {
  CountingOut size;
  BuildReplaced(text, plan, marks, insertedBreak, size);
  StringOut out(text, size.Size());
  BuildReplaced(text, plan, marks, insertedBreak, out);
  return std::move(out.Bytes());
}

// Writes the output of a small file ahead of its turn, into a file without a name in `folder`
// that the thread writing in turn places (see UnnamedFile); null where that cannot be done, and
// the output is then written in its turn.
std::unique_ptr<UnnamedFile> WriteAhead(const Directory& folder, const PreparedFile& prepared,
                                        const RunPlan& plan, const RunOptions& options) {
  const FileBytes& text = prepared.Text;
  try {
    const std::string output =
        OutputBytes(text, plan, prepared.Marks, InsertedBreak(text, options));
    if (!prepared.Utf16) return UnnamedFile::Create(folder, output, text.Permissions());
    // Output that cannot be UTF-16 is left to its turn, which says why.
    const std::optional<TextBuffer> encoded = EncodeUtf16(output, *prepared.Utf16);
    return encoded ? UnnamedFile::Create(folder, encoded->View(), text.Permissions()) : nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Writes the changed file `name` into `folder`, which is null in a dry run; `reportName` is the
// file's name as the listener knows it, `file` its number in the listing. With `handOut`, the
// output is built in memory and handed to the listener's OutputWritten. An output written ahead
// is placed when its name is free, and written anew otherwise.
void WriteOutput(const Directory* folder, const std::string& name, const std::string& reportName,
                 std::size_t file, PreparedFile& prepared, const RunPlan& plan,
                 const RunOptions& options, bool handOut, RunListener& listener,
                 WrittenOutputs& written) {
  const FileBytes& text = prepared.Text;
  const MarkedLines& marks = prepared.Marks;
  if (folder && prepared.Output && prepared.Output->Place(*folder, name)) {
    written.Add(prepared.Output->Identity(), file);
    return;
  }
  prepared.Output.reset();
  const std::optional<std::string_view> insertedBreak = InsertedBreak(text, options);
  // Creates the output, has `fill` write it, and puts it in place, never over an output that
  // this run wrote already.
  const auto writeOutput = [&](const auto& fill) {
    AtomicFileWriter writer(*folder, name, text.Permissions());
    writer.BeforeReplacing([&] { written.CheckReplacesNone(writer); });
    fill(writer);
    writer.Commit();
    written.Add(writer.Written(), file);
  };
  if (!handOut) {
    if (!folder) return;
    writeOutput([&](AtomicFileWriter& writer) {
      if (prepared.Utf16) {
        Utf16Out out(writer, text, *prepared.Utf16);
        BuildReplaced(text, plan, marks, insertedBreak, out);
      } else {
        FileOut out(writer, text, options.SystemCopyMinimum);
        BuildReplaced(text, plan, marks, insertedBreak, out);
      }
    });
    return;
  }
  const std::string output = OutputBytes(text, plan, marks, insertedBreak);
  if (folder) {
    writeOutput([&](AtomicFileWriter& writer) {
      if (prepared.Utf16) {
        Utf16Out(writer, output, *prepared.Utf16).Text(output);
      } else {
        writer.Write(output);
      }
    });
  }
  listener.OutputWritten(reportName, text, output);
}

}  // namespace

void RunReplacement(const std::string& workspaceFolder, RunListener& listener,
                    const RunOptions& options) {
  const WorkspacePaths paths = MakeWorkspacePaths(workspaceFolder);
  const bool handOutputs = listener.WantsOutputs();
  // Output stays open from its check to the last file written, so that the folder checked is the
  // folder emptied and written, whatever happens to its path meanwhile. Input stays open from its
  // listing to the last file read, and its files are read through the folders the walk listed.
  std::optional<Directory> output;
  if (!options.DryRun) {
    output.emplace(paths.OutputFolder);
    CheckOutputFolder(paths, *output);
    if (options.Selection.Recursive) CheckOutputTree(paths, *output);
  }
  const Directory input(paths.InputFolder);
  const InputListing listing = ListInput(input, options.Selection);
  // A folder whose files would be left out stops the run before Output loses anything.
  CheckEveryFolderRead(input, listing);
  std::optional<FolderChain> outputTree;
  if (output) {
    const std::vector<std::string> stayed =
        options.Selection.Recursive ? output->ClearTree() : output->Clear();
    if (!stayed.empty()) listener.OutputEntriesStayed(stayed);
    // Output's folders mirror Input's bits, with rwx for the owner so that the files go in.
    outputTree.emplace(*output, [&listing](const std::string& folderPath) {
      return listing.FolderPermissions.at(folderPath);
    });
  }
  const std::vector<std::string>& files = listing.Files;
  BlockList items;
  LoadBlockList(paths.ItemsFile, items, options.DecodeUtf16);
  BlockList replacements;
  const int replacementBlockCount =
      LoadBlockList(paths.ReplacementFile, replacements, options.DecodeUtf16);
  const RunPlan plan = MakeRunPlan(items, replacements);
  const BlockFinder finder(plan.Blocks.size(),
                           [&](std::size_t b) -> const LineList& { return plan.Blocks[b].Lines; });
  listener.RunStarted(static_cast<std::int64_t>(files.size()));

  RunTotals totals;
  totals.FilesTotal = static_cast<std::int64_t>(files.size());
  totals.BlocksTotal = totals.FilesTotal * replacementBlockCount;
  // Files are read and matched ahead, on a second thread, while this one reports and writes:
  // both only read the plan and the finder. The chain of Input's folders is the reading thread's
  // alone. While this thread is the slower one, the output of a small file is written there too,
  // into a file without a name in Output that nothing sees until this thread places it in its
  // turn: a run stopped or failed before then leaves no trace of it.
  FolderChain inputTree(input);
  const Directory* const writeAheadIn = handOutputs || !output ? nullptr : &*output;
  ReadAhead ahead(
      files.size(),
      [&](std::size_t i, const ReadAhead::Preparing& preparing) {
        PreparedFile prepared{ReadWholeFile(inputTree.FolderOf(files[i]), NameInFolder(files[i]),
                                            [&](std::uint64_t size) { preparing.Reserve(size); }),
                              {},
                              {},
                              {},
                              0,
                              nullptr,
                              {},
                              {}};
        if (options.DecodeUtf16) DecodeIfUtf16(prepared);
        const bool small = prepared.Text.View().size() < options.SystemCopyMinimum;
        // No run of a smaller file is ever copied by the system: its source is closed here, on
        // the reading thread, rather than on the thread that writes.
        if (small) prepared.Text.DropSource();
        if (options.EveryOccurrence) {
          PrepareEveryOccurrence(finder, plan, prepared);
        } else {
          prepared.FirstLine = finder.FindFirst(prepared.Text);
          if (options.LookForRepeats) {
            prepared.AgainLine = FindRepeats(finder, plan, prepared.Text, prepared.FirstLine);
          }
          LineMarks marks;
          prepared.Found = PaintWalk(plan, prepared.FirstLine, marks);
          prepared.Marks = marks.Flatten(plan.Blocks.size());
        }
        if (writeAheadIn && small && !prepared.Marks.empty() && preparing.TakerBehind()) {
          prepared.Output = WriteAhead(*writeAheadIn, prepared, plan, options);
        }
        return prepared;
      },
      options.ReadAheadBytes);
  WrittenOutputs written(files);
  // The one place a stop is looked at: between files, `done` of them finished.
  const auto stopped = [&](std::size_t done) {
    if (!options.Stop || !options.Stop->load()) return false;
    listener.RunStopped(static_cast<std::int64_t>(done), totals.FilesTotal);
    return true;
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (stopped(i)) return;
    PreparedFile file = ahead.Take();
    const std::string name = NativePath(files[i]);
    listener.FileStarted(static_cast<int>(i + 1), name);
    if (options.DecodeUtf16 && !file.Utf16) listener.FileNotDecoded(file.Text, file.BrokenUtf16);
    TellWalk(plan, file.Text, file.FirstLine, file.AgainLine, file.Occurrences, listener);
    totals.BlocksFound += file.Found;
    if (!file.Marks.empty()) {
      const Directory* folder = outputTree ? &outputTree->FolderOf(files[i]) : nullptr;
      WriteOutput(folder, NameInFolder(files[i]), name, i, file, plan, options, handOutputs,
                  listener, written);
      ++totals.FilesUpdated;
      listener.FileWritten();
    }
    listener.FileFinished();
  }
  if (stopped(files.size())) return;
  listener.RunFinished(totals);
}

}  // namespace korvane
