#include "findings/glob_quotes.h"

namespace korvane {

std::vector<Finding> QuotedGlobFindings(std::string_view option,
                                        const std::vector<std::string>& globs) {
  std::vector<Finding> findings;
  for (const std::string& glob : globs) {
    if (glob.size() < 2 || glob.front() != '\'' || glob.back() != '\'') continue;
    const std::string given = std::string(option) + " " + glob;
    const std::string unquoted = "\"" + glob.substr(1, glob.size() - 2) + "\"";
    findings.push_back(
        {"",
         0,
         {given +
              ": the single quotes are part of the pattern (the shell passed them on, as cmd "
              "does), so it matches only names that start and end with a quote; quote the "
              "pattern with double quotes instead: " +
              unquoted,
          given +
              ": одинарные кавычки вошли в шаблон (оболочка передала их как есть, как это делает "
              "cmd), и он подходит только к именам, которые начинаются и кончаются кавычкой; "
              "заключите шаблон в двойные кавычки: " +
              unquoted},
         true});
  }
  return findings;
}

}  // namespace korvane
