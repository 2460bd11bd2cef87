/*
 * Writes one JSON object as the run goes, never holding the files in memory. Begin opens the root
 * object, writes the run's description and leaves the "files" array open; each Add appends one
 * file object to it; Finish closes the array, then writes the unread folders, the counts, the
 * completion fields and the duration, and closes the output. State joins a JsonOutputStream over
 * the output with the writer that feeds it, and the writer tracks the nesting, so the calls must
 * come in the order Begin, Add as often as needed, Finish. judged_, set in Begin, decides whether
 * Add and Finish write the requirement fields.
 */
#include "host/reports/json_report.h"

#include "host/reports/json_fields.h"

namespace reports {

// Written whole into every report under "path_rule", so a reader of the file learns how to recover
// a path that is not UTF-8.
const char kPathRule[] =
    "\"path\" is the file's path as the plug-in received it. When those bytes are not valid UTF-8, \"path\" "
    "shows each byte that is not part of a valid sequence as U+FFFD, and \"path_base64\" holds the exact "
    "bytes (RFC 4648 base64): the path is then the decoded \"path_base64\".";

struct JsonReportWriter::State {
  // Not script-safe: this JSON goes to a file of its own, so "<" stays as it is. The stream is
  // declared before the writer, so it exists when the writer is built over it.
  explicit State(ReportOutput& output) : stream(output, false), writer(stream) {}
  JsonOutputStream stream;
  JsonWriter writer;
};

JsonReportWriter::JsonReportWriter(std::unique_ptr<ReportOutput> output)
    : output_(std::move(output)), state_(std::make_unique<State>(*output_)) {}

JsonReportWriter::~JsonReportWriter() = default;

void JsonReportWriter::Begin(const RunDescription& run) {
  JsonWriter& w = state_->writer;
  w.StartObject();
  w.Key("format");
  w.String("verilune-report");
  w.Key("format_version");
  w.Int(1);
  w.Key("tool");
  WriteText(w, run.tool);
  w.Key("version");
  WriteText(w, run.version);
  w.Key("started");
  WriteText(w, run.started);
  w.Key("path_rule");
  w.String(kPathRule);
  w.Key("sources");
  w.StartArray();
  for (const RunSource& source : run.sources) {
    w.StartObject();
    w.Key("kind");
    w.String(SourceKindName(source.kind));
    // A remembered source carries no path, so it gets "kind" alone.
    if (source.kind != SourceKind::kRemembered) WritePathMembers(w, source.path);
    w.EndObject();
  }
  w.EndArray();
  w.Key("options");
  w.StartObject();
  w.Key("recursive");
  w.Bool(run.recursive);
  w.Key("protected_mode");
  w.Bool(run.protectedMode);
  // Present only when given, so a plain run's document reads as before.
  if (!run.requirements.empty()) {
    w.Key("require");
    w.StartArray();
    for (const std::string& name : run.requirements) WriteText(w, name);
    w.EndArray();
  }
  if (!run.excludes.empty()) {
    w.Key("exclude");
    w.StartArray();
    for (const std::string& pattern : run.excludes) WriteText(w, pattern);
    w.EndArray();
  }
  w.EndObject();
  // Add and Finish read this to write "meets_requirements", "unmet" and "not_meeting_requirements"
  // only for a run that has requirements.
  judged_ = !run.requirements.empty();
  w.Key("files");
  w.StartArray();
}

void JsonReportWriter::Add(const FileRecord& record, const CsvRecord*) {
  JsonWriter& w = state_->writer;
  // One file to a line, for people who look with a pager.
  state_->stream.Put('\n');
  w.StartObject();
  WritePathMembers(w, record.path);
  w.Key("opened");
  w.Bool(record.opened);
  // Marked only when so: a file opened whole reads as it always did.
  if (record.repaired) {
    w.Key("repaired");
    w.Bool(true);
  }
  // A checked file gets the three answers; any other gets the reason there are none.
  if (record.checked) {
    w.Key("tagged");
    w.Bool(record.tagged);
    w.Key("pdf_ua");
    WriteOptionalText(w, record.pdfUa);
    // Present only then: what the untagged file declares, not counted.
    if (record.pdfUaDeclaredNotTagged) {
      w.Key("pdf_ua_note");
      w.String(kDeclaredNotTagged);
      w.Key("pdf_ua_declared");
      WriteText(w, *record.pdfUaDeclaredNotTagged);
    }
    w.Key("pdf_a");
    WriteOptionalText(w, record.pdfA);
  } else {
    w.Key("reason");
    WriteText(w, record.reason);
  }
  if (judged_) {
    // A file without answers cannot be judged: null, and its failure counts.
    w.Key("meets_requirements");
    if (record.unmet) {
      // True only when the list is empty: unmet {"pdf-a-2b"} writes false and
      // "unmet":["pdf-a-2b"].
      w.Bool(record.unmet->empty());
      w.Key("unmet");
      w.StartArray();
      for (const std::string& name : *record.unmet) WriteText(w, name);
      w.EndArray();
    } else {
      w.Null();
    }
  }
  w.EndObject();
}

bool JsonReportWriter::Finish(const ReportSummary& summary, const RunEnd& end) {
  JsonWriter& w = state_->writer;
  // Puts the closing bracket of "files" on a line of its own after the last file.
  state_->stream.Put('\n');
  w.EndArray();
  w.Key("unread_folders");
  w.StartArray();
  for (const UnreadFolder& folder : end.unreadFolders) {
    state_->stream.Put('\n');
    w.StartObject();
    WritePathMembers(w, folder.path);
    w.Key("reason");
    WriteText(w, folder.reason);
    w.EndObject();
  }
  w.EndArray();
  w.Key("summary");
  w.StartObject();
  w.Key("files_processed");
  w.Int64(summary.processed);
  w.Key("tagged");
  w.Int64(summary.tagged);
  w.Key("pdf_ua");
  w.Int64(summary.pdfUa);
  w.Key("pdf_a");
  w.Int64(summary.pdfA);
  w.Key("failed");
  w.Int64(summary.failed);
  if (judged_) {
    w.Key("not_meeting_requirements");
    w.Int64(summary.unmet);
  }
  w.EndObject();
  w.Key("complete");
  w.Bool(end.complete);
  // Only an interrupted run says how far it got; a complete one writes neither count.
  if (!end.complete) {
    w.Key("files_seen");
    w.Int64(end.filesSeen);
    w.Key("files_total");
    w.Int64(end.filesTotal);
  }
  w.Key("duration_seconds");
  // The duration is kept in milliseconds: 1234 ms is written as 1.234.
  w.Double(static_cast<double>(end.duration.count()) / 1000.0);
  w.EndObject();
  state_->stream.Put('\n');
  // Sends what the stream still buffers to the output before it is closed; without this up to a
  // chunk of the document's end would be missing.
  state_->stream.Flush();
  // IsComplete holds only once the root object is closed. When it fails, && skips Close here and
  // the output's destructor closes it.
  return w.IsComplete() && output_->Close();
}

}  // namespace reports
