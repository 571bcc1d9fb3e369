// How the findings about a file in UTF-16 or UTF-32 read, and what they say about --utf16, which
// reads UTF-16 with a byte-order mark as text.
#pragma once

#include <optional>
#include <string_view>

#include "engine/utf16_text.h"
#include "findings/finding.h"
#include "findings/text_sniff.h"
#include "report/bilingual.h"

namespace korvane {

// Whether --utf16 has a say in how a file is read, and whether it was given.
enum class Utf16Option {
  NotApplicable,  // the settings file: never decoded
  Off,
  On,
};

// "is UTF-16LE text (by its byte-order mark): <consequence>", then what --utf16 does with it:
// without the option, that it would read UTF-16 with a mark; with it, that it leaves such a file
// as bytes for its `fault`, or that it reads no other encoding.
BilingualText WideText(const TextTraits& traits, const BilingualText& consequence,
                       Utf16Option option, const std::optional<Utf16Fault>& fault = {});

// The warning of a run with --utf16 about the Input file `name` (below Input, with the system's
// separator) that it left as `bytes`, with the `fault` of one that has a UTF-16 mark; none for a
// file that is no UTF-16 or UTF-32 text.
std::optional<Finding> NotDecodedWarning(const std::string& name, std::string_view bytes,
                                         const std::optional<Utf16Fault>& fault);

}  // namespace korvane
