// Fields the JSON report and the HTML page's data share, written with
// RapidJSON's writer.
#ifndef HOST_REPORTS_JSON_FIELDS_H_
#define HOST_REPORTS_JSON_FIELDS_H_

#include <rapidjson/writer.h>

#include <string_view>

#include "host/reports/report_output.h"
#include "host/reports/text_forms.h"

namespace reports {

// Refuses ill-formed UTF-8, so nothing but JSON text can come out.
using JsonWriter = rapidjson::Writer<JsonOutputStream, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                     rapidjson::CrtAllocator, rapidjson::kWriteValidateEncodingFlag>;

inline void WriteText(JsonWriter& writer, std::string_view text) {
  if (IsValidUtf8(text)) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
  } else {
    const std::string lossy = Utf8Lossy(text);
    writer.String(lossy.data(), static_cast<rapidjson::SizeType>(lossy.size()));
  }
}

// "path", and "path_base64" with the exact bytes when they are not UTF-8.
inline void WritePathMembers(JsonWriter& writer, std::string_view path) {
  writer.Key("path");
  WriteText(writer, path);
  if (!IsValidUtf8(path)) {
    writer.Key("path_base64");
    const std::string bytes = Base64(path);
    writer.String(bytes.data(), static_cast<rapidjson::SizeType>(bytes.size()));
  }
}

inline void WriteOptionalText(JsonWriter& writer, const std::optional<std::string>& text) {
  if (text) {
    WriteText(writer, *text);
  } else {
    writer.Null();
  }
}

}  // namespace reports

#endif  // HOST_REPORTS_JSON_FIELDS_H_
