/*
 * Words the count of written files in English and Russian, with the noun form chosen by the count
 * and the folder named without its trailing separators.
 */
#include "runner/written_files.h"

#include "engine/folder.h"
#include "report/plural.h"

namespace korvane {

BilingualText FilesWrittenText(std::int64_t count, const std::string& outputFolder) {
  const std::string number = std::to_string(count);
  const std::string folder = WithoutTrailingSeparators(outputFolder);
  return {number + (count == 1 ? " file" : " files") + " written to " + folder,
          number + " " + RussianPlural(count, "файл записан", "файла записаны", "файлов записано") +
              " в " + folder};
}

}  // namespace korvane
