// make_workload: writes one benchmark workspace (Input/, Output/, Replacement/, Settings.txt).
//
//   make_workload w1|w2|w2c|w2s|w2d|w3|w4|w5|wt|wa|wu full|quick FOLDER
//
// Every byte comes from fixed seeds, so the same arguments always give the same files. FOLDER must
// not exist yet or be empty.
//
//   w1  many files: 20,000 files of about 8 KB, 50 blocks of 2-8 lines, each file holding a
//       random half of them among random text lines.
//   w2  one big file: 512 MiB of lines of about 64 bytes (about 8 million lines), 50 blocks; 30 of
//       them occur (some twice), 20 occur only up to their last line.
//   w2c w2 with CR LF line ends throughout, the usual shape of the files the tool is for.
//   w2s the file of w2c with a list of one block, which occurs once: the job a plain
//       find-and-replace tool can do too.
//   w2d 48 MiB of the lines of w2 ended by LF, with a list of one block: the run writes every line
//       with CR LF, so --diff shows every line changed. The shape for --diff's peak memory; the
//       same size at both scales, since a smaller file would measure the program's own size.
//   w3  adversarial: 1,000,000 identical lines and one block of 5,000 such lines followed by a
//       line that never occurs, so a partial match stands at every position.
//   w4  many blocks: 5,000 blocks of 3 lines, 1,000 files of 2,000 lines, each file holding
//       20-80 of the blocks.
//   w5  one shared line: 40,000 one-line blocks that all are the same line, plus one block that
//       never occurs, over 2,000,000 short lines of which every second one is the shared line.
//   wa  every occurrence, for --all: 100 MiB of LF lines of about 64 bytes, every second one the
//       line of the one one-line block, so that the run replaces about 800,000 occurrences.
//   wu  one big UTF-16LE file, for --utf16: 256 MiB (128 Mi characters) of the lines of w2c with
//       their blocks, one random line in ten ending in a few characters beyond ASCII; the block
//       list files stay UTF-8.
//   wt  a tree, for --recursive: 200,000 files of about 1 KB in 400 folders (20 folders of 20
//       subfolders each, 500 files in every subfolder), 50 blocks of which each file holds 2.
//
// "quick" keeps each shape at a size that takes seconds: w1 2,000 files, w2 32 MiB, w3 100,000
// lines, w4 100 files, w5 4,000 blocks over 200,000 lines, wt 10,000 files in 40 folders, wa
// 16 MiB, wu 16 MiB. Line ends are mostly one kind per file: CR LF or LF, a few files mixing them,
// some files without a break after their last line.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// splitmix64: small, fast and the same on every platform, unlike the standard distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

  // Uniform in [low, high].
  std::size_t Between(std::size_t low, std::size_t high) {
    return low + static_cast<std::size_t>(Next() % (high - low + 1));
  }

  bool Chance(unsigned percent) { return Next() % 100 < percent; }

  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Between(0, i - 1)]);
  }

 private:
  std::uint64_t state_;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "make_workload: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

void MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) Fail("cannot create " + path);
}

// A file written through one large buffer.
class OutFile {
 public:
  explicit OutFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) Fail("cannot create " + path);
    buffer_.reserve(kBufferSize);
  }
  ~OutFile() {
    Flush();
    if (std::fclose(file_) != 0) Fail("cannot write " + path_);
  }
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  void Write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferSize) Flush();
  }

 private:
  static constexpr std::size_t kBufferSize = 4 << 20;

  void Flush() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      Fail("cannot write " + path_);
    }
    buffer_.clear();
  }

  std::string path_;
  std::FILE* file_;
  std::string buffer_;
};

// Lines that read like prose or code: words from a fixed made-up vocabulary, now and then a
// leading indent or a trailing punctuation mark.
class TextMaker {
 public:
  explicit TextMaker(std::uint64_t seed) : random_(seed) {
    static const char kLetters[] = "etaoinshrdlucmfwypvbgkjqxz";
    words_.reserve(4096);
    for (int i = 0; i < 4096; ++i) {
      std::string word;
      const std::size_t length = random_.Between(2, 10);
      // Skewed towards the common letters, as real words are.
      for (std::size_t c = 0; c < length; ++c) {
        const std::size_t a = random_.Between(0, 25), b = random_.Between(0, 25);
        word += kLetters[std::min(a, b)];
      }
      words_.push_back(std::move(word));
    }
  }

  // A line of `low` to `high` bytes (the last word may overshoot `high` a little less than a word).
  std::string Line(Random& random, std::size_t low, std::size_t high) {
    const std::size_t target = random.Between(low, high);
    std::string line;
    if (random.Chance(15)) line.append(random.Between(1, 4) * 2, ' ');
    while (line.size() < target) {
      if (!line.empty() && line.back() != ' ') line += ' ';
      line += words_[random.Between(0, words_.size() - 1)];
    }
    if (line.size() > target) line.resize(target);
    if (!line.empty() && line.back() == ' ') line.back() = '.';
    if (random.Chance(30)) line += ";,.:"[random.Between(0, 3)];
    return line;
  }

 private:
  Random random_;
  std::vector<std::string> words_;
};

using Lines = std::vector<std::string>;

struct Block {
  std::string Id;
  Lines Find;
  Lines Replace;
};

void WriteBlockFile(const std::string& path, const std::vector<Block>& blocks, bool replacement) {
  OutFile file(path);
  for (const Block& block : blocks) {
    file.Write("UPDATE_BEGIN_" + block.Id + "\r\n");
    for (const std::string& line : replacement ? block.Replace : block.Find) {
      file.Write(line);
      file.Write("\r\n");
    }
    file.Write("UPDATE_END_" + block.Id + "\r\n\r\n");
  }
}

void MakeWorkspace(const std::string& folder, const std::vector<Block>& blocks) {
  MakeFolder(folder);
  MakeFolder(folder + "/Input");
  MakeFolder(folder + "/Output");
  MakeFolder(folder + "/Replacement");
  WriteBlockFile(folder + "/Replacement/ItemsToBeReplaced.txt", blocks, false);
  WriteBlockFile(folder + "/Replacement/Replacement.txt", blocks, true);
  OutFile settings(folder + "/Settings.txt");
  settings.Write("lang=EN\r\ndetails=-1\r\n");
}

// How one file ends its lines: mostly all CR LF or all LF, a few files mixing both.
class LineEnds {
 public:
  explicit LineEnds(Random& random, unsigned crlfPercent)
      : random_(random),
        crlf_(random.Chance(crlfPercent)),
        mixed_(random.Chance(3)),
        finalBreak_(!random.Chance(20)) {}

  std::string_view Next() {
    const bool crlf = mixed_ && random_.Chance(10) ? !crlf_ : crlf_;
    return crlf ? "\r\n" : "\n";
  }
  bool FinalBreak() const { return finalBreak_; }

 private:
  Random& random_;
  bool crlf_;
  bool mixed_;
  bool finalBreak_;
};

// Writes `units` (each a run of lines kept together) in order, with the file's line ends.
void WriteUnits(const std::string& path, const std::vector<const Lines*>& units, Random& random,
                unsigned crlfPercent) {
  LineEnds ends(random, crlfPercent);
  std::size_t total = 0;
  for (const Lines* unit : units) total += unit->size();
  OutFile file(path);
  std::size_t written = 0;
  for (const Lines* unit : units) {
    for (const std::string& line : *unit) {
      file.Write(line);
      if (++written < total || ends.FinalBreak()) file.Write(ends.Next());
    }
  }
}

std::string FileName(const char* prefix, std::size_t number, const char* extension) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%06zu.%s", prefix, number, extension);
  return name;
}

std::vector<Block> MakeBlocks(TextMaker& text, Random& random, std::size_t count, std::size_t minLines,
                              std::size_t maxLines, std::size_t lineLow, std::size_t lineHigh) {
  std::vector<Block> blocks(count);
  for (std::size_t b = 0; b < count; ++b) {
    blocks[b].Id = std::to_string(b + 1);
    const std::size_t lines = random.Between(minLines, maxLines);
    for (std::size_t i = 0; i < lines; ++i) blocks[b].Find.push_back(text.Line(random, lineLow, lineHigh));
    const std::size_t newLines = random.Between(1, maxLines);
    for (std::size_t i = 0; i < newLines; ++i) {
      blocks[b].Replace.push_back("NEW " + text.Line(random, lineLow, lineHigh));
    }
  }
  return blocks;
}

// Files that each hold `blocksPerFile` blocks in random order among random text lines, until the
// file has `fileBytes` bytes or `fileLines` lines, whichever the caller gives (the other is 0).
// They go to `into` (below `folder`, default Input), numbered from `first` + 1.
void MakeManyFiles(const std::string& folder, const std::vector<Block>& blocks, TextMaker& text,
                   std::size_t files, std::uint64_t seed, std::size_t blocksMin,
                   std::size_t blocksMax, std::size_t fileBytes, std::size_t fileLines,
                   std::size_t lineLow, std::size_t lineHigh, unsigned crlfPercent,
                   const std::string& into = "/Input", std::size_t first = 0) {
  for (std::size_t f = first; f < first + files; ++f) {
    Random random(seed * 1000003 + f);
    std::vector<std::size_t> chosen(blocks.size());
    for (std::size_t b = 0; b < chosen.size(); ++b) chosen[b] = b;
    random.Shuffle(chosen);
    chosen.resize(random.Between(blocksMin, blocksMax));

    std::vector<const Lines*> units;
    std::size_t bytes = 0, lines = 0;
    for (const std::size_t b : chosen) {
      units.push_back(&blocks[b].Find);
      for (const std::string& line : blocks[b].Find) bytes += line.size() + 2;
      lines += blocks[b].Find.size();
    }
    // Filler lines are stored one per unit so the shuffle scatters the blocks among them.
    std::vector<Lines> filler;
    while (fileBytes != 0 ? bytes < fileBytes : lines < fileLines) {
      filler.push_back({text.Line(random, lineLow, lineHigh)});
      bytes += filler.back()[0].size() + 2;
      ++lines;
    }
    for (const Lines& line : filler) units.push_back(&line);
    random.Shuffle(units);
    WriteUnits(folder + into + "/" + FileName("doc", f + 1, "txt"), units, random, crlfPercent);
  }
}

void MakeW1(const std::string& folder, bool quick) {
  Random random(101);
  TextMaker text(102);
  const std::vector<Block> blocks = MakeBlocks(text, random, 50, 2, 8, 20, 60);
  MakeWorkspace(folder, blocks);
  MakeManyFiles(folder, blocks, text, quick ? 2000 : 20000, 103, 25, 25, 8192, 0, 10, 100, 70);
}

void MakeTree(const std::string& folder, bool quick) {
  Random random(601);
  TextMaker text(602);
  const std::vector<Block> blocks = MakeBlocks(text, random, 50, 2, 4, 20, 60);
  MakeWorkspace(folder, blocks);
  const std::size_t tops = quick ? 4 : 20, subs = quick ? 10 : 20, files = quick ? 250 : 500;
  for (std::size_t top = 0; top < tops; ++top) {
    const std::string topPath = "/Input/" + FileName("part", top + 1, "d");
    MakeFolder(folder + topPath);
    for (std::size_t sub = 0; sub < subs; ++sub) {
      const std::string subPath = topPath + "/" + FileName("set", sub + 1, "d");
      MakeFolder(folder + subPath);
      MakeManyFiles(folder, blocks, text, files, 603, 2, 2, 1024, 0, 10, 80, 70, subPath,
                    (top * subs + sub) * files);
    }
  }
}

void MakeW4(const std::string& folder, bool quick) {
  Random random(401);
  TextMaker text(402);
  const std::vector<Block> blocks = MakeBlocks(text, random, 5000, 3, 3, 20, 60);
  MakeWorkspace(folder, blocks);
  MakeManyFiles(folder, blocks, text, quick ? 100 : 1000, 403, 20, 80, 0, 2000, 10, 70, 50);
}

// `text` as UTF-16LE; it holds no character beyond U+FFFF.
std::string Utf16LittleEndian(std::string_view text) {
  std::string wide;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::uint32_t code = lead;
    std::size_t length = 1;
    if (lead >= 0xE0) {
      code = (lead & 0x0Fu) << 12 | (text[i + 1] & 0x3Fu) << 6 | (text[i + 2] & 0x3Fu);
      length = 3;
    } else if (lead >= 0xC0) {
      code = (lead & 0x1Fu) << 6 | (text[i + 1] & 0x3Fu);
      length = 2;
    }
    wide += static_cast<char>(code & 0xFF);
    wide += static_cast<char>(code >> 8);
    i += length;
  }
  return wide;
}

// `lineEnd` ends every line; `onlyBlock` >= 0 lists that block alone (the file stays the same).
// With `utf16` the file is UTF-16LE behind its mark, `targetBytes` of it, and one random line in
// ten ends in characters beyond ASCII.
void MakeW2(const std::string& folder, std::uint64_t targetBytes, std::string_view lineEnd,
            int onlyBlock, bool utf16 = false) {
  Random random(201);
  TextMaker text(202);
  std::vector<Block> blocks = MakeBlocks(text, random, 50, 2, 8, 40, 86);
  MakeWorkspace(folder, onlyBlock < 0 ? blocks : std::vector<Block>{blocks[onlyBlock]});

  // Lines of about 64 characters, each character two bytes in UTF-16.
  const std::uint64_t expectedLines = targetBytes / (utf16 ? 128 : 64);
  // Where the blocks go: blocks 1-30 whole (every third of them a second time, later), blocks
  // 31-50 all but their last line, which is followed by an ordinary line instead.
  struct Placement {
    std::uint64_t line;
    std::size_t block;
  };
  std::vector<Placement> placements;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    placements.push_back({random.Between(0, expectedLines - 1), b});
    if (b < 30 && b % 3 == 0) placements.push_back({random.Between(0, expectedLines - 1), b});
  }
  std::sort(placements.begin(), placements.end(),
            [](const Placement& a, const Placement& b) { return a.line < b.line; });

  OutFile file(folder + "/Input/" + FileName("server", 1, "log"));
  std::uint64_t bytes = 0, line = 0;
  std::size_t next = 0;
  auto put = [&](std::string_view text) {
    if (utf16) {
      const std::string wide = Utf16LittleEndian(std::string(text) + std::string(lineEnd));
      file.Write(wide);
      bytes += wide.size();
      return;
    }
    file.Write(text);
    file.Write(lineEnd);
    bytes += text.size() + lineEnd.size();
  };
  if (utf16) {
    file.Write("\xFF\xFE");
    bytes += 2;
  }
  while (bytes < targetBytes) {
    while (next < placements.size() && placements[next].line <= line) {
      const Lines& lines = blocks[placements[next].block].Find;
      const bool whole = placements[next].block < 30;
      for (std::size_t i = 0; i + (whole ? 0 : 1) < lines.size(); ++i) put(lines[i]);
      ++next;
    }
    if (utf16 && random.Chance(10)) {
      put(text.Line(random, 40, 80) + " caf\xC3\xA9 \xD0\xB6\xD1\x83\xD0\xBA \xE2\x82\xAC5");
    } else {
      put(text.Line(random, 40, 86));
    }
    ++line;
  }
}

void MakeW3(const std::string& folder, bool quick) {
  const std::string same = "Status: OK - all checks passed, nothing to report at this time";
  Block block{"1", {}, {"Status: OK (5,000 intervals in a row)"}};
  block.Find.assign(5000, same);
  block.Find.push_back("Status: DEGRADED - this line never occurs in the input");
  MakeWorkspace(folder, {block});

  OutFile file(folder + "/Input/" + FileName("status", 1, "log"));
  const std::size_t lines = quick ? 100000 : 1000000;
  for (std::size_t i = 0; i < lines; ++i) {
    file.Write(same);
    file.Write("\r\n");
  }
}

void MakeW5(const std::string& folder, bool quick) {
  const std::string shared = "    return result;";
  const std::size_t blockCount = quick ? 4000 : 40000;
  std::vector<Block> blocks(blockCount + 1);
  for (std::size_t b = 0; b < blockCount; ++b) {
    blocks[b] = {std::to_string(b + 1), {shared}, {"    return result; // " + std::to_string(b + 1)}};
  }
  blocks.back() = {std::to_string(blockCount + 1), {"    this line never occurs;"}, {"-"}};
  MakeWorkspace(folder, blocks);

  Random random(501);
  TextMaker text(502);
  OutFile file(folder + "/Input/" + FileName("source", 1, "txt"));
  const std::size_t lines = quick ? 200000 : 2000000;
  for (std::size_t i = 0; i < lines; ++i) {
    file.Write(i % 2 == 1 ? shared : text.Line(random, 8, 30));
    file.Write("\r\n");
  }
}

void MakeWa(const std::string& folder, std::uint64_t targetBytes) {
  Random random(601);
  TextMaker text(602);
  const std::vector<Block> blocks = MakeBlocks(text, random, 1, 1, 1, 40, 86);
  MakeWorkspace(folder, blocks);

  OutFile file(folder + "/Input/" + FileName("every", 1, "log"));
  for (std::uint64_t bytes = 0, line = 0; bytes < targetBytes; ++line) {
    const std::string put = line % 2 == 0 ? text.Line(random, 40, 86) : blocks[0].Find[0];
    file.Write(put);
    file.Write("\n");
    bytes += put.size() + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[2], "full") != 0 && std::strcmp(argv[2], "quick") != 0)) {
    std::fprintf(stderr,
                 "usage: make_workload w1|w2|w2c|w2s|w2d|w3|w4|w5|wt|wa|wu full|quick FOLDER\n");
    return 2;
  }
  const std::string workload = argv[1];
  const bool quick = std::strcmp(argv[2], "quick") == 0;
  const std::string folder = argv[3];
  const std::uint64_t w2Bytes = quick ? (32ULL << 20) : (512ULL << 20);
  if (workload == "w1") {
    MakeW1(folder, quick);
  } else if (workload == "w2") {
    MakeW2(folder, w2Bytes, "\n", -1);
  } else if (workload == "w2c") {
    MakeW2(folder, w2Bytes, "\r\n", -1);
  } else if (workload == "w2s") {
    MakeW2(folder, w2Bytes, "\r\n", 1);
  } else if (workload == "w2d") {
    MakeW2(folder, 48ULL << 20, "\n", 1);
  } else if (workload == "w3") {
    MakeW3(folder, quick);
  } else if (workload == "w4") {
    MakeW4(folder, quick);
  } else if (workload == "w5") {
    MakeW5(folder, quick);
  } else if (workload == "wu") {
    MakeW2(folder, quick ? (16ULL << 20) : (256ULL << 20), "\r\n", -1, true);
  } else if (workload == "wt") {
    MakeTree(folder, quick);
  } else if (workload == "wa") {
    MakeWa(folder, quick ? (16ULL << 20) : (100ULL << 20));
  } else {
    std::fprintf(stderr, "make_workload: unknown workload '%s'\n", workload.c_str());
    return 2;
  }
  return 0;
}
