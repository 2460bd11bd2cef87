// The plug-in's messages that hosts read: a front end tells by them how a run
// went, so their texts do not change.
#ifndef CONTRACT_MESSAGES_H_
#define CONTRACT_MESSAGES_H_

#include <string>
#include <string_view>

namespace contract {

// A run that did not start: its source is missing.
inline constexpr char kNoActivePdf[] =
    "No active PDF in Acrobat. Please open a PDF or select File/Folder option.";
inline constexpr char kSelectFile[] = "Please select a PDF file.";
inline constexpr char kSelectFolder[] = "Please select a folder.";
// The folder's path follows the text.
inline constexpr std::string_view kFolderMissing = "The folder does not exist:\n";

inline std::string FolderMissing(std::string_view path) {
  std::string text(kFolderMissing);
  return text.append(path);
}

// A single document that did not open, or whose checks failed.
inline constexpr char kOpenFailed[] = "Failed to open or process the PDF.";

// One document's result: the active document's, or a file's with its path.
inline constexpr std::string_view kResultTagged = "Tagged: ";
inline constexpr std::string_view kResultFile = "File: ";

inline std::string ActiveResult(std::string_view tagged, std::string_view pdfUa, std::string_view pdfA) {
  std::string text(kResultTagged);
  text.append(tagged)
      .append("\nPDF/UA Compliance: ")
      .append(pdfUa)
      .append("\nPDF/A Compliance: ")
      .append(pdfA);
  return text;
}

inline std::string FileResult(std::string_view path, std::string_view tagged, std::string_view pdfUa,
                              std::string_view pdfA) {
  std::string text(kResultFile);
  text.append(path).append("\n").append(ActiveResult(tagged, pdfUa, pdfA));
  return text;
}

// A folder's summary: its title, then a line per count, failures last.
inline constexpr std::string_view kSummaryTitle = "Processing complete.\n";
inline constexpr std::string_view kSummaryProcessed = "Files processed: ";
inline constexpr std::string_view kSummaryFailed = "\nFailed to open: ";

template <typename Count>
std::string FolderSummary(Count processed, Count tagged, Count pdfUa, Count pdfA, Count failed) {
  std::string text(kSummaryTitle);
  text.append(kSummaryProcessed).append(std::to_string(processed));
  text.append("\nTagged: ").append(std::to_string(tagged));
  text.append("\nPDF/UA compliant: ").append(std::to_string(pdfUa));
  text.append("\nPDF/A compliant: ").append(std::to_string(pdfA));
  text.append(kSummaryFailed).append(std::to_string(failed));
  return text;
}

// The CSV report: the plug-in could not create it (the path and a hint
// follow; no rows were written), or wrote it whole.
inline constexpr std::string_view kCsvNotCreated = "The CSV file could not be created:\n";
inline constexpr char kCsvExported[] = "CSV export completed successfully!";

inline std::string CsvNotCreated(std::string_view path) {
  std::string text(kCsvNotCreated);
  text.append(path).append("\nIt may be open in another application (e.g. Excel).");
  return text;
}

}  // namespace contract

#endif  // CONTRACT_MESSAGES_H_
