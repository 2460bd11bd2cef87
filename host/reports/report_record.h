// One file of a run as the host's reports tell it, the run they describe, how
// it ended, and the five counts the plug-in's own summary shows.
#ifndef HOST_REPORTS_REPORT_RECORD_H_
#define HOST_REPORTS_REPORT_RECORD_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reports {

struct FileRecord {
  // The path as the plug-in received it: the platform's bytes, which need not
  // be valid UTF-8.
  std::string path;
  bool opened = false;
  // The three answers, present when the checks ran to the end.
  bool checked = false;
  bool tagged = false;
  std::optional<std::string> pdfUa;  // none: not identified ("No")
  std::optional<std::string> pdfA;
  // Why there are no answers; empty when checked.
  std::string reason;
  // It opened only after the PDF library repaired it.
  bool repaired = false;
  // Checked and not tagged, yet its metadata declares this PDF/UA: declared,
  // not tagged, and so not counted.
  std::optional<std::string> pdfUaDeclaredNotTagged = std::nullopt;
  // With requirements, the names of those a checked file does not meet
  // (none: it meets them all); unset without requirements or answers.
  std::optional<std::vector<std::string>> unmet = {};
};

struct ReportSummary {
  int64_t processed = 0;
  int64_t tagged = 0;
  int64_t pdfUa = 0;
  int64_t pdfA = 0;
  int64_t failed = 0;
  // Checked files that do not meet every requirement.
  int64_t unmet = 0;

  void Add(const FileRecord& record);
};

enum class SourceKind { kFile, kFolder, kActive, kRemembered, kList };

struct RunSource {
  SourceKind kind = SourceKind::kFile;
  std::string path;  // empty for the remembered source; "-" a list on standard input
};

struct RunDescription {
  std::string tool;
  std::string version;
  std::vector<RunSource> sources;
  bool recursive = false;
  bool protectedMode = false;
  // RFC 3339 with the local offset; the recorder stamps it.
  std::string started;
  // What every file must declare (`--require`), and the paths left out of
  // the folders' walks (`--exclude`), as given.
  std::vector<std::string> requirements = {};
  std::vector<std::string> excludes = {};
};

// How the reports show a file that declares PDF/UA and is not tagged.
inline constexpr char kDeclaredNotTagged[] = "declared, not tagged";

// A folder of the run that could not be read, with the system's reason.
struct UnreadFolder {
  std::string path;
  std::string reason;
};

// How the run ended.
struct RunEnd {
  // False when the user interrupted the run.
  bool complete = true;
  // Interrupted: the files seen, of those the run had counted.
  int64_t filesSeen = 0;
  int64_t filesTotal = 0;
  std::chrono::milliseconds duration{0};
  // Folders whose PDF files the run could not see, in the order met.
  std::vector<UnreadFolder> unreadFolders = {};
};

const char* SourceKindName(SourceKind kind);

}  // namespace reports

#endif  // HOST_REPORTS_REPORT_RECORD_H_
