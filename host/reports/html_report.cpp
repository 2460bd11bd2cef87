/*
 * Writes the HTML report as one self-contained page, streamed as the run goes. Begin writes the
 * head, the style, the run description, and the opening of a JSON script block with its array.
 * Each Add streams one file's row into that still-open array and tallies counts per folder and per
 * declared value. Finish closes the array, writes the summary cards, the charts and the table
 * frames, then the folder JSON, and finally the script. The calls therefore have to come as Begin,
 * then Add for each file, then Finish. Begin and WriteFolderData reuse one JSON stream and writer,
 * held in State.
 */
#include "host/reports/html_report.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "host/reports/html_page_assets.h"
#include "host/reports/json_fields.h"
#include "host/reports/run_clock.h"

namespace reports {
namespace {

// PRId64 gives the conversion that matches int64_t on every platform, so no cast to long is
// needed.
std::string Number(int64_t n) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64, n);
  return text;
}

// Returns zero for a total of zero or less, so there is never a division by zero; for example,
// Percent(1, 3) is about 33.33.
double Percent(int64_t n, int64_t of) {
  return of > 0 ? 100.0 * static_cast<double>(n) / static_cast<double>(of) : 0.0;
}

// As HTML: a share too small to show in tenths is not shown as none.
std::string Share(int64_t n, int64_t of) {
  if (of <= 0) return "\xE2\x80\x93";  // en dash: no share of nothing
  const double percent = Percent(n, of);
  // For example, 1 of 2000 is 0.05%, which shows as "<0.1%"; 0 of 2000 shows as "0.0%".
  if (n > 0 && percent < 0.1) return "&lt;0.1%";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", percent);
  return text;
}

// Unlike Share, always gives a number, because the result becomes a CSS width; Chart itself uses
// "0%" when the total is not positive.
std::string Width(int64_t n, int64_t of) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", Percent(n, of));
  return text;
}

// For example, "/a/b.pdf" gives "/a". For "/b.pdf" the separator is at index 0, so the root "/" is
// kept rather than an empty string. A name with no separator gives an empty folder.
std::string FolderOf(std::string_view path, std::string_view separators) {
  const size_t end = path.find_last_of(separators);
  if (end == std::string_view::npos) return {};
  return std::string(path.substr(0, end == 0 ? 1 : end));
}

// Caps the distinct values at kMaxChartValues; the first values seen take the slots, and later new
// values are counted only in `other`. Because the map is ordered, the chart bars come out sorted
// by value text.
void CountValue(std::map<std::string, int64_t>& values, int64_t& other, const std::string& value) {
  const auto found = values.find(value);
  if (found != values.end()) {
    ++found->second;
  } else if (values.size() < kMaxChartValues) {
    values.emplace(value, 1);
  } else {
    ++other;
  }
}

constexpr char kOfOpened[] = "of files that opened";

// An empty kind makes the bar's label plain text instead of a link that sets the files table's
// filter.
struct Bar {
  std::string label;
  int64_t count;
  std::string kind;  // the files table's filter that lists these files
};

// Each bar's width is its share of `of`, not of the largest bar, so the widths of the bars in one
// chart add up to the whole when they cover every file.
std::string Chart(std::string_view id, std::string_view caption, const std::vector<Bar>& bars, int64_t of) {
  std::string html = "<figure class=\"chart\" id=\"" + std::string(id) + "\"><figcaption>" +
                     HtmlEscape(caption) + "</figcaption><table class=\"bars\"><tbody>";
  for (const Bar& bar : bars) {
    const std::string share = Share(bar.count, of);
    const std::string width = of > 0 ? Width(bar.count, of) : "0%";
    html += "<tr><th scope=\"row\">";
    if (!bar.kind.empty()) {
      html += "<a href=\"#filter=" + bar.kind + "\">" + HtmlEscape(bar.label) + "</a>";
    } else {
      html += HtmlEscape(bar.label);
    }
    html += "</th><td class=\"bar\"><span style=\"width:" + width + "\"></span></td><td class=\"num\">" +
            Number(bar.count) + "</td><td class=\"num share\">" + share + "</td></tr>";
  }
  return html + "</tbody></table></figure>";
}

// `of` below zero: no share; `ofWhat` says what the share is taken of.
std::string CountCard(std::string_view id, std::string_view label, int64_t n, int64_t of,
                      std::string_view filter, std::string_view ofWhat = {}) {
  // Only a card with a filter gets its label wrapped in a link that lists those files in the files
  // table.
  std::string html = "<div class=\"count\" id=\"" + std::string(id) + "\"><dt>";
  html += filter.empty() ? HtmlEscape(label)
                         : "<a href=\"#filter=" + std::string(filter) + "\">" + HtmlEscape(label) + "</a>";
  html += "</dt><dd><span class=\"n\">" + Number(n) + "</span>";
  if (of >= 0) {
    html += " <span class=\"share\">" + Share(n, of);
    if (!ofWhat.empty()) html += " " + HtmlEscape(ofWhat);
    html += "</span>";
  }
  return html + "</dd></div>";
}

}  // namespace

// Works byte by byte, so UTF-8 sequences pass through unchanged. Quotes are escaped too, so the
// result can go inside quoted attribute values as well as in text.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The stream is declared before the writer, so it is built first and the writer can bind to it.
struct HtmlReportWriter::State {
  explicit State(ReportOutput& output) : stream(output, true), writer(stream) {}
  JsonOutputStream stream;
  JsonWriter writer;
};

HtmlReportWriter::HtmlReportWriter(std::unique_ptr<ReportOutput> output, std::string_view separators)
    : output_(std::move(output)), state_(std::make_unique<State>(*output_)), separators_(separators) {}

HtmlReportWriter::~HtmlReportWriter() = default;

void HtmlReportWriter::Begin(const RunDescription& run) {
  started_ = run.started;
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      // Nothing may be fetched: the page is whole by itself.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
      "script-src 'unsafe-inline'; img-src data:\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"" +
      HtmlEscape(Utf8Lossy(run.tool + " " + run.version)) + "\">\n<title>Verilune report</title>\n<style>";
  html += kPageStyle;
  html += "</style></head>\n<body>\n<header><h1>Verilune report</h1><p class=\"run\">" +
          HtmlEscape(Utf8Lossy(run.tool)) + " " + HtmlEscape(Utf8Lossy(run.version)) +
          "</p><ul class=\"sources\">";
  for (const RunSource& source : run.sources) {
    html += "<li><span class=\"kind\">" + std::string(SourceKindName(source.kind)) + "</span> ";
    html += source.kind == SourceKind::kRemembered
                ? "the dialog's remembered source"
                : "<span class=\"path\">" + HtmlEscape(Utf8Lossy(source.path)) + "</span>";
    html += "</li>";
  }
  html += "</ul><p class=\"options\">Subfolders: ";
  html += run.recursive ? "included" : "not included";
  if (run.protectedMode) html += " \xC2\xB7 protected mode";
  // Decides, for the whole run, whether each row gets an eighth element and whether the summary
  // adds the unmet card and filter option.
  judged_ = !run.requirements.empty();
  // The label's first letter picks the span's class, so "Required:" gets required and "Excluded:"
  // gets excluded.
  auto list = [&html](const char* label, const std::vector<std::string>& items) {
    if (items.empty()) return;
    html += std::string(" \xC2\xB7 ") + label + " <span class=\"" +
            (label[0] == 'R' ? "required" : "excluded") + "\">";
    for (size_t i = 0; i < items.size(); ++i) html += (i > 0 ? ", " : "") + HtmlEscape(Utf8Lossy(items[i]));
    html += "</span>";
  };
  list("Required:", run.requirements);
  list("Excluded:", run.excludes);
  // The script element is left open; the rows from Add stream into it until Finish closes the
  // array.
  html += "</p></header>\n<script type=\"application/json\" id=\"verilune-files\">";
  output_->Write(html);
  state_->writer.StartArray();
}

void HtmlReportWriter::Add(const FileRecord& record, const CsvRecord*) {
  // Each file: [path, tagged (1, 0, or -1 without answers), PDF/UA, PDF/A,
  // reason, repaired (1 or 0), PDF/UA declared by an untagged file], the
  // declarations null when not identified; with requirements, then the names
  // of those it does not meet (null for a file without answers).
  JsonWriter& w = state_->writer;
  // A newline before each row keeps the embedded lines short, and JSON ignores the whitespace.
  state_->stream.Put('\n');
  w.StartArray();
  WriteText(w, record.path);
  // -1 marks a file without answers; the page treats a negative value as failed and draws dashes
  // for its declarations.
  w.Int(record.checked ? (record.tagged ? 1 : 0) : -1);
  if (record.checked) {
    WriteOptionalText(w, record.pdfUa);
    WriteOptionalText(w, record.pdfA);
    w.Null();
  } else {
    w.Null();
    w.Null();
    WriteText(w, record.reason);
  }
  w.Int(record.repaired ? 1 : 0);
  WriteOptionalText(w, record.pdfUaDeclaredNotTagged);
  if (judged_) {
    if (record.unmet) {
      w.StartArray();
      for (const std::string& name : *record.unmet) WriteText(w, name);
      w.EndArray();
    } else {
      w.Null();
    }
  }
  w.EndArray();

  // Folders are map keys, so the folder data comes out sorted by path, with one entry for each
  // distinct folder.
  Counts& folder = folders_[Utf8Lossy(FolderOf(record.path, separators_))];
  ++folder.files;
  // A failed file counts only as a file and a failure, so the page's files minus failed gives the
  // folder's opened files.
  if (!record.checked) {
    ++folder.failed;
    return;
  }
  if (record.tagged) ++folder.tagged;
  if (record.pdfUa) {
    ++folder.pdfUa;
    CountValue(pdfUaValues_, otherPdfUa_, Utf8Lossy(*record.pdfUa));
  }
  if (record.pdfA) {
    ++folder.pdfA;
    CountValue(pdfAValues_, otherPdfA_, Utf8Lossy(*record.pdfA));
  }
}

// Both banners come before the counts, so a partial run is flagged before any figure is read.
void HtmlReportWriter::WriteSummary(const ReportSummary& s, const RunEnd& end) {
  std::string html = "<main>\n<section id=\"summary\"><h2>Summary</h2>";
  if (!end.complete) {
    html += "<p class=\"banner\" id=\"interrupted\" role=\"alert\">Interrupted after " +
            Grouped(end.filesSeen) + " of " + Grouped(end.filesTotal) + " files</p>";
  }
  if (!end.unreadFolders.empty()) {
    // The files below them were neither checked nor counted: said before any count.
    html += "<div class=\"banner\" id=\"unread-folders\" role=\"alert\"><p>" +
            Grouped(static_cast<int64_t>(end.unreadFolders.size())) +
            (end.unreadFolders.size() == 1 ? " folder" : " folders") +
            " could not be read; the PDF files in them were not checked:</p><ul>";
    for (const UnreadFolder& folder : end.unreadFolders) {
      html += "<li><span class=\"path\">" + HtmlEscape(Utf8Lossy(folder.path)) +
              "</span>: " + HtmlEscape(Utf8Lossy(folder.reason)) + "</li>";
    }
    html += "</ul></div>";
  }
  html += "<p class=\"when\">Started <time id=\"run-started\" datetime=\"" + HtmlEscape(started_) + "\">" +
          HtmlEscape(started_) + "</time> \xC2\xB7 took <span id=\"run-duration\">" +
          DurationText(end.duration) + "</span></p><dl class=\"counts\">";
  // Only a file that opened can declare anything.
  const int64_t checked = s.processed - s.failed;
  // A total of -1 suppresses the share, because a share of itself says nothing.
  html += CountCard("count-processed", "Files processed", s.processed, -1, "all");
  html += CountCard("count-tagged", "Tagged", s.tagged, s.processed, "tagged");
  html += CountCard("count-pdfua", "PDF/UA declared", s.pdfUa, checked, "pdfua", kOfOpened);
  html += CountCard("count-pdfa", "PDF/A declared", s.pdfA, checked, "pdfa", kOfOpened);
  html += CountCard("count-failed", "Failed", s.failed, s.processed, "failed");
  // Only a file that opened is judged.
  if (judged_) html += CountCard("count-unmet", "Does not meet", s.unmet, checked, "unmet", kOfOpened);
  html += "</dl></section>\n<section id=\"charts\"><h2>Declarations</h2><div class=\"charts\">";
  // The bar order must match the style sheet's nth-child colours. Untagged is derived: with 100
  // processed, 4 failed and 60 tagged, 96 opened and 36 are untagged.
  html += Chart("chart-tagged", "Tagged",
                {{"Tagged", s.tagged, "tagged"},
                 {"Untagged", checked - s.tagged, "untagged"},
                 {"Failed", s.failed, "failed"}},
                s.processed);
  std::vector<Bar> ua;
  for (const auto& [value, n] : pdfUaValues_) ua.push_back({value, n, {}});
  if (otherPdfUa_ > 0) ua.push_back({"Other parts", otherPdfUa_, {}});
  // None declared comes from the summary's totals, while the value bars come from this writer's
  // own tallies.
  ua.push_back({"None declared", checked - s.pdfUa, {}});
  html += Chart("chart-pdfua", "PDF/UA part declared, of files that opened", ua, checked);
  std::vector<Bar> a;
  for (const auto& [value, n] : pdfAValues_) a.push_back({value, n, {}});
  if (otherPdfA_ > 0) a.push_back({"Other parts and levels", otherPdfA_, {}});
  a.push_back({"None declared", checked - s.pdfA, {}});
  html += Chart("chart-pdfa", "PDF/A part and level declared, of files that opened", a, checked);
  html += "</div></section>\n";
  std::string tables = kPageTables;
  if (judged_) {
    // The filter exists only where there is something to judge by.
    constexpr std::string_view kFailedOption = "<option value=\"failed\">";
    // Inserting before the failed option puts "Does not meet" just above "Failed"; if that text is
    // not found, the option is left out.
    if (const size_t at = tables.find(kFailedOption); at != std::string::npos)
      tables.insert(at, "<option value=\"unmet\">Does not meet</option>");
  }
  html += tables;
  html += "</main>\n";
  output_->Write(html);
}

void HtmlReportWriter::WriteFolderData() {
  // Each folder: [folder, files, tagged, PDF/UA, PDF/A, failed].
  output_->Write("<script type=\"application/json\" id=\"verilune-folders\">");
  JsonWriter& w = state_->writer;
  // The file array is already closed, so the writer is reset onto the same stream to begin a
  // second top-level value.
  w.Reset(state_->stream);
  w.StartArray();
  for (const auto& [folder, counts] : folders_) {
    state_->stream.Put('\n');
    w.StartArray();
    WriteText(w, folder);
    w.Int64(counts.files);
    w.Int64(counts.tagged);
    w.Int64(counts.pdfUa);
    w.Int64(counts.pdfA);
    w.Int64(counts.failed);
    w.EndArray();
  }
  w.EndArray();
  state_->stream.Flush();
  output_->Write("</script>\n");
}

bool HtmlReportWriter::Finish(const ReportSummary& summary, const RunEnd& end) {
  // Closing the file array and flushing must come before the closing tag, or buffered JSON would
  // land after it.
  state_->writer.EndArray();
  state_->stream.Flush();
  output_->Write("</script>\n");
  WriteSummary(summary, end);
  WriteFolderData();
  // The script goes last so that every element and data block it reads already exists when it
  // runs.
  output_->Write(std::string("<script>") + kPageScript + "</script>\n</body></html>\n");
  // The result of closing the output becomes the report's result, so a failed close is reported as
  // a failed report.
  return output_->Close();
}

}  // namespace reports
